#!/usr/bin/env bash
# The real window while a drawing plays, on one Xvfb of this script's own
# (software GL), each kind of run in turn:
#
#   - CPU: circles at 2,500 calls a second against a bare SDL2 program that
#     shows a growing 640x350 picture 25 times a second in a window of the
#     same size (bench/bare_presenter.cpp): the CPU of all of a process's
#     threads over the same stretch of time, from half a second after its
#     first frame;
#   - pacing: the same drawing played through the watched session into the
#     window (bench/window_pacing.cpp), which knows when each step was due,
#     when it was drawn and when the present that showed it returned;
#   - the session's own work for ten seconds of that playing, on a clock
#     that moves only when it waits, in instructions (callgrind: the same
#     from run to run).
#
# Budgets: circles' CPU within 1.3x of the bare program's (the median of the
# runs' ratios); no step shown later than 40 ms after it was drawn (the
# median of the runs' latest).
#
#   bench/window_playing.sh [BUILD_DIR] [RUNS] [SECONDS]   (default build, 9, 6)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
seconds=${3:-6}
shim=$build/bench/present_mark.so
work=$(mktemp -d)
xvfb_pid=
started=
cleanup() {
    if [[ -n $started ]]; then
        kill -KILL "$started" 2>/dev/null || true
    fi
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A desktop on which circles opens its usual window, 1280x960.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 500); do [[ -s $work/display ]] && break; sleep 0.01; done
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER RASTERLAB_RECORD RASTERLAB_SCALE RASTERLAB_ASPECT

mkfifo "$work/never"
exec {never}<>"$work/never"
nap() { read -r -t "$1" -u "$never" || true; }

# CPU (ns) used so far by the live threads of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
# The wall clock in ns, as the presents are stamped.
clock_ns() { echo $((${EPOCHREALTIME/./} * 1000)); }

# Starts the command with the marks preloaded and waits for its first
# frame ($started is the process); then counts its CPU over $seconds from
# half a second on ($stretch_cpu), the stretch from $from to $to.
run_stretch() {
    rm -f "$work/presented" "$work/presents"
    LD_PRELOAD=$shim RASTERLAB_BENCH_PRESENTED=$work/presented \
        RASTERLAB_BENCH_PRESENTS=$work/presents "$@" </dev/null >/dev/null 2>&1 &
    started=$!
    while [[ ! -e $work/presented ]]; do
        kill -0 "$started" 2>/dev/null || { echo "$1 ended before presenting" >&2; exit 1; }
        nap 0.005
    done
    nap 0.5
    local before after
    from=$(clock_ns)
    before=$(cpu_ns "$started")
    nap "$seconds"
    after=$(cpu_ns "$started")
    to=$(clock_ns)
    stretch_cpu=$((after - before))
}

end_started() {
    kill -KILL "$started" 2>/dev/null || true
    wait "$started" 2>/dev/null || true
    started=
}

source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"

for _ in $(seq "$runs"); do
    RASTERLAB_DISPLAY=window RASTERLAB_SPEED=2500 run_stretch "$build/bin/circles"
    circles_cpu=$stretch_cpu
    window=$(xwininfo -name circles | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    # The presents a second in the stretch.
    awk -v from="$from" -v to="$to" '$1 >= from && $1 <= to { n++ }
        END { printf "%.1f\n", n / ((to - from) / 1e9) }' "$work/presents" >>"$work/presents_a_second"
    end_started
    # shellcheck disable=SC2086 # the width and the height
    run_stretch "$build/bin/bare_presenter" $window $((seconds + 2))
    bare_cpu=$stretch_cpu
    end_started
    echo "$circles_cpu $bare_cpu" >>"$work/cpu"
    awk -v c="$circles_cpu" -v b="$bare_cpu" 'BEGIN { printf "%.4f\n", c / b }' >>"$work/ratio"
    "$build/bin/window_pacing" "$seconds" >"$work/pacing" || { echo "window_pacing failed" >&2; exit 1; }
    # The latest of each: drawn to shown, due to shown, and a frame's show.
    awk '/after their drawing/ { d = $(NF-1) } /after their time/ { t = $(NF-1) }
        /a frame shown in/ { f = $(NF-1) } END { print d, t, f }' "$work/pacing" >>"$work/latest"
done
instructions=$(instructions "$build/bin/window_pacing" --fake-clock 10)

awk -v runs="$runs" -v seconds="$seconds" -v window="$window" \
    -v circles="$(cut -d' ' -f1 "$work/cpu" | median)" -v bare="$(cut -d' ' -f2 "$work/cpu" | median)" \
    -v ratio="$(median <"$work/ratio")" -v rate="$(median <"$work/presents_a_second")" \
    -v drawn="$(cut -d' ' -f1 "$work/latest" | median)" -v due="$(cut -d' ' -f2 "$work/latest" | median)" \
    -v show="$(cut -d' ' -f3 "$work/latest" | median)" \
    -v worst="$(cut -d' ' -f1 "$work/latest" | sort -n | tail -n1)" \
    -v instructions="$instructions" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
    printf "window %s, %d runs of %d s each, medians; load average %s\n", window, runs, seconds, load
    printf "  CPU of all threads, bare SDL2 presenter at 25 frames/s: %7.1f ms\n", bare / 1e6
    printf "  CPU of all threads, circles at 2500 calls/s:            %7.1f ms (%.2fx; budget 1.3x), %.1f presents/s\n",
        circles / 1e6, ratio, rate
    printf "  latest step shown after it was drawn:                   %7.1f ms (worst run %.1f; budget 40)\n",
        drawn, worst
    printf "  latest step shown after its time in the pace:           %7.1f ms\n", due
    printf "  longest a frame took to show:                           %7.1f ms\n", show
    printf "  the session'"'"'s own work for 10 s of playing:            %7.1f M instructions\n", instructions / 1e6
    exit !(ratio <= 1.3 && drawn <= 40) }' || { echo "over budget"; exit 1; }
