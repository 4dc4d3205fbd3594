"""The example notebook, run through a real kernel: it draws its figure and prints the summary
the command line writes for the same records."""

import os
import pathlib
import subprocess

import pytest

nbformat = pytest.importorskip("nbformat")
nbclient = pytest.importorskip("nbclient")

NOTEBOOK = pathlib.Path(os.environ["QUORVEL_EXAMPLES"]) / "notebook" / "gene-structures.ipynb"


def test_the_notebook_runs_and_shows_the_figure_and_summary(tmp_path):
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    nbclient.NotebookClient(notebook, timeout=120, kernel_name="python3",
                            resources={"metadata": {"path": str(tmp_path)}}).execute()
    outputs = [out for cell in notebook.cells if cell.cell_type == "code" for out in cell.outputs]
    assert not [out for out in outputs if out.output_type == "error"]
    svgs = [out.data["image/svg+xml"] for out in outputs if "image/svg+xml" in out.get("data", {})]
    assert len(svgs) == 1 and "<svg" in svgs[0] and "geneB" in svgs[0]
    printed = "".join(out.text for out in outputs if out.output_type == "stream")

    # The same records through the command line (a build without Qt has none).
    if not os.environ.get("QUORVEL_EXE"):
        pytest.skip("this build has no command line to compare the summary with")
    records = tmp_path / "records.txt"
    source = "".join(notebook.cells[1].source)
    records.write_text(source.split('"""')[1])
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    subprocess.run([os.environ["QUORVEL_EXE"], "--summary", str(records)], env=env, check=True)
    expected = (tmp_path / "records_sum.txt").read_bytes().decode()
    # print() shows the CR LF lines with a final newline of its own; Jupyter's stream keeps CRs.
    assert printed.replace("\r\n", "\n") == expected.replace("\r\n", "\n") + "\n"
    frames = [out.data["text/html"] for out in outputs if "text/html" in out.get("data", {})]
    assert frames and "intron" in frames[0]
