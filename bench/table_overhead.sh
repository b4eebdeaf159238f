#!/usr/bin/env bash
# What the watched routines cost a whole run: lines and circles headless at
# unlimited speed, plain, with the step table written (RASTERLAB_TABLE), and
# with the watched values on every trace line (RASTERLAB_TRACE_VARS=1 with
# RASTERLAB_TRACE) against the plain trace. The runs are interleaved so that
# each sees the same machine; each figure is the median of RUNS, CPU time
# (user + system, from the kernel) and peak RSS. No budget: figures to
# report.
#
#   bench/table_overhead.sh [BUILD_DIR] [RUNS]     (default build, 31)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-31}
programs=(lines circles)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
measure=$build/bin/run_usage

source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"

for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do
        exe=$build/bin/$program
        clean=(env -u RASTERLAB_TABLE -u RASTERLAB_TRACE -u RASTERLAB_TRACE_VARS -u RASTERLAB_COMPARE
            -u RASTERLAB_HISTORY -u RASTERLAB_SPEED -u RASTERLAB_RECORD RASTERLAB_DISPLAY=headless)
        run_once "$program-plain" "${clean[@]}" "$exe"
        run_once "$program-table" "${clean[@]}" RASTERLAB_TABLE="$work/$program.csv" "$exe"
        run_once "$program-trace" "${clean[@]}" RASTERLAB_TRACE="$work/$program-plain.trace" "$exe"
        rm -f "$work/$program-plain.trace"
        run_once "$program-vars" "${clean[@]}" RASTERLAB_TRACE="$work/$program-vars.trace" \
            RASTERLAB_TRACE_VARS=1 "$exe"
        rm -f "$work/$program-vars.trace"
    done
done

figure() { median <"$work/$1.$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
for program in "${programs[@]}"; do
    plain=$(figure "$program-plain" cpu)
    table=$(figure "$program-table" cpu)
    trace=$(figure "$program-trace" cpu)
    vars=$(figure "$program-vars" cpu)
    printf '%-8s plain %6d µs %6d KiB | table %6d µs (%sx) %6d KiB, %s rows | trace %6d µs, with values %6d µs (%sx)\n' \
        "$program" "$plain" "$(figure "$program-plain" rss)" \
        "$table" "$(ratio "$table" "$plain")" "$(figure "$program-table" rss)" \
        "$(($(wc -l <"$work/$program.csv") - 1))" \
        "$trace" "$vars" "$(ratio "$vars" "$trace")"
done
