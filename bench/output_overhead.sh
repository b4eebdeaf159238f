#!/usr/bin/env bash
# What each of the run's records costs circles, headless at unlimited
# speed with its snapshots on, against the same run with no record: the
# step table (RASTERLAB_TABLE), the watched values on every trace line
# (RASTERLAB_TRACE_VARS=1 with RASTERLAB_TRACE), the plain trace, the
# comparison (RASTERLAB_COMPARE) and the recording (RASTERLAB_RECORD).
# Instructions as callgrind counts them, which a busy machine does not
# change, and CPU time (user + system), the median of RUNS runs
# interleaved with the plain run's.
#
# Budgets, in instructions: table 2.0x, traced values 1.5x, trace 1.15x,
# comparison 1.3x, recording 1.3x.
#
#   bench/output_overhead.sh [BUILD_DIR] [RUNS]     (default build, 21)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
measure=$build/bin/run_usage
exe=$build/bin/circles

source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"

names=(plain table values trace comparison recording)
declare -A settings=(
    [plain]=""
    [table]="RASTERLAB_TABLE=$work/table.csv"
    [values]="RASTERLAB_TRACE=$work/values.trace RASTERLAB_TRACE_VARS=1"
    [trace]="RASTERLAB_TRACE=$work/plain.trace"
    [comparison]="RASTERLAB_COMPARE=$work/comparison.md"
    [recording]="RASTERLAB_RECORD=$work/film.gif"
)
declare -A budget=([table]=2.0 [values]=1.5 [trace]=1.15 [comparison]=1.3 [recording]=1.3)

# The settings of one run of circles as the name says, snapshots and all,
# in run; the trace files are appended to, so each run starts without them.
settings_for() {
    rm -f "$work"/*.trace "$work/shots"/*
    # shellcheck disable=SC2206 # one word per setting
    run=(RASTERLAB_DISPLAY=headless RASTERLAB_SNAPSHOTS="$work/shots" ${settings[$1]})
}

# The runs see only the settings they are given.
unset RASTERLAB_TABLE RASTERLAB_TRACE RASTERLAB_TRACE_VARS RASTERLAB_COMPARE RASTERLAB_HISTORY \
    RASTERLAB_SPEED RASTERLAB_RECORD
mkdir -p "$work/shots"
declare -A counted
for name in "${names[@]}"; do
    settings_for "$name"
    counted[$name]=$(instructions "${run[@]}" "$exe")
done
for _ in $(seq "$runs"); do
    for name in "${names[@]}"; do
        settings_for "$name"
        (export "${run[@]}" && run_once "$name" "$exe")
    done
done

over=0
plain_cpu=$(median <"$work/plain.cpu")
printf '%-11s %13s %7s %9s %7s %7s\n' circles instructions ratio 'CPU µs' ratio budget
for name in "${names[@]}"; do
    cpu=$(median <"$work/$name.cpu")
    awk -v n="$name" -v i="${counted[$name]}" -v p="${counted[plain]}" -v c="$cpu" \
        -v pc="$plain_cpu" -v b="${budget[$name]:-}" 'BEGIN {
            printf "%-11s %13d %6.2fx %9d %6.2fx %7s\n", n, i, i / p, c, c / pc, b == "" ? "" : b "x"
            exit !(b == "" || i / p <= b) }' || over=1
done
echo "(instructions of one run each; CPU: medians of $runs interleaved runs)"
((over == 0)) || { echo "over budget"; exit 1; }
