#!/bin/sh
# The window on a record file beside the command line's summary of the same file, in one
# run: `quorvel --summary` under hyperfine, then window_memory_bench with the text pane's
# editor (large:0) and with the file shown read-only (large:1), each in a process of its own.
#   bench/compare_window_open.sh BUILD FILE [RUNS]
set -eu
build=$1
file=$2
runs=${3:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
hyperfine -w 1 -r "$runs" -N "$build/quorvel --summary $file -o $out/sum.txt"
for mode in 0 1; do
    QUORVEL_BENCH_RECORDS=$file "$build/bench/window_memory_bench" \
        --benchmark_filter="large:$mode" 2>&1 | grep -a '^BM_'
done
