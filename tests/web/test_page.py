"""The web page in a real browser: its core gives the command line's SVG and summary, a bad
record shows its message with the line, and an imported GFF3 file draws."""

import json
import os
import pathlib
import subprocess

import pytest

from cdp import Browser, find_chromium

SITE = os.environ.get("QUORVEL_WEB_SITE", "")
EXAMPLES = pathlib.Path(os.environ["QUORVEL_EXAMPLES"])
DATA = pathlib.Path(os.environ["QUORVEL_TEST_DATA"])
EXE = os.environ["QUORVEL_EXE"]

if not SITE or not (pathlib.Path(SITE) / "index.html").is_file():
    pytest.skip("the web page is not built (./dev.sh web; needs Emscripten)", allow_module_level=True)
SITE = pathlib.Path(SITE)
if find_chromium() is None:
    pytest.skip("Chromium is not installed (Debian package chromium)", allow_module_level=True)


@pytest.fixture(scope="module")
def page():
    browser = Browser(find_chromium())
    try:
        # A window wide enough for the zoomed figures, so the pointer can reach every box.
        browser.send("Emulation.setDeviceMetricsOverride", width=1400, height=900, deviceScaleFactor=1,
                     mobile=False)
        browser.open((SITE / "index.html").as_uri())
        assert browser.evaluate("quorvel.ready.then(() => quorvel.loaded)") is True
        yield browser
    finally:
        browser.close()


def run_quorvel(*args, cwd):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    subprocess.run([EXE, *map(str, args)], cwd=cwd, env=env, check=True, capture_output=True)


def wait_for(page, expression, seconds=20):
    """Waits in the page until expression is true (the file input and the import are async)."""
    assert page.evaluate(f"""new Promise(done => {{
        const until = performance.now() + {seconds * 1000};
        const poll = () => ({expression}) ? done(true) : performance.now() > until ? done(false) : setTimeout(poll, 20);
        poll();
    }})""") is True, expression


def set_records(page, text):
    page.evaluate(f"document.getElementById('records').value = {json.dumps(text)}")


@pytest.mark.parametrize("example", ["three-genes", "mixture", "multi-line"])
def test_pasted_records_give_the_command_lines_svg_and_summary(page, example, tmp_path):
    text = (EXAMPLES / f"{example}.txt").read_text()
    records = tmp_path / "records.txt"
    records.write_text(text)
    run_quorvel("--export", "fig.svg", "records.txt", cwd=tmp_path)
    drawn = page.evaluate(f"quorvel.svg({json.dumps(text)})")
    assert drawn["svg"] == (tmp_path / "fig.svg").read_text()
    summary = page.evaluate(f"quorvel.summary({json.dumps(text)})")
    assert summary["summary"] == (tmp_path / "records_sum.txt").read_bytes().decode()
    legend = page.evaluate(f"quorvel.svg({json.dumps(text)}, {{legend: true, strand: true, zoom: 250}})")
    run_quorvel("--export", "legend.svg", "records.txt", "--legend", "--strand", "--zoom", "250", cwd=tmp_path)
    assert legend["svg"] == (tmp_path / "legend.svg").read_text()


def test_the_page_draws_and_reads_out_what_is_under_the_pointer(page):
    set_records(page, (EXAMPLES / "three-genes.txt").read_text())
    page.evaluate("document.getElementById('parse').click()")
    assert page.evaluate("document.querySelectorAll('#diagram svg').length") == 1
    # The middle of the first gene's first exon box, as the read-out finds it.
    first = page.evaluate("quorvel.parse(document.getElementById('records').value).genes[0]")
    hit = page.evaluate("""(() => {
        const name = %s;
        for (let y = 0; y < 300; ++y)
            for (let x = 0; x < 1000; ++x) {
                const answer = quorvel.hover(x, y);
                if ((answer.status || "").startsWith(name + " : Exon1(")) return answer;
            }
        return null;
    })()""" % json.dumps(first["name"]))
    assert hit and hit["tip"] == str(first["exons"][0][2])
    assert page.evaluate("!document.getElementById('download-svg').hidden") is True


@pytest.mark.parametrize("style", ["", "fit-names", "zoom", "legend strand fit-names zoom"])
def test_the_pointer_over_each_box_reads_out_its_exon_or_intron(page, style):
    # Long names and a zoom move the boxes; the read-out must follow the figure drawn.
    set_records(page, ">a_rather_long_gene_name\njoin(1..100,300..400)\n>b\ncomplement(1..50)\n")
    page.evaluate("""(style => {
        for (const id of ["legend", "strand", "fit-names"]) document.getElementById(id).checked = style.includes(id);
        document.getElementById("zoom").value = style.includes("zoom") ? 250 : 100;
        document.getElementById("parse").click();
    })(%s)""" % json.dumps(style))
    expected = ["a_rather_long_gene_name : Exon1(100)", "a_rather_long_gene_name : Intron1(199)",
                "a_rather_long_gene_name : Exon2(101)", "b : Exon1(50)"]
    boxes = page.evaluate("""[...document.querySelectorAll('#diagram svg rect')]
        .filter(r => ['#008400', '#a0a0a0'].includes(r.getAttribute('fill')) || r.getAttribute('height') === '2')
        .map(r => r.getBoundingClientRect()).filter(b => b.width > 0 && b.height <= 14)
        .map(b => [b.x + b.width / 2, b.y + b.height / 2])""")
    read = []
    for x, y in boxes[:4]:
        page.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        read.append(page.evaluate("document.getElementById('status').textContent"))
    assert read == expected
    assert page.evaluate("document.getElementById('tip').textContent") == "50"


def test_the_style_choices_colour_the_figure_and_drop_the_phase_digits(page):
    text = (EXAMPLES / "three-genes.txt").read_text()
    plain = page.evaluate(f"quorvel.svg({json.dumps(text)}).svg")
    set_records(page, text)
    page.evaluate("""(() => {
        for (const id of ['legend', 'strand', 'fit-names']) document.getElementById(id).checked = false;
        document.getElementById('zoom').value = 100;
        document.getElementById('exon-color').value = '#123456';
        document.getElementById('intron-color').value = '#654321';
        document.getElementById('phase-digits').checked = false;
        document.getElementById('phase-digits').dispatchEvent(new Event('change'));
    })()""")
    styled = page.evaluate("document.getElementById('diagram').innerHTML")
    assert "#123456" in styled and "#654321" in styled and "#008400" not in styled
    assert "#008400" in plain and "#123456" not in plain
    # The phase digits are the only text that goes: the names and the ruler stay.
    assert 0 < styled.count("<text") < plain.count("<text")
    page.evaluate("""(() => {
        document.getElementById('exon-color').value = '#008400';
        document.getElementById('intron-color').value = '#a0a0a0';
        document.getElementById('phase-digits').checked = true;
        document.getElementById('parse').click();
    })()""")
    back = page.evaluate("document.getElementById('diagram').innerHTML")
    assert "#008400" in back and back.count("<text") == plain.count("<text")


FAMILY = DATA / "family"


def test_the_family_figure_is_the_command_lines(page, tmp_path):
    # The KIN/COR6.6 family's records, FastTree tree and HMMER table, as the script is given them.
    records = (FAMILY / "kin.txt").read_text()
    options = {"tree": {"text": (FAMILY / "kin.tree").read_text(), "name": "kin.tree"},
               "features": [{"text": (FAMILY / "kin.hmmscan.domtbl").read_text(), "name": "kin.hmmscan.domtbl"}],
               "support": True}
    run_quorvel("draw", "-o", tmp_path / "fam.svg", FAMILY / "kin.txt", "--tree", FAMILY / "kin.tree",
                "--features", FAMILY / "kin.hmmscan.domtbl", "--support", cwd=tmp_path)
    drawn = page.evaluate(f"quorvel.svg({json.dumps(records)}, {json.dumps(options)})")
    assert drawn["svg"] == (tmp_path / "fam.svg").read_text()
    assert drawn["familyMessages"] == []
    # A cladogram of a tree with a leaf that has no record, the features named as TSV.
    tsv = "kin2\t60\t80\ttail\n"
    cladogram = page.evaluate(f"""quorvel.svg({json.dumps(records)}, {{tree: "((kin,ghost:1):1,kin2:2);",
        features: [{{text: {json.dumps(tsv)}, name: "x.tsv", format: "tsv"}}], cladogram: true}})""")
    (tmp_path / "t.nwk").write_text("((kin,ghost:1):1,kin2:2);")
    (tmp_path / "x.tsv").write_text(tsv)
    run_quorvel("draw", "-o", "c.svg", FAMILY / "kin.txt", "--tree", "t.nwk", "--features", "x.tsv",
                "--cladogram", cwd=tmp_path)
    assert cladogram["svg"] == (tmp_path / "c.svg").read_text()
    assert [m["file"] for m in cladogram["familyMessages"]] == ["tree", "tree", "x.tsv"]
    bad = page.evaluate(f"quorvel.svg({json.dumps(records)}, {{tree: {{text: '((kin:1,kin2:1);', name: 'bad.nwk'}}}})")
    assert bad["treeError"] == "bad.nwk:1:16: ')' expected, at: ((kin:1,kin2:1);" and "svg" not in bad


def test_picked_tree_and_feature_files_draw_and_features_read_out(page, tmp_path):
    set_records(page, (FAMILY / "kin.txt").read_text())
    page.send("DOM.enable")
    root = page.send("DOM.getDocument")["root"]["nodeId"]
    for selector, files in (("#tree-file", ["kin.tree"]), ("#feature-files", ["kin.hmmscan.domtbl"])):
        node = page.send("DOM.querySelector", nodeId=root, selector=selector)
        page.send("DOM.setFileInputFiles", files=[str(FAMILY / f) for f in files], nodeId=node["nodeId"])
    wait_for(page, "document.querySelectorAll('#diagram svg rect.feature').length === 11")
    assert page.evaluate("[...document.querySelectorAll('#diagram svg g.gene')].map(g => g.id)") == [
        "kin", "BN28a", "kin1", "csp14", "cor6.6", "kin2"]
    assert page.evaluate("document.querySelectorAll('#diagram svg g#tree line.branch').length") == 9
    # The pointer over kin2's second piece of the KIN domain names the domain and its amino acids.
    x, y = page.evaluate("""(() => {
        const b = document.querySelectorAll('#diagram g#kin2 rect.feature')[1].getBoundingClientRect();
        return [b.x + b.width / 2, b.y + b.height / 2];
    })()""")
    page.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    status = page.evaluate("document.getElementById('status').textContent")
    assert status.startswith("kin2 : KIN") and status.endswith(", aa 1-67"), status
    assert page.evaluate("document.getElementById('tip').textContent").endswith("aa 1-67")
    page.evaluate("document.getElementById('clear-family').click()")
    assert page.evaluate("document.querySelectorAll('#diagram svg rect.feature').length") == 0
    # Records, tree and features dropped together are told apart by their contents.
    set_records(page, "")
    files = {name: (FAMILY / name).read_text() for name in ("kin.hmmsearch.domtbl", "kin.tree", "kin.txt")}
    page.evaluate("""(files => {
        const dropped = new DataTransfer();
        for (const [name, text] of Object.entries(files)) dropped.items.add(new File([text], name));
        document.dispatchEvent(new DragEvent("drop", {dataTransfer: dropped, bubbles: true, cancelable: true}));
    })(%s)""" % json.dumps(files))
    wait_for(page, "document.querySelectorAll('#diagram svg rect.feature').length === 11")
    assert page.evaluate("document.getElementById('records').value") == files["kin.txt"]
    assert page.evaluate("document.getElementById('feature-names').textContent") == "kin.hmmsearch.domtbl"


def test_a_bad_record_shows_its_message_with_the_line(page, tmp_path):
    records = ">good\njoin(1..10,20..30)\n>bad\njoin(50..40)\n"
    (tmp_path / "bad.txt").write_text(records)
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    run = subprocess.run([EXE, "--summary", "bad.txt"], cwd=tmp_path, env=env, capture_output=True, text=True)
    assert run.returncode == 1 and "bad.txt:4: bad: Exon data reading error in Ln 4 At 50..40" in run.stderr
    set_records(page, records)
    page.evaluate("document.getElementById('parse').click()")
    messages = page.evaluate("[...document.querySelectorAll('#messages li')].map(li => [li.dataset.line, li.textContent])")
    assert messages == [["4", "bad: Exon data reading error in Ln 4 At 50..40"]], messages
    assert page.evaluate("document.querySelectorAll('#diagram svg').length") == 0
    # The message selects its line in the records.
    page.evaluate("document.querySelector('#messages li').click()")
    area = "document.getElementById('records')"
    assert page.evaluate(f"{area}.value.slice({area}.selectionStart, {area}.selectionEnd)") == "join(50..40)"


def test_an_imported_gff3_file_draws(page, tmp_path):
    annotation = DATA / "import" / "real" / "flybase-FBgn0031208.gff3"
    page.send("DOM.enable")
    document = page.send("DOM.getDocument")
    node = page.send("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#file")
    page.send("DOM.setFileInputFiles", files=[str(annotation)], nodeId=node["nodeId"])
    wait_for(page, "!document.getElementById('import').hidden")
    page.evaluate("document.getElementById('do-import').click()")
    wait_for(page, "document.getElementById('import').hidden")
    records = page.evaluate("document.getElementById('records').value")
    run_quorvel("--import", annotation, "-o", "records.txt", cwd=tmp_path)
    assert records == (tmp_path / "records.txt").read_text()
    assert page.evaluate("document.querySelectorAll('#diagram svg').length") == 1
    messages = page.evaluate("[...document.querySelectorAll('#messages li')].map(li => li.textContent)")
    assert any("written" in m for m in messages)


def test_gzip_is_read_through_the_browser(page):
    gz = DATA / "import" / "real" / "ensgene-mouse.gff3.gz"
    data = list(gz.read_bytes())
    imported = page.evaluate(f"quorvel.importAnnotation(new Uint8Array({json.dumps(data)}))")
    assert imported.get("records", "").startswith(">")


def test_nothing_leaves_the_page_and_its_policy_holds(page):
    # Everything the page asked for, the core's WebAssembly included, is its own file or data
    # within it; and nothing it does was refused by its content security policy.
    page.evaluate("1")  # collects the events sent so far
    assert page.requests and all(url.split(":")[0] in ("file", "data", "blob") for url in page.requests), page.requests
    assert any(url.endswith("/quorvel-core.js") for url in page.requests)
    refused = [m for m in page.console if "Content Security Policy" in json.dumps(m)]
    errors = [m for m in page.console if m.get("method") == "Runtime.exceptionThrown"]
    assert not refused and not errors, refused + errors


def test_the_page_works_from_a_static_host(tmp_path):
    # The same files served over HTTP, as any static host serves them: the core loads under
    # the page's policy and asks for nothing beyond the host's own files.
    import functools
    import http.server
    import threading

    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=str(SITE))
    handler.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = Browser(find_chromium())
    try:
        origin = f"http://127.0.0.1:{server.server_address[1]}"
        browser.open(f"{origin}/index.html")
        assert browser.evaluate("quorvel.ready.then(() => quorvel.loaded)") is True
        text = (EXAMPLES / "three-genes.txt").read_text()
        (tmp_path / "records.txt").write_text(text)
        run_quorvel("--export", "fig.svg", "records.txt", cwd=tmp_path)
        assert browser.evaluate(f"quorvel.svg({json.dumps(text)}).svg") == (tmp_path / "fig.svg").read_text()
        assert all(url.startswith(origin + "/") or url.startswith("data:") for url in browser.requests), browser.requests
        assert not [m for m in browser.console if "Content Security Policy" in json.dumps(m)]
    finally:
        browser.close()
        server.shutdown()
