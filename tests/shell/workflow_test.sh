#!/usr/bin/env bash
# Runs the workflow example with Snakemake on its three annotation files and a fourth that
# shares a stem with one of them, checks every output (the records, each summary's gene lines,
# each figure, the logs), then that a changed setting redraws the figures and imports nothing.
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
# A second file with the stem of another (leaf.gff3, leaf.gtf): both must give outputs.
cp annotations/root.gtf annotations/leaf.gtf

run_snakemake() {  # run_snakemake LOG [KEY=VALUE settings...]
    local log=$1
    shift
    env -u DISPLAY -u QT_QPA_PLATFORM snakemake --cores 2 --quiet --config quorvel="$exe" "$@" \
        >"$log" 2>&1 || { cat "$log"; cat results/logs/*/* 2>/dev/null; fail "snakemake $* failed"; }
}
run_snakemake snakemake.log

# file: the genes each file holds, with the summary's header line of each.
declare -A expected=(
    [leaf.gff3]="Cab1:1201:3:2 Trx4:1301:2:1"
    [leaf.gtf]="Lbd9:811:3:2 Myb2:331:1:0"
    [root.gtf]="Lbd9:811:3:2 Myb2:331:1:0"
    [stem.gb]="Hd3a:1081:3:2 Sus1:901:2:1"
)
for file in "${!expected[@]}"; do
    records=results/records/$file.txt
    summary=results/summaries/${file}_sum.txt
    figure=results/figures/$file.png
    [ "$(grep -c '^>' "$records")" -eq 2 ] || fail "$records holds not two records: $(cat "$records")"
    for gene in ${expected[$file]}; do
        IFS=: read -r gene length exons introns <<<"$gene"
        grep -qE "^#$gene +FL: $length bp +NE: $exons +NI: $introns\$" <(tr -d '\r' <"$summary") ||
            fail "$summary lacks '$gene FL: $length NE: $exons NI: $introns': $(cat "$summary")"
    done
    [ "$(head -c 8 "$figure" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "$figure is not a PNG"
    [ -f "results/logs/import/$file.log" ] && [ -f "results/logs/draw/$file.log" ] ||
        fail "no log of each step for $file"
    [ ! -e "results/records/${file}_sum.txt" ] || fail "a summary was written beside $records too"
done

# Everything is up to date now: a second run has nothing to do.
snakemake --cores 1 --dry-run --config quorvel="$exe" >dryrun.log 2>&1 || fail "dry run failed"
grep -q 'Nothing to be done' dryrun.log || fail "a second run would redo work: $(cat dryrun.log)"

# A changed setting reruns the figures it changes, not the imports.
snakemake --cores 1 --dry-run --config quorvel="$exe" zoom=200 >changed.log 2>&1 ||
    fail "dry run with zoom=200 failed: $(cat changed.log)"
grep -qE '^draw +4( |$)' changed.log || fail "zoom=200 does not redraw the four figures: $(cat changed.log)"
! grep -qE '^import_records ' changed.log || fail "zoom=200 would import again: $(cat changed.log)"
width_before=$(od -An -tu1 -j16 -N4 results/figures/stem.gb.png | awk '{print $1*16777216+$2*65536+$3*256+$4}')
run_snakemake rerun.log zoom=200
width_after=$(od -An -tu1 -j16 -N4 results/figures/stem.gb.png | awk '{print $1*16777216+$2*65536+$3*256+$4}')
[ "$width_after" -gt "$width_before" ] ||
    fail "zoom=200 did not widen the figure: $width_before px, then $width_after px"
echo "OK: the workflow wrote the records, summaries and figures of four annotation files and redrew them at a new zoom"
