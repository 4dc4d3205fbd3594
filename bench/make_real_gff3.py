#!/usr/bin/env python3
"""Writes a GFF3 of real FlyBase rows, about SIZE_MB large, for timing the import.

    bench/make_real_gff3.py OUT.gff3 [SIZE_MB]   (default 100)

The rows are those of tests/data/import/real/flybase-dmel-r5.49-head.gff3.gz (FlyBase's
release 5.49, as Debian's python3-gffutils ships it), repeated as often as the size needs;
each copy gets its own IDs (every ID, Parent and Derives_from value ends in "-cN"), so that
the reader keeps as many features as a whole genome's file of that size would.
"""
import gzip
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = ROOT / "tests/data/import/real/flybase-dmel-r5.49-head.gff3.gz"
ID_KEYS = re.compile(r"(?<![^;\t ])(ID|Parent|Derives_from)=([^;\n]*)")


def main():
    out = pathlib.Path(sys.argv[1])
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    rows = [line for line in gzip.open(SOURCE, "rt") if not line.startswith("#")]
    with out.open("w") as f:
        f.write("##gff-version 3\n")
        copy = 0
        while f.tell() < size * 1024 * 1024:
            copy += 1
            suffix = "-c%d" % copy

            def unique(match):
                values = match.group(2).split(",")
                return match.group(1) + "=" + ",".join(v + suffix for v in values)

            f.write("".join(ID_KEYS.sub(unique, row) for row in rows))
    print("%s: %d copies, %d MB" % (out, copy, out.stat().st_size >> 20))


if __name__ == "__main__":
    main()
