#!/usr/bin/env bash
# tests/soak.sh [BUILD_DIR]: runs every program many times with random input
# and checks each run: it ends in time (no hang), its exit code is one of the
# documented ones (no crash), it leaves no temporary file behind, every PNG
# it wrote is whole, and a sample of the runs is free of leaks and memory
# errors under valgrind.
#
#   headless: RUNS runs of each program (default 1000) with random standard
#             input, from a pipe or, one run in four, from a terminal (whose
#             settings must be the same after the run as before)
#   window:   WINDOW_RUNS runs of each program (default 100) in a window on
#             a fresh Xvfb of its own, fed random keys and resizes by xdotool;
#             one run in ten then loses its display (the server killed, or
#             the window's client), the others are resumed if the keys paused
#             them and get Enter until they end
#
# Settings (environment): SOAK_RUNS, SOAK_WINDOW_RUNS, SOAK_JOBS (parallel
# runs, default half the cores), SOAK_LEAK_EVERY (every Nth run under
# valgrind, default 50; 0 for none), SOAK_PROGRAMS (default every program of programs.txt),
# SOAK_TIMEOUT (seconds a run may take, default 30; valgrind runs get 10x).
# Failed runs keep their input, output and a reason in the directory named
# at the end. CI does not run this: it takes a while.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${SOAK_RUNS:-1000}
window_runs=${SOAK_WINDOW_RUNS:-100}
jobs=${SOAK_JOBS:-$((($(nproc) + 1) / 2))}
leak_every=${SOAK_LEAK_EVERY:-50}
programs=${SOAK_PROGRAMS:-$(awk '/^[a-z]/ { print $1 }' "$(dirname "$0")/../programs.txt")}
timeout_s=${SOAK_TIMEOUT:-30}

for program in $programs; do
    [[ -x $build/bin/$program ]] || { echo "soak: no $build/bin/$program: build first" >&2; exit 2; }
done
if ((window_runs > 0)); then
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null || { echo "soak: $tool is not installed" >&2; exit 2; }
    done
fi
if ((runs > 0)); then
    command -v python3 >/dev/null || { echo "soak: python3 is not installed (the terminal runs)" >&2; exit 2; }
fi
if ((leak_every > 0)); then
    command -v valgrind >/dev/null || { echo "soak: valgrind is not installed" >&2; exit 2; }
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/rasterlab-soak.XXXXXX")
mkdir -p "$root/failed"
# The project's own source files, as valgrind names them in a stack frame.
git -C "$(dirname "$0")/.." ls-files -- '*.cpp' '*.hpp' | sed 's|.*/||; s|^|(|; s|$|:|' |
    sort -u >"$root/own-frames"
soak_pty=$(cd "$(dirname "$0")" && pwd)/soak_pty.py
export build root leak_every timeout_s soak_pty

# The README's exit codes: normal end, no graphics mode, display lost,
# Ctrl-Break, and the console's run-time errors.
documented_exit_code() {
    case $1 in
        0 | 1 | 254 | 255 | 100 | 101 | 103 | 104 | 105) return 0 ;;
        *) return 1 ;;
    esac
}

# Random standard input: raw bytes, lines of text with escape sequences,
# nothing at all, or a flood.
random_input() {
    local file=$1
    case $((RANDOM % 5)) in
        0) head -c $((RANDOM % 4096)) /dev/urandom >"$file" ;;
        1) : >"$file" ;;
        2) head -c $((65536 + RANDOM * 8)) /dev/urandom >"$file" ;;
        *)
            local pieces=(
                $'\n' $'\r' $'\r\n' $'\b' $'\x7f' $'\e' $'\e[A' $'\e[15~' $'\eO' $'\e[1;5'
                'abc' 'Метод' ' ' '12345' $'\xd0' $'\xff\xfe' $'\x03' $'\x1a' $'\t' '%s%n'
            )
            local i
            for ((i = RANDOM % 60; i > 0; i--)); do
                printf '%s' "${pieces[RANDOM % ${#pieces[@]}]}"
            done >"$file"
            ;;
    esac
}

# A whole PNG starts with the signature and ends with the IEND chunk.
whole_png() {
    [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] &&
        [[ $(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 49454e44ae426082 ]]
}

# What a finished run left: only the expected PNGs, each whole; no other
# file in its working, snapshot or temporary directory.
check_leftovers() {
    local dir=$1 program=$2 file
    while IFS= read -r -d '' file; do
        case ${file#"$dir"/} in
            shots/"$program"-[0-9]*.png | cwd/"$program"-screenshot-[0-9]*.png)
                whole_png "$file" || { echo "torn PNG ${file#"$dir"/}"; return; } ;;
            *) echo "leftover file ${file#"$dir"/}"; return ;;
        esac
    done < <(find "$dir/shots" "$dir/cwd" "$dir/tmp" -mindepth 1 -print0)
}

# Valgrind's reports on a window's run whose innermost frame is the
# project's own code (past the allocator and the standard library's
# headers): the X, GL, D-Bus and SDL libraries under a window keep memory for
# the life of the process and trip memcheck in ways that are not the
# program's.
own_valgrind_reports() {
    awk -v frames="$root/own-frames" '
        BEGIN { while ((getline f < frames) > 0) own[++n] = f }
        function flush() {
            if (record ~ /definitely lost|indirectly lost|Invalid|uninitialised|Mismatched/ && ours)
                print record
            record = ""; decided = 0; ours = 0
        }
        { line = $0; sub(/^==[0-9]+== ?/, "", line) }
        line == "" { flush(); next }
        { record = record line "\n" }
        !decided && line ~ /^ *(at|by) 0x/ {
            if (line ~ /vgpreload|libstdc\+\+|\([a-z_]+\.h:[0-9]+\)|\([a-z_]+:[0-9]+\)/) next
            decided = 1
            for (i = 1; i <= n; i++) if (index(line, own[i])) ours = 1
        }
        END { flush() }' "$1"
}

# Classifies a finished run; prints nothing when it passed. A window's run
# under valgrind that exits 99 (valgrind's code for "reports") passes when
# no report is the project's: the table then lists it under 99.
verdict() {
    local rc=$1 dir=$2 program=$3 kind=$4
    if ((rc == 99)) && [[ $kind == window ]]; then
        if [[ -n $(own_valgrind_reports "$dir/stderr" | tee "$dir/own-reports") ]]; then
            echo "valgrind: memory error or leak in the project's code"
            return
        fi
        rc=0
    fi
    if ((rc == 124 || rc == 137)); then
        echo "hang: still running after its time"
    elif ((rc == 99)); then
        echo "valgrind: memory error or leak"
    elif ! documented_exit_code "$rc"; then
        echo "exit code $rc"
    elif grep -q -E 'AddressSanitizer|LeakSanitizer|runtime error:' "$dir/stderr"; then
        echo "sanitizer report"
    else
        check_leftovers "$dir" "$program"
    fi
}

# One line per run: kind program index exit-code milliseconds reason...
report() {
    local kind=$1 program=$2 index=$3 rc=$4 started=$5 reason=$6 dir=$7
    local ms=$((($(date +%s%N) - started) / 1000000))
    echo "$kind $program $index $rc $ms ${reason:-ok}"
    if [[ -n $reason ]]; then
        echo "$reason" >"$dir/reason"
        mv "$dir" "$root/failed/$kind-$program-$index"
    else
        rm -rf "$dir"
    fi
}

# The command line of a run: under valgrind for every leak_every-th one;
# and the time it may take, in $limit.
run_command() {
    local program=$1 index=$2
    limit=$timeout_s
    command=()
    if ((leak_every > 0 && index % leak_every == 0)); then
        limit=$((timeout_s * 10))
        command=(valgrind --quiet --error-exitcode=99 --leak-check=full
            --errors-for-leak-kinds=definite,indirect)
    fi
    command+=("$build/bin/$program")
}

fresh_run_dir() {
    local dir
    dir=$(mktemp -d "$root/run.XXXXXX")
    mkdir "$dir/cwd" "$dir/shots" "$dir/tmp"
    echo "$dir"
}

# Environment every run shares: temporary files and output of its own, and
# sometimes snapshots and trace.
run_env() {
    local dir=$1
    environment=(env -u RASTERLAB_TRACE -u RASTERLAB_SNAPSHOTS TMPDIR="$dir/tmp" LC_ALL=C.UTF-8)
    if ((RANDOM % 2)); then
        environment+=(RASTERLAB_SNAPSHOTS="$dir/shots")
    fi
    if ((RANDOM % 4 == 0)); then
        environment+=(RASTERLAB_TRACE="$dir/trace.txt")
    fi
}

headless_run() {
    local program=$1 index=$2 dir rc=0 started reason
    started=$(date +%s%N)
    dir=$(fresh_run_dir)
    random_input "$dir/input"
    run_command "$program" "$index"
    run_env "$dir"
    environment+=(RASTERLAB_DISPLAY=headless)
    if ((index % 4 == 1)); then
        # A terminal: the pty's settings before and after the run must match.
        # The keys are typed once the terminal is set up. Bytes that make the
        # line discipline interrupt or quit whatever runs in it, or stop its
        # output, are the user's doing, not the program's: left out (the
        # piped runs send Ctrl+C). Ctrl+Z stays: nothing here can be stopped
        # (no shell has job control), so it only takes the terminal back and
        # gives it again. The time limit is kept from outside. The terminal
        # is soak_pty.py's, not script(1)'s: script can wait forever to type
        # the rest of a flood once a Ctrl+Z in it made the terminal discard
        # what the program had not read yet.
        tr -d '\003\034\023' <"$dir/input" >"$dir/input.tty"
        printf '\r\r\r\r' >>"$dir/input.tty"
        (cd "$dir/cwd" &&
            { while [[ ! -e ../ready ]]; do sleep 0.01; done; cat ../input.tty; } |
            TERMINAL_RUN="${environment[*]@Q} ${command[*]@Q}" \
                timeout -k 2 "$limit" "$soak_pty" \
                'stty -g >../stty-before; touch ../ready; eval "$TERMINAL_RUN"; echo $? >../rc
                 stty -g >../stty-after' >"$dir/stdout" 2>"$dir/stderr") || true
        rc=$(cat "$dir/rc" 2>/dev/null || echo 124)
        reason=$(verdict "$rc" "$dir" "$program" headless)
        if [[ -z $reason ]] && ! cmp -s "$dir/stty-before" "$dir/stty-after"; then
            reason="terminal settings not restored"
        fi
        rm -f "$dir/stty-before" "$dir/stty-after" "$dir/rc" "$dir/ready"
    else
        (cd "$dir/cwd" && timeout -k 2 "$limit" "${environment[@]}" "${command[@]}" <"$dir/input" >"$dir/stdout" \
            2>"$dir/stderr") || rc=$?
        reason=$(verdict "$rc" "$dir" "$program" headless)
    fi
    rm -f "$dir/trace.txt"
    report headless "$program" "$index" "$rc" "$started" "$reason" "$dir"
}

# A random key or resize for the window, as xdotool arguments.
random_event() {
    local window=$1
    local keys=(Return Return Return BackSpace Escape space a z 0 9 Cyrillic_ef Cyrillic_YA
        F11 F12 Print alt+Return shift+a Left Right Up Home End F5 Delete Tab F1 ctrl+a super)
    case $((RANDOM % 10)) in
        0 | 1) echo windowsize "$window" $((1 + RANDOM % 1600)) $((1 + RANDOM % 1200)) ;;
        2) echo windowsize "$window" $((1 + RANDOM % 8)) $((1 + RANDOM % 8)) ;;
        *)
            # Ctrl+C rarely: it ends the run at once.
            if ((RANDOM % 40 == 0)); then
                echo key --window "$window" ctrl+c
            else
                echo key --window "$window" "${keys[RANDOM % ${#keys[@]}]}"
            fi
            ;;
    esac
}

# The program's window now: SDL may put a new window in place of its first
# one while it sets up its renderer (under valgrind, slowly enough for the
# first search to find the old one), and keys sent to a gone window are lost.
current_window() {
    local program=$1 window=$2 found
    found=$(xdotool search --name "^$program\$" 2>/dev/null | tail -n1) || true
    echo "${found:-$window}"
}

# The stacks of a program that hangs, for its failure directory.
dump_stacks() {
    local pid=$1 file=$2
    command -v gdb >/dev/null || return 0
    timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt' >"$file" 2>&1 || true
}

window_run() {
    local program=$1 index=$2 dir rc=0 started reason xvfb pid window event deadline
    started=$(date +%s%N)
    dir=$(fresh_run_dir)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 1000); do [[ -s $dir/display ]] && break; sleep 0.01; done
    local display=":$(head -n1 "$dir/display")"
    rm -f "$dir/display"
    run_command "$program" "$index"
    run_env "$dir"
    environment+=(RASTERLAB_DISPLAY=window DISPLAY="$display")
    if [[ ${command[0]} == valgrind ]]; then
        # Mesa's software GL starts a rasterizer thread a core, and under
        # valgrind, which runs one thread at a time, they crawl.
        environment+=(LP_NUM_THREADS=0)
    fi
    # The run's own deadline comes first, so that a hung program's stacks
    # can be taken; timeout is the safety net.
    deadline=$(($(date +%s) + limit))
    (cd "$dir/cwd" && exec timeout -k 2 $((limit + 30)) "${environment[@]}" "${command[@]}" \
        </dev/null >"$dir/stdout" 2>"$dir/stderr") &
    pid=$!
    export DISPLAY=$display
    window=$(timeout $((limit / 2)) xdotool search --sync --name "^$program\$" 2>/dev/null |
        head -n1) || true
    if [[ -n $window ]]; then
        # Left, Home and Right pause the drawing and F5 toggles the pause: a
        # paused program waits for its user, so the run is resumed before
        # the Enters that end it. (The window reads its events only once
        # the graphics mode is watched, so none of these is lost.)
        local paused=0
        for ((i = 5 + RANDOM % 40; i > 0; i--)); do
            kill -0 "$pid" 2>/dev/null || break
            window=$(current_window "$program" "$window")
            event=$(random_event "$window")
            echo "$event" >>"$dir/events"
            case $event in
                *" Left" | *" Home" | *" Right") paused=1 ;;
                *" F5") paused=$((1 - paused)) ;;
            esac
            # shellcheck disable=SC2086
            xdotool $event >/dev/null 2>&1 || true
            sleep "0.0$((RANDOM % 10))"
        done
        window=$(current_window "$program" "$window")
        if ((paused)); then
            echo "key --window $window F5 (resume)" >>"$dir/events"
            xdotool key --window "$window" F5 >/dev/null 2>&1 || true
        fi
        case $((index % 20)) in
            7) kill -KILL "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null ;;
            17) xdotool windowkill "$window" >/dev/null 2>&1 || true ;;
        esac
        # Then Enter until it ends.
        while kill -0 "$pid" 2>/dev/null && (($(date +%s) < deadline)); do
            window=$(current_window "$program" "$window")
            xdotool key --window "$window" Return >/dev/null 2>&1 || true
            sleep 0.2
        done
    fi
    if kill -0 "$pid" 2>/dev/null && (($(date +%s) >= deadline)); then
        local hung
        hung=$(pgrep -P "$pid" | head -n1) || true
        [[ -n $hung ]] && dump_stacks "$hung" "$dir/stacks"
        kill -KILL "${hung:-$pid}" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || rc=$?
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -f "$dir/trace.txt"
    if [[ -z $window ]] && ((rc == 0)); then
        reason="no window appeared"
    else
        reason=$(verdict "$rc" "$dir" "$program" window)
    fi
    [[ -n $reason ]] || rm -f "$dir/events"
    report window "$program" "$index" "$rc" "$started" "$reason" "$dir"
}

export -f documented_exit_code random_input whole_png check_leftovers own_valgrind_reports verdict report \
    run_command fresh_run_dir run_env headless_run random_event current_window dump_stacks window_run

{
    for program in $programs; do
        for ((i = 1; i <= runs; i++)); do echo "headless_run $program $i"; done
        for ((i = 1; i <= window_runs; i++)); do echo "window_run $program $i"; done
    done
} | shuf | xargs -P "$jobs" -L 1 bash -c '"$@"' _ >"$root/results"

# Figures per kind and program: runs, failures, time per run (median and
# max), exit codes with their counts; then each kind of failure.
summary() {
    local key
    printf '%-9s %-11s %5s %6s %8s %8s  %s\n' kind program runs failed 'med ms' 'max ms' \
        'exit codes (count)'
    for key in $(cut -d' ' -f1,2 "$1" | sort -u | tr ' ' ':'); do
        awk -v kind="${key%%:*}" -v program="${key#*:}" '
            $1 == kind && $2 == program {
                n++; ms[n] = $5; codes[$4]++; if ($6 != "ok") bad++
            }
            END {
                for (i = 2; i <= n; i++) {  # insertion sort: mawk has no asort
                    v = ms[i]; for (j = i - 1; j > 0 && ms[j] > v; j--) ms[j + 1] = ms[j]
                    ms[j + 1] = v
                }
                list = ""
                for (c in codes) list = list c "(" codes[c] ") "
                printf "%-9s %-11s %5d %6d %8d %8d  %s\n", kind, program, n, bad, \
                    ms[int((n + 1) / 2)], ms[n], list
            }' "$1"
    done
    awk '$6 != "ok" { $1 = $2 = $3 = $4 = $5 = ""; print "failure:" $0 }' "$1" | sort | uniq -c
}
summary "$root/results"

leaked=$(find "$root" -maxdepth 1 -name 'run.*' | wc -l)
failed=$(find "$root/failed" -mindepth 1 -maxdepth 1 | wc -l)
checked=$(awk -v e="$leak_every" 'e > 0 && $3 % e == 0' "$root/results" | wc -l)
echo "valgrind-checked runs: $checked"
if ((failed > 0 || leaked > 0)); then
    echo "soak: $failed failed runs (kept in $root/failed)" >&2
    exit 1
fi
rm -rf "$root"
echo "soak: all runs passed"
