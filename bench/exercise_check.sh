#!/usr/bin/env bash
# What a check costs beyond compiling and linking the student's file: for
# each routine, `exercise check` of the program's own routine (its source
# file stands in for a student's) against the same compile and link alone,
# as the kit says them (kit.txt), the two run interleaved. Budget: the
# median of what each check takes beyond the build run beside it at most
# 0.5 s, for the program's cases.
#
#   bench/exercise_check.sh [BUILD_DIR] [RUNS]     (default build, 10)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-10}
source "$root/bench/measure.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

exercise=$build/libexec/rasterlab/exercise
kit=$build/lib/rasterlab/exercise
# kit.txt's items, relative paths made the kit's.
items() { sed -n "s/^$1 //p" "$kit/kit.txt"; }
in_kit() { case $1 in /* | -*) echo "$1" ;; *) echo "$kit/$1" ;; esac; }
compiler=$(items compiler)
mapfile -t compile_options < <(items compile-option)
mapfile -t link_options < <(items link-option)
mapfile -t libraries < <(items library)
includes=()
while read -r dir; do includes+=("-I$(in_kit "$dir")"); done < <(items include)
archives=()
while read -r archive; do archives+=("$(in_kit "$archive")"); done < <(items archive)

# build SOURCE: the student's file compiled and the runner linked, the
# program's object of that routine left out ($objects and $exercise_archive
# set for the program beforehand, so that only the compiler is timed).
build() {
    local stem others=()
    stem=$(basename "$1" .cpp)
    "$compiler" "${compile_options[@]}" "${includes[@]}" -c "$1" -o "$work/student.o"
    for object in "${objects[@]}"; do
        [[ $(basename "$object") == "$stem.cpp.o" ]] || others+=("$object")
    done
    "$compiler" "$work/student.o" "${others[@]}" -Wl,--whole-archive "$exercise_archive" \
        -Wl,--no-whole-archive -Wl,--start-group "${archives[@]}" -Wl,--end-group \
        "${libraries[@]}" "${link_options[@]}" -o "$work/runner"
}

now_us() { echo $(($(date +%s%N) / 1000)); }
elapsed_us() {
    local start
    start=$(now_us)
    "$@" >/dev/null 2>&1 || [[ $? == 1 && $1 == "$exercise" ]] || { echo "failed: $*" >&2; exit 1; }
    echo $(($(now_us) - start))
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
over=0
for routine in lines:StepLine:step_line lines:DdaLine:dda_line lines:BresenhamLine:bresenham_line \
    circles:ParamCircle:param_circle circles:BresenhamCircle:bresenham_circle; do
    IFS=: read -r program name stem <<<"$routine"
    source=$root/$program/$stem.cpp
    objects=("$(in_kit "$(items objects | sed -n "s/^$program //p")")"/*.o)
    exercise_archive=$(in_kit "$(items exercise | sed -n "s/^$program //p")")
    : >"$work/check" && : >"$work/build" && : >"$work/beyond"
    for _ in $(seq "$runs"); do
        one_check=$(elapsed_us "$exercise" check "$program" "$name" "$source")
        one_build=$(elapsed_us build "$source")
        echo "$one_check" >>"$work/check"
        echo "$one_build" >>"$work/build"
        # Each pair run back to back: the machine's load is much the same.
        echo $((one_check - one_build)) >>"$work/beyond"
    done
    check=$(median <"$work/check")
    built=$(median <"$work/build")
    beyond=$(median <"$work/beyond")
    printf '%-16s check %6.0f ms, compile and link %6.0f ms (medians); beyond: %4.0f ms (median; budget 500 ms)\n' \
        "$name" "$(awk -v v="$check" 'BEGIN { print v / 1000 }')" \
        "$(awk -v v="$built" 'BEGIN { print v / 1000 }')" "$(awk -v v="$beyond" 'BEGIN { print v / 1000 }')"
    ((beyond <= 500000)) || over=1
done
if ((over)); then
    echo "over budget"
    exit 1
fi
