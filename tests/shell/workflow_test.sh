#!/usr/bin/env bash
# Runs the workflow example with Snakemake on its three annotation files and checks every
# output: the records, each summary's gene lines, each figure.
#   workflow_test.sh QUORVEL_EXE WORKFLOW_DIR
# Exit 77 (skipped) where snakemake is missing or the program has no --import.
set -euo pipefail
exe=$(realpath "$1")
workflow=$2

if ! command -v snakemake >/dev/null; then
    echo "SKIPPED: snakemake is not installed (Debian package snakemake; ./dev.sh test installs it)"
    exit 77
fi
# Read whole: grep -q would close the pipe on its first match, mid-write.
help=$(env -u DISPLAY "$exe" --help)
if [[ $help != *--import* ]]; then
    echo "SKIPPED: this build of quorvel has no --import, which the workflow's first step runs"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
cp -r "$workflow"/. "$work"
cd "$work"
rm -rf results .snakemake

env -u DISPLAY -u QT_QPA_PLATFORM snakemake --cores 2 --quiet --config quorvel="$exe" \
    >snakemake.log 2>&1 || { cat snakemake.log; cat results/logs/*/* 2>/dev/null; fail "snakemake failed"; }

# name: the genes each file holds, with the summary's header line of each.
declare -A expected=(
    [leaf]="Cab1:1201:3:2 Trx4:1301:2:1"
    [root]="Lbd9:811:3:2 Myb2:331:1:0"
    [stem]="Hd3a:1081:3:2 Sus1:901:2:1"
)
for name in "${!expected[@]}"; do
    records=results/records/$name.txt
    summary=results/summaries/${name}_sum.txt
    figure=results/figures/$name.png
    [ "$(grep -c '^>' "$records")" -eq 2 ] || fail "$records holds not two records: $(cat "$records")"
    for gene in ${expected[$name]}; do
        IFS=: read -r gene length exons introns <<<"$gene"
        grep -qE "^#$gene +FL: $length bp +NE: $exons +NI: $introns\$" <(tr -d '\r' <"$summary") ||
            fail "$summary lacks '$gene FL: $length NE: $exons NI: $introns': $(cat "$summary")"
    done
    [ "$(head -c 8 "$figure" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "$figure is not a PNG"
    [ ! -e "results/records/${name}_sum.txt" ] || fail "a summary was written beside $records too"
done

# Everything is up to date now: a second run has nothing to do.
snakemake --cores 1 --dry-run --config quorvel="$exe" >dryrun.log 2>&1 || fail "dry run failed"
grep -q 'Nothing to be done' dryrun.log || fail "a second run would redo work: $(cat dryrun.log)"
echo "OK: the workflow wrote the records, summaries and figures of three annotation files"
