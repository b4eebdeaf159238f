# What the benchmark scripts share; sourced, not run. run_once needs $work
# (a scratch directory) and $measure (bench's run_usage) set first.

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# run_once NAME COMMAND...: one measured run, its CPU µs and peak RSS KiB
# appended to $work/NAME.cpu and $work/NAME.rss; a failed run ends the
# benchmark. The environment the run needs is given before the call, as for
# a command.
run_once() {
    local name=$1
    shift
    local cpu rss status
    read -r cpu rss status < <("$measure" "$@")
    if ((status != 0)); then
        echo "$name: exit status $status" >&2
        exit 1
    fi
    echo "$cpu" >>"$work/$name.cpu"
    echo "$rss" >>"$work/$name.rss"
}

# instructions [NAME=VALUE...] PROGRAM [ARG...]: the instructions one run
# of PROGRAM executes in that environment, as valgrind's callgrind counts
# them (the same from run to run, however busy the machine), with standard
# input from /dev/null and its output discarded; a failed run ends the
# benchmark.
instructions() {
    local settings=()
    while [[ $1 == *=* ]]; do
        settings+=("$1")
        shift
    done
    local out
    out=$(env "${settings[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
        </dev/null 2>&1 >/dev/null) || {
        echo "$1: failed under valgrind" >&2
        exit 1
    }
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out"
}
