#!/usr/bin/env bash
# Whole headless runs of each program, with snapshots on, against the least
# a program can do to write the same files: bench/png_baseline.c writes as
# many PNGs of the same sizes with the same zlib settings. The runs are
# interleaved (program, baseline, traced program, ...) so that both see the
# same machine, and each figure is the median of RUNS.
#
# Budgets: CPU (user+sys) at most the baseline's (1.0x), and so the
# instructions, as callgrind counts them in one run of each (which a busy
# machine does not change); peak RSS at most 5 MB; a traced run within 1.1x
# an untraced one.
#
#   bench/headless_runs.sh [BUILD_DIR] [RUNS]     (default build, 51)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-51}
mapfile -t programs < <(awk '/^[a-z]/ { print $1 }' "$(dirname "${BASH_SOURCE[0]}")/../programs.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
measure=$build/bin/run_usage

# The sizes of the pictures a run writes, one WIDTHxHEIGHT each, read from
# the PNG headers of one run's snapshots.
snapshot_sizes() {
    local dir=$work/sizes-$1
    mkdir -p "$dir"
    RASTERLAB_DISPLAY=headless RASTERLAB_SNAPSHOTS=$dir "$build/bin/$1" </dev/null >/dev/null
    local file
    for file in $(ls "$dir" | sort -t- -k2 -n); do
        local w h
        read -r w h < <(od -An -tu1 -j16 -N8 "$dir/$file" |
            awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
        printf '%sx%s ' "$w" "$h"
    done
}

source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"

declare -A sizes
for program in "${programs[@]}"; do
    sizes[$program]=$(snapshot_sizes "$program")
done

shots=$work/shots
mkdir -p "$shots"
declare -A counted counted_baseline
for program in "${programs[@]}"; do
    # shellcheck disable=SC2086 # one argument per picture
    counted_baseline[$program]=$(instructions "$build/bin/png_baseline" "$shots" ${sizes[$program]})
    counted[$program]=$(instructions RASTERLAB_DISPLAY=headless RASTERLAB_SNAPSHOTS="$shots" \
        "$build/bin/$program")
done
for _ in $(seq "$runs"); do
    for program in "${programs[@]}"; do
        rm -f "$shots"/* "$work/trace"
        # shellcheck disable=SC2086 # one argument per picture
        run_once "$program-baseline" "$build/bin/png_baseline" "$shots" ${sizes[$program]}
        RASTERLAB_DISPLAY=headless RASTERLAB_SNAPSHOTS=$shots \
            run_once "$program" "$build/bin/$program"
        rm -f "$work/trace"
        RASTERLAB_DISPLAY=headless RASTERLAB_SNAPSHOTS=$shots RASTERLAB_TRACE=$work/trace \
            run_once "$program-traced" "$build/bin/$program"
    done
done

over=0
printf '%-11s %5s %9s %9s %7s %12s %7s %9s %7s %8s\n' program PNGs 'CPU ms' 'base ms' ratio \
    instructions ratio 'traced ms' ratio 'RSS MB'
for program in "${programs[@]}"; do
    own=$(median <"$work/$program.cpu")
    base=$(median <"$work/$program-baseline.cpu")
    traced=$(median <"$work/$program-traced.cpu")
    rss=$(median <"$work/$program.rss")
    awk -v p="$program" -v n="$(wc -w <<<"${sizes[$program]}")" \
        -v o="$own" -v b="$base" -v t="$traced" -v r="$rss" \
        -v i="${counted[$program]}" -v ib="${counted_baseline[$program]}" 'BEGIN {
            printf "%-11s %5d %9.2f %9.2f %6.2fx %12d %6.2fx %9.2f %6.2fx %8.2f\n", p, n,
                o / 1000, b / 1000, o / b, i, i / ib, t / 1000, t / o, r / 1024
            exit !(o <= b && i <= ib && t <= 1.1 * o && r <= 5 * 1024) }' || over=1
done
echo "(CPU: medians of $runs interleaved runs; instructions: one run each; budgets: CPU and"
echo " instructions 1.0x the baseline, traced 1.1x untraced, RSS 5 MB)"
((over == 0)) || { echo "over budget"; exit 1; }
