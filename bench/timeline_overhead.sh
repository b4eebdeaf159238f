#!/usr/bin/env bash
# The drawing timeline's cost on a whole run: circles headless at unlimited
# speed (its 25,353 drawing calls, 25,121 of them PutPixel), with the
# timeline on (RASTERLAB_HISTORY=32) against off, the two run interleaved.
# Budget: on within 1.3x of off, medians of the runs.
#
#   bench/timeline_overhead.sh [BUILD_DIR] [RUNS]     (default build, 30)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-30}

now_us() { echo $(($(date +%s%N) / 1000)); }
source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"

run_us() {
    local start
    start=$(now_us)
    printf '\n\n' | env "$@" RASTERLAB_DISPLAY=headless "$build/bin/circles" >/dev/null
    echo $(($(now_us) - start))
}

off=()
on=()
for _ in $(seq "$runs"); do
    off+=("$(run_us -u RASTERLAB_HISTORY -u RASTERLAB_SPEED -u RASTERLAB_RECORD)")
    on+=("$(run_us -u RASTERLAB_SPEED -u RASTERLAB_RECORD RASTERLAB_HISTORY=32)")
done
off_median=$(printf '%s\n' "${off[@]}" | median)
on_median=$(printf '%s\n' "${on[@]}" | median)
ratio=$(awk -v a="$on_median" -v b="$off_median" 'BEGIN { printf "%.2f", a / b }')
printf 'circles headless, timeline off: %7.2f ms (median of %d)\n' "$(awk -v b="$off_median" 'BEGIN { print b / 1000 }')" "$runs"
printf 'circles headless, timeline on:  %7.2f ms (%sx; budget 1.3x)\n' "$(awk -v a="$on_median" 'BEGIN { print a / 1000 }')" "$ratio"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.3) }' || { echo "over budget"; exit 1; }
