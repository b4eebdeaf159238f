#!/usr/bin/env bash
# The real window: how long `pie` takes from its start to its first frame
# on the screen, against a bare SDL2 program that shows one frame, and the
# CPU `pie` uses while it waits for Enter. Both programs are marked at the
# moment the frame is presented (bench/present_mark.c, preloaded); CPU is
# counted over all of a process's threads.
#
# Runs on the caller's display ($DISPLAY) when there is one, otherwise on an
# Xvfb of its own.
#
# Budgets: first frame within 1.3x of the bare program; no CPU while waiting.
#
#   bench/window_startup.sh [BUILD_DIR] [RUNS]     (default build, 15)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
shim=$build/bench/present_mark.so
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -z ${DISPLAY:-} ]]; then
    # A free display: Xvfb picks it and writes its number once it is ready.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 500); do [[ -s $work/display ]] && break; sleep 0.01; done
    export DISPLAY=":$(head -n1 "$work/display")"
fi
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# Short naps without starting a process: a read that times out on a pipe
# nobody writes to.
mkfifo "$work/never"
exec {never}<>"$work/never"
nap() { read -r -t "$1" -u "$never" || true; }

# Starts the command with the mark preloaded and waits for its first frame:
# $started is the process, $elapsed_us the time from start to present and
# $cpu_us the CPU it had used by then.
until_presented() {
    local mark=$work/presented
    rm -f "$mark"
    local start
    start=$(date +%s%N)
    LD_PRELOAD=$shim RASTERLAB_BENCH_PRESENTED=$mark "$@" >/dev/null 2>&1 &
    started=$!
    while [[ ! -e $mark ]]; do
        kill -0 "$started" 2>/dev/null || { echo "$1 ended before presenting" >&2; exit 1; }
        nap 0.001
    done
    local presented
    read -r presented cpu_us <"$mark"
    elapsed_us=$(((presented - start) / 1000))
}

# CPU (ns) used so far by the live threads of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { print sum + 0 }'; }

source "$(dirname "${BASH_SOURCE[0]}")/measure.sh"

for _ in $(seq "$runs"); do
    until_presented "$build/bin/minimal_sdl_window"
    echo "$elapsed_us" >>"$work/bare.ms"
    echo "$cpu_us" >>"$work/bare.cpu"
    wait "$started" || { echo "minimal_sdl_window failed" >&2; exit 1; }

    RASTERLAB_DISPLAY=window until_presented "$build/bin/pie"
    echo "$elapsed_us" >>"$work/pie.ms"
    echo "$cpu_us" >>"$work/pie.cpu"
    pid=$started
    nap 0.2
    before=$(cpu_ns "$pid")
    nap 2
    after=$(cpu_ns "$pid")
    echo $((after - before)) >>"$work/pie.wait"
    # Enter ends pie and its window, so xdotool may find no window left for
    # the key-up and report BadWindow: pie's exit is what counts.
    xdotool key --window "$(xdotool search --name '^pie$' | head -n1)" Return 2>/dev/null || true
    for _ in $(seq 500); do kill -0 "$pid" 2>/dev/null || break; nap 0.01; done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        echo "pie did not end on Enter" >&2
        exit 1
    fi
    wait "$pid" || { echo "pie failed" >&2; exit 1; }
done

awk -v runs="$runs" -v bare="$(median <"$work/bare.ms")" -v pie="$(median <"$work/pie.ms")" \
    -v bare_cpu="$(median <"$work/bare.cpu")" -v pie_cpu="$(median <"$work/pie.cpu")" \
    -v wait_ns="$(median <"$work/pie.wait")" 'BEGIN {
    printf "first frame presented, bare SDL2 program: %7.1f ms, CPU %6.1f ms (medians of %d)\n",
        bare / 1000, bare_cpu / 1000, runs
    printf "first frame presented, pie in the window: %7.1f ms, CPU %6.1f ms (%.2fx, %.2fx; budget 1.3x)\n",
        pie / 1000, pie_cpu / 1000, pie / bare, pie_cpu / bare_cpu
    printf "CPU while waiting 2 s, all threads:       %7.3f ms (budget 0)\n", wait_ns / 1e6
    exit !(pie <= 1.3 * bare && wait_ns == 0) }' || { echo "over budget"; exit 1; }
