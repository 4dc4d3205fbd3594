#!/usr/bin/env python3
"""The web page's core in headless Chromium beside the command line, on the same records.

  bench/web_bench.py SITE_DIR QUORVEL_EXE [RUNS]

Times, through window.quorvel and performance.now() in the page, parse() on 10,000 genes and
svg() on 500, plain and as a family figure (a balanced tree, two features a gene) (the median
of RUNS after a warm-up), and the command line's `--summary` on the 10,000 and `--export x.svg`
and `draw --tree --features` on the 500 (whole runs, start-up included); and prints the size
of the page's script and core, gzipped.
"""
import gzip
import json
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "web"))
from cdp import Browser, find_chromium  # noqa: E402


def records(folder, genes):
    path = folder / f"genes{genes}.txt"
    subprocess.run([sys.executable, HERE / "make_records.py", path, "--genes", str(genes)], check=True,
                   stdout=subprocess.DEVNULL)
    return path


def family_files(folder, records_path):
    """A balanced tree over the records' genes and a TSV of two features a gene (aa 2-30 and
    40-70): the family figure of the same 500 genes."""
    names = [line[1:].strip() for line in records_path.read_text().splitlines() if line.startswith(">")]
    nodes = [f"'{name}':1" if any(c in name for c in "(),:;' []") else f"{name}:1" for name in names]
    while len(nodes) > 1:
        nodes = [f"({nodes[i]},{nodes[i + 1]}):1" if i + 1 < len(nodes) else nodes[i]
                 for i in range(0, len(nodes), 2)]
    (folder / "family.nwk").write_text(nodes[0] + ";\n")
    (folder / "family.tsv").write_text("".join(f"{name}\t2\t30\tdomainA\n{name}\t40\t70\tmotifB\n"
                                               for name in names))
    return folder / "family.nwk", folder / "family.tsv"


def in_page(browser, call, text, runs, options=None):
    return browser.evaluate(f"""(() => {{
        const text = {json.dumps(text)};
        const options = {json.dumps(options or {})};
        {call};
        const times = [];
        for (let i = 0; i < {runs}; ++i) {{
            const start = performance.now();
            const answer = {call};
            times.push(performance.now() - start);
            if (answer.stopped) throw new Error(answer.error);
        }}
        return times.sort((a, b) => a - b)[times.length >> 1];
    }})()""")


def command_line(exe, args, cwd, runs):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    times = []
    for _ in range(runs + 1):
        start = time.perf_counter()
        subprocess.run([exe, *args], cwd=cwd, env=env, check=True, capture_output=True)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times[1:])


def main():
    site, exe = pathlib.Path(sys.argv[1]).resolve(), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        big, small = records(work, 10000), records(work, 500)
        browser = Browser(find_chromium())
        try:
            browser.open((site / "index.html").as_uri())
            browser.evaluate("quorvel.ready")
            page_parse = in_page(browser, "quorvel.parse(text)", big.read_text(), runs)
            page_summary = in_page(browser, "quorvel.summary(text)", big.read_text(), runs)
            page_svg = in_page(browser, "quorvel.svg(text)", small.read_text(), runs)
            svg_bytes = browser.evaluate(f"quorvel.svg({json.dumps(small.read_text())}).svg.length")
            tree, features = family_files(work, small)
            family = {"tree": tree.read_text(), "features": [features.read_text()]}
            page_family = in_page(browser, "quorvel.svg(text, options)", small.read_text(), runs, family)
        finally:
            browser.close()
        cli_summary = command_line(exe, ["--summary", big.name], work, runs)
        cli_svg = command_line(exe, ["--export", "x.svg", small.name], work, runs)
        cli_family = command_line(exe, ["draw", "-o", "f.svg", small.name, "--tree", tree.name,
                                        "--features", features.name], work, runs)
    core = (site / "quorvel-core.js").read_bytes()
    page = b"".join((site / name).read_bytes() for name in ("index.html", "quorvel.js", "page.js", "quorvel.css"))
    print("| work | page (headless Chromium) | command line |")
    print("|---|---|---|")
    print(f"| parse, 10,000 genes | {page_parse:.0f} ms | |")
    print(f"| parse + summary, 10,000 genes | {page_summary:.0f} ms | {cli_summary:.0f} ms (--summary) |")
    print(f"| SVG, 500 genes ({svg_bytes:,} bytes) | {page_svg:.0f} ms | {cli_svg:.0f} ms (--export x.svg) |")
    print(f"| family SVG, 500 genes, a tree and a feature TSV | {page_family:.0f} ms | "
          f"{cli_family:.0f} ms (draw --tree --features) |")
    print(f"core (quorvel-core.js, .wasm inlined): {len(core):,} bytes, {len(gzip.compress(core, 9)):,} gzipped")
    print(f"page's own files: {len(page):,} bytes, {len(gzip.compress(page, 9)):,} gzipped")


if __name__ == "__main__":
    main()
