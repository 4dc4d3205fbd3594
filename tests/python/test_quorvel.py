"""The Python module against the command line: the same genes, summaries, records and SVG."""

import os
import pathlib
import subprocess
import threading
import time

import pytest

import quorvel

EXAMPLES = pathlib.Path(os.environ["QUORVEL_EXAMPLES"])
DATA = pathlib.Path(os.environ["QUORVEL_TEST_DATA"])
EXE = os.environ["QUORVEL_EXE"]


def run_quorvel(*args, cwd=None):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    return subprocess.run([EXE, *map(str, args)], cwd=cwd, env=env, capture_output=True, check=True)


def test_parse_gives_exons_introns_and_phases():
    genes = quorvel.parse(">geneA\njoin(12..80,200..311,400..452)\n>geneB\ncomplement(join(1000..1100,1300..1420))\n")
    assert [g.name for g in genes] == ["geneA", "geneB"]
    a, b = genes
    assert a.full_length == 441
    assert a.exons == (quorvel.Exon(12, 80, 69), quorvel.Exon(200, 311, 112), quorvel.Exon(400, 452, 53))
    assert [(i.start, i.end, i.length, i.phase) for i in a.introns] == [(81, 199, 119, 0), (312, 399, 88, 1)]
    # The complement gene runs from its highest coordinate.
    assert b.exons[0] == quorvel.Exon(1420, 1300, 121)
    assert b.introns[0].phase == 121 % 3
    assert genes[-1] == b and genes[0:1] == [a]
    with pytest.raises(IndexError):
        genes[2]


def test_skipped_records_leave_their_messages_with_lines():
    genes = quorvel.parse(EXAMPLES / "mixture.txt")
    expected = (DATA / "examples" / "mixture_messages.txt").read_text().splitlines()
    # The command line prefixes "quorvel: FILE:LINE: " to the parser's own text.
    assert [f"quorvel: mixture.txt:{m.line}: {m.text}" for m in genes.messages] == expected
    assert "BnWrk5" in [g.name for g in genes]


@pytest.mark.parametrize("example", ["three-genes", "mixture", "multi-line"])
def test_summary_is_the_command_lines(example, tmp_path):
    genes = quorvel.parse(str(EXAMPLES / f"{example}.txt"))
    expected = (DATA / "examples" / f"{example}_sum.txt").read_bytes()
    assert quorvel.summary(genes).encode() == expected
    records = tmp_path / "records.txt"
    records.write_bytes((EXAMPLES / f"{example}.txt").read_bytes())
    run_quorvel("--summary", records)
    assert (tmp_path / "records_sum.txt").read_bytes() == expected


def test_a_stopping_record_raises_with_the_programs_message():
    with pytest.raises(quorvel.RecordError) as error:
        quorvel.parse(">g1\njoin(1..10,20..30)\n>g2\njoin(50..40)\n")
    assert "Ln 4" in str(error.value)
    assert isinstance(error.value, ValueError)


def test_import_matches_the_command_line(tmp_path):
    annotation = DATA / "import" / "real" / "flybase-FBgn0031208.gff3"
    imported = quorvel.import_annotation(annotation, transcripts="all")
    out = tmp_path / "records.txt"
    run_quorvel("--import", annotation, "--transcripts", "all", "-o", out)
    assert imported.records == out.read_text()
    assert len(imported) == imported.records.count(">") > 0
    assert "written" in imported.closing
    picked = quorvel.import_annotation(annotation, genes=[imported[0].name.split("|")[0]])
    assert len(picked) == 1


def test_figure_svg_is_the_command_lines(tmp_path):
    source = EXAMPLES / "three-genes.txt"
    figure = quorvel.Figure(quorvel.parse(source), legend=True, strand=True)
    svg = tmp_path / "fig.svg"
    run_quorvel("--export", svg, source, "--legend", "--strand", cwd=tmp_path)
    assert figure.svg() == svg.read_text()
    assert figure._repr_svg_() == figure.svg()
    mine = tmp_path / "mine.svg"
    figure.save(mine)
    assert mine.read_text() == svg.read_text()


@pytest.mark.skipif(not quorvel._quorvel.have_qt, reason="this build has no graphics backends")
def test_figure_saves_bitmaps_and_pdf(tmp_path):
    figure = quorvel.Figure(EXAMPLES / "three-genes.txt", dpi=300)
    figure.save(tmp_path / "fig.png")
    figure.save(tmp_path / "fig.pdf")
    assert (tmp_path / "fig.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert (tmp_path / "fig.pdf").read_bytes()[:5] == b"%PDF-"
    with pytest.raises(ValueError):
        figure.save(tmp_path / "fig.txt")


def test_to_dataframe_has_a_row_per_element():
    pandas = pytest.importorskip("pandas")
    genes = quorvel.parse(EXAMPLES / "three-genes.txt")
    frame = genes.to_dataframe()
    assert isinstance(frame, pandas.DataFrame)
    assert len(frame) == sum(len(g.exons) + len(g.introns) for g in genes)
    introns = frame[frame.kind == "intron"]
    assert list(introns.phase) == [i.phase for g in genes for i in g.introns]


def test_parse_lets_other_threads_run():
    # While a large text parses, another thread keeps running: the interpreter's lock is let
    # go for the parse (held, the other thread could run only at the call's two ends).
    text = "".join(f">g{i}\njoin(1..100,200..300,400..500)\n" for i in range(300000)).encode()
    stamps = []
    done = threading.Event()

    def tick():
        while not done.is_set():
            stamps.append(time.perf_counter())

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        start = time.perf_counter()
        genes = quorvel.parse(text, threads=1)
        end = time.perf_counter()
    finally:
        done.set()
        ticker.join()
    assert len(genes) == 300000
    middle = (start + (end - start) * 0.25, start + (end - start) * 0.75)
    if end - start < 0.04:
        pytest.skip(f"the parse took {end - start:.3f} s, too short to tell")
    assert any(middle[0] < stamp < middle[1] for stamp in stamps)
