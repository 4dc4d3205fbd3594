#!/usr/bin/env bash
# The Python module's parse beside the command line's summary of the same file, in one
# hyperfine run: `quorvel.parse(path)` keeps every gene (as the module's users want them),
# `quorvel --summary` formats and writes the summary without keeping them.
#   bench/compare_python.sh BUILD_DIR [GENES] [RUNS]
set -euo pipefail
build=$(realpath "$1")
genes=${2:-450000}
runs=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/make_records.py" --genes "$genes" "$work/records.txt"
ls -l "$work/records.txt"
cd "$work"
PYTHONPATH=$build/python hyperfine --warmup 2 --runs "$runs" \
    -n "quorvel --summary" "env -u DISPLAY $build/quorvel --summary records.txt" \
    -n "python3 quorvel.parse" "/usr/bin/python3 -c 'import quorvel; quorvel.parse(\"records.txt\")'" \
    -n "python3 parse + summary" \
    "/usr/bin/python3 -c 'import quorvel; open(\"py_sum.txt\", \"w\", newline=\"\").write(quorvel.summary(quorvel.parse(\"records.txt\")))'"
