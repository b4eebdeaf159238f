#!/usr/bin/env bash
# The real window under Xvfb: time from start to the first frame of `pie`
# against a bare SDL2 program that shows one frame, and the CPU `pie` uses
# over 2 s of waiting for Enter. Budget: first frame within 3x of the bare
# program, under 1% CPU while waiting.
#
#   bench/window_startup.sh [BUILD_DIR] [RUNS]     (default build, 10)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A free display: Xvfb picks it and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 500); do [[ -s $work/display ]] && break; sleep 0.01; done
export DISPLAY=":$(head -n1 "$work/display")"

now_us() { echo $(($(date +%s%N) / 1000)); }

# Starts the command; $elapsed is the microseconds until the marker file
# exists, $started the process.
time_to() {
    local marker=$1
    shift
    rm -f "$marker"
    local start
    start=$(now_us)
    "$@" >/dev/null 2>&1 &
    started=$!
    while [[ ! -e $marker ]]; do sleep 0.001; done
    elapsed=$(($(now_us) - start))
}

# CPU time (ns) the process has used: schedstat counts it exactly.
cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

pie_runs=()
bare_runs=()
cpu_percent=()
for _ in $(seq "$runs"); do
    time_to "$work/presented" "$build/bin/minimal_sdl_window" "$work/presented"
    bare_runs+=("$elapsed")
    wait "$started"

    # pie's first frame: its first wait, which snapshots and then presents.
    mkdir -p "$work/snapshots"
    rm -f "$work"/snapshots/*
    RASTERLAB_DISPLAY=window RASTERLAB_SNAPSHOTS=$work/snapshots \
        time_to "$work/snapshots/pie-1.png" "$build/bin/pie"
    pie_runs+=("$elapsed")
    pid=$started
    sleep 0.2
    before=$(cpu_ns "$pid")
    sleep 2
    after=$(cpu_ns "$pid")
    cpu_percent+=("$(awk -v d=$((after - before)) 'BEGIN { printf "%.3f", d / 2e9 * 100 }')")
    xdotool key --window "$(xdotool search --name '^pie$' | head -n1)" Return
    wait "$pid"
done

bare=$(printf '%s\n' "${bare_runs[@]}" | median)
pie=$(printf '%s\n' "${pie_runs[@]}" | median)
cpu=$(printf '%s\n' "${cpu_percent[@]}" | median)
ratio=$(awk -v p="$pie" -v b="$bare" 'BEGIN { printf "%.2f", p / b }')
printf 'first frame, bare SDL2 program: %6.1f ms (median of %d)\n' "$(awk -v b="$bare" 'BEGIN { print b / 1000 }')" "$runs"
printf 'first frame, pie in the window: %6.1f ms (%sx the bare program; budget 3x)\n' "$(awk -v p="$pie" 'BEGIN { print p / 1000 }')" "$ratio"
printf 'CPU while waiting 2 s:          %6s %%  (budget 1%%)\n' "$cpu"
awk -v r="$ratio" -v c="$cpu" 'BEGIN { exit !(r <= 3 && c < 1) }' || { echo "over budget"; exit 1; }
