#!/usr/bin/env python3
"""Writes gene records of about SIZE megabytes to FILE, in every record form:
forward join, complement(join(...)), join(complement(...),...), records over several
lines, and single ranges.  Usage: make_records.py FILE SIZE_MB"""
import random
import sys


def main():
    path, size_mb = sys.argv[1], float(sys.argv[2])
    target = int(size_mb * 1e6)
    rng = random.Random(20240521)
    written = 0
    position = 1000
    gene = 0
    with open(path, "w", newline="\n") as out:
        while written < target:
            form = gene % 5
            count = 1 if form == 4 else rng.randint(6, 14)
            ranges = []
            for _ in range(count):
                end = position + rng.randint(60, 400)
                ranges.append("%d..%d" % (position, end))
                position = end + rng.randint(80, 3000)
            position = 1000 if position > 2000000000 else position + 5000
            if form == 0:
                location = "join(%s)\n" % ",".join(ranges)
            elif form == 1:
                location = "complement(join(%s))\n" % ",".join(ranges)
            elif form == 2:
                location = "join(%s)\n" % ",".join("complement(%s)" % r for r in reversed(ranges))
            elif form == 3:
                lines = [",".join(ranges[i:i + 3]) for i in range(0, count, 3)]
                location = "join(" + ",\n".join(lines) + ")\n"
            else:
                location = ranges[0] + "\n"
            record = ">Gene%d\n%s" % (gene, location)
            out.write(record)
            written += len(record)
            gene += 1


if __name__ == "__main__":
    main()
