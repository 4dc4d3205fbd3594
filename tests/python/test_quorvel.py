"""The Python module against the command line: the same genes, summaries, records and SVG."""

import os
import pathlib
import shutil
import subprocess
import sys
import threading
import time

import pytest

import quorvel

EXAMPLES = pathlib.Path(os.environ["QUORVEL_EXAMPLES"])
DATA = pathlib.Path(os.environ["QUORVEL_TEST_DATA"])
FAMILY = DATA / "family"
# A build without Qt (-DQUORVEL_BUILD_QT=OFF) has the module but no command line.
EXE = os.environ.get("QUORVEL_EXE", "")
needs_cli = pytest.mark.skipif(not EXE, reason="this build has no command line to compare with")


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


@needs_cli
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


@needs_cli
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


@needs_cli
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


@pytest.mark.parametrize("example", ["three-genes", "mixture", "multi-line"])
def test_figure_svg_needs_no_graphics_backend(example):
    # The command line's figure (--legend --strand --fit-names), kept as a file, is what the
    # core measures and writes alone; a process whose Qt could not start draws it too.
    figure = quorvel.Figure(EXAMPLES / f"{example}.txt", legend=True, strand=True, fit_names=True)
    assert figure.svg() == (DATA / "figures" / f"{example}.svg").read_text()
    script = ("import quorvel, sys; sys.stdout.write(quorvel.Figure(sys.argv[1], legend=True, "
              "strand=True, fit_names=True).svg())")
    env = dict(os.environ, QT_QPA_PLATFORM="no-such-platform")
    drawn = subprocess.run([sys.executable, "-c", script, str(EXAMPLES / f"{example}.txt")],
                           env=env, capture_output=True, text=True, check=True)
    assert drawn.stdout == figure.svg()


FEW_TREE = b"((kin,ghost:1):1,kin2:2);\n(a,b);\n"
EXTRA_TSV = b"k2\t3\t90\tmotif\t#aa3377\nnobody\t1\t5\ttail\n"


@needs_cli
@pytest.mark.parametrize("case", ["real", "findings"])
def test_family_figure_is_the_command_lines(case, tmp_path):
    (tmp_path / "few.tree").write_bytes(FEW_TREE)
    (tmp_path / "extra.tsv").write_bytes(EXTRA_TSV)
    (tmp_path / "id-map").write_bytes(b"k2\tkin2\n")
    if case == "real":
        # The real family: HMMER's table over the FastTree tree, support values drawn.
        arguments = dict(tree=FAMILY / "kin.tree", features=FAMILY / "kin.hmmscan.domtbl", support=True)
        flags = ["--tree", FAMILY / "kin.tree", "--features", FAMILY / "kin.hmmscan.domtbl", "--support"]
    else:
        # The tree as text, with a leaf without a record; two feature files (a TSV of CDS bases
        # named through an id map, given as text, with a sequence that matches nothing), a weak
        # hit left out, a cladogram, fitted names and a legend.
        arguments = dict(tree=FEW_TREE, features=[FAMILY / "kin.hmmsearch.domtbl",
                                                  (str(tmp_path / "extra.tsv"), EXTRA_TSV)],
                         id_map=tmp_path / "id-map", feature_coords="cds", cladogram=True,
                         max_evalue=1e-30, fit_names=True, legend=True)
        flags = ["--tree", tmp_path / "few.tree", "--features", FAMILY / "kin.hmmsearch.domtbl",
                 "--features", tmp_path / "extra.tsv", "--id-map", tmp_path / "id-map",
                 "--feature-coords", "cds", "--cladogram", "--max-evalue", "1e-30", "--fit-names",
                 "--legend"]
    run = run_quorvel("draw", "-o", tmp_path / "fam.svg", FAMILY / "kin.txt", *flags)
    figure = quorvel.Figure(FAMILY / "kin.txt", **arguments)
    assert figure.svg() == (tmp_path / "fam.svg").read_text()
    # The same findings; a tree given as text is named "tree" in them.
    expected = [line.replace(str(tmp_path / "few.tree"), "tree")
                for line in run.stderr.decode().splitlines()]
    assert [f"quorvel: {message}" for message in figure.messages] == expected
    if case == "findings":
        assert len(expected) >= 3 and any("ghost" in m.text for m in figure.messages)
        assert any("nobody" in m.text and m.file.endswith("extra.tsv") for m in figure.messages)
        assert [row.name for row in figure.rows][:3] == ["kin", "ghost", "kin2"]
    else:
        assert expected == []


@needs_cli
def test_transcript_options_are_the_command_lines(tmp_path):
    records = tmp_path / "tx.txt"
    records.write_text(">g1|t1\njoin(120..200,300..420)\nmRNA join(50..200,300..500)\n"
                       ">g1|t2\njoin(150..200,300..380)\nmRNA join(150..200,300..380,600..700)\n"
                       ">h\ncomplement(join(10..90,200..260))\n")
    colors = tmp_path / "colors.tsv"
    colors.write_text("g1*\t#aa3377\n@utr\t#ccbb44\n")
    run_quorvel("draw", "-o", "tx.svg", records, "--exon-numbers", "all", "--colors", colors,
                "--align", "start", "--style", "colour-blind", "--legend", cwd=tmp_path)
    figure = quorvel.Figure(records, exon_numbers="all", colors=colors, align="start",
                            style="colour-blind", legend=True)
    assert figure.svg() == (tmp_path / "tx.svg").read_text()
    genes = quorvel.parse(records)
    assert genes[0].transcript_exons == (quorvel.Exon(50, 200, 151), quorvel.Exon(300, 500, 201))
    assert genes[2].transcript_exons == ()
    summary = run_quorvel("summary", "--utr-lengths", "-o", "-", records, cwd=tmp_path).stdout
    assert quorvel.summary(genes, utr_lengths=True).encode() == summary
    assert quorvel.summary(genes) != quorvel.summary(genes, utr_lengths=True)


# Paper-size keywords and the command line's options for the same figure.
PAPER_CASES = {
    # The real family at a page's width, names at 7 pt.
    "family": (FAMILY / "kin.txt",
               dict(tree=FAMILY / "kin.tree", features=FAMILY / "kin.hmmscan.domtbl",
                    width="180mm", font_size="7pt"),
               ["--tree", FAMILY / "kin.tree", "--features", FAMILY / "kin.hmmscan.domtbl",
                "--width", "180mm", "--font-size", "7pt"]),
    # A journal column given as a number of mm, a scale bar and shortened introns.
    "column": (EXAMPLES / "three-genes.txt",
               dict(width=85, font_size=8, scale_bar=True, shorten_introns=True, legend=True,
                    strand=True),
               ["--width", "85mm", "--font-size", "8pt", "--scale-bar", "--shorten-introns",
                "--legend", "--strand"]),
    # Inches and a height the rows share, long names fitted, introns cut at 50 bp.
    "height": (EXAMPLES / "mixture.txt",
               dict(width="3in", height="60mm", long_names="fit", shorten_introns=50),
               ["--width", "3in", "--height", "60mm", "--long-names", "fit",
                "--shorten-introns", "50"]),
    # No width: the page's less its margins.
    "page": (EXAMPLES / "multi-line.txt", dict(page="letter", align="start"),
             ["--page", "letter", "--align", "start"]),
}


@needs_cli
@pytest.mark.parametrize("case", PAPER_CASES)
def test_paper_figure_svg_is_the_command_lines(case, tmp_path):
    records, arguments, flags = PAPER_CASES[case]
    run_quorvel("draw", "-o", tmp_path / "paper.svg", records, *flags)
    expected = (tmp_path / "paper.svg").read_text()
    figure = quorvel.Figure(records, **arguments)
    assert figure.svg() == expected
    figure.save(tmp_path / "mine.svg")
    assert (tmp_path / "mine.svg").read_text() == expected
    if case == "family":
        assert 'width="180.000mm"' in expected and 'viewBox="0 0 5102 ' in expected
        # Measured by the core's tables alone: a process whose Qt cannot start draws it too.
        script = ("import quorvel, sys; sys.stdout.write(quorvel.Figure(sys.argv[1], tree=sys.argv[2], "
                  "features=sys.argv[3], width='180mm', font_size='7pt').svg())")
        env = dict(os.environ, QT_QPA_PLATFORM="no-such-platform")
        drawn = subprocess.run([sys.executable, "-c", script, str(records), str(FAMILY / "kin.tree"),
                                str(FAMILY / "kin.hmmscan.domtbl")],
                               env=env, capture_output=True, text=True, check=True)
        assert drawn.stdout == expected
    # The paper figure is not the pane's picture.
    assert figure.svg() != quorvel.Figure(records, **{k: v for k, v in arguments.items()
                                                      if k in ("tree", "features", "legend",
                                                               "strand", "align")}).svg()


def test_paper_options_refuse_what_the_command_line_refuses():
    for wrong in (dict(width="180"), dict(width="-3mm"), dict(height="1 in"),
                  dict(font_size="100pt"), dict(font_size=1), dict(page="a5"),
                  dict(long_names="cut"), dict(shorten_introns=0), dict(shorten_introns=-5)):
        with pytest.raises(ValueError):
            quorvel.Figure(EXAMPLES / "three-genes.txt", **wrong)
    with pytest.raises(TypeError):
        quorvel.Figure(EXAMPLES / "three-genes.txt", width=True)


@pytest.mark.skipif(not quorvel._quorvel.have_qt, reason="this build has no graphics backends")
def test_paper_figure_bitmap_and_pages(tmp_path):
    figure = quorvel.Figure(EXAMPLES / "three-genes.txt", width="180mm", dpi=300)
    figure.save(tmp_path / "fig.png")
    header = (tmp_path / "fig.png").read_bytes()[:24]
    assert int.from_bytes(header[16:20], "big") == 2126
    if EXE:
        run_quorvel("draw", "-o", tmp_path / "cli.png", EXAMPLES / "three-genes.txt",
                    "--width", "180mm", "--dpi", "300")
        assert (tmp_path / "fig.png").read_bytes() == (tmp_path / "cli.png").read_bytes()
    quorvel.Figure(EXAMPLES / "mixture.txt", page="a4", font_size=8).save(tmp_path / "pages.pdf")
    pdf = (tmp_path / "pages.pdf").read_bytes()
    assert pdf[:5] == b"%PDF-"
    # An A4 page in points, as pdfinfo reads it where poppler is installed.
    if shutil.which("pdfinfo"):
        info = subprocess.run(["pdfinfo", tmp_path / "pages.pdf"], capture_output=True,
                              text=True, check=True).stdout
        assert "595.276 x 841.89 pts" in info


def test_family_figure_errors(tmp_path):
    bad = tmp_path / "bad.nwk"
    bad.write_text("((kin:1,kin2:1);\n")
    with pytest.raises(quorvel.FigureError) as error:
        quorvel.Figure(FAMILY / "kin.txt", tree=bad)
    assert str(error.value) == f"{bad}:1:16: ')' expected, at: ((kin:1,kin2:1);"
    with pytest.raises(quorvel.FigureError, match="line 1"):
        quorvel.Figure(FAMILY / "kin.txt", colors=b"kin\tgreen\n")
    for wrong in (dict(align="left"), dict(feature_coords="nt", features=FAMILY / "kin.hmmscan.domtbl"),
                  dict(exon_numbers="some"), dict(style="pastel"),
                  dict(features=[("f", "x", "genbank")])):
        with pytest.raises(ValueError):
            quorvel.Figure(FAMILY / "kin.txt", **wrong)
    with pytest.raises(FileNotFoundError):
        quorvel.Figure(FAMILY / "kin.txt", features=tmp_path / "none.tsv")
    none = quorvel.import_annotation(DATA / "import" / "real" / "flybase-FBgn0031208.gff3", genes=["nothing"])
    with pytest.raises(ValueError, match="no genes to draw"):
        quorvel.Figure(none)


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
