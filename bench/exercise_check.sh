#!/usr/bin/env bash
# What a check costs beyond compiling and linking the student's file: for
# each routine, `exercise check` of the program's own routine (its source
# file stands in for a student's) against the same compile and link alone,
# as the kit says them (kit.txt), the two run interleaved. Budget: the
# check's median at most 0.5 s above the build's, for the program's cases.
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

# build PROGRAM SOURCE: the student's file compiled and the runner linked,
# the program's object of that routine left out.
build() {
    local program=$1 source=$2 stem objects=()
    stem=$(basename "$source" .cpp)
    "$compiler" "${compile_options[@]}" "${includes[@]}" -c "$source" -o "$work/student.o"
    for object in "$(in_kit "$(items objects | sed -n "s/^$program //p")")"/*.o; do
        [[ $(basename "$object") == "$stem.cpp.o" ]] || objects+=("$object")
    done
    "$compiler" "$work/student.o" "${objects[@]}" -Wl,--whole-archive \
        "$(in_kit "$(items exercise | sed -n "s/^$program //p")")" -Wl,--no-whole-archive \
        -Wl,--start-group "${archives[@]}" -Wl,--end-group "${libraries[@]}" "${link_options[@]}" \
        -o "$work/runner"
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
    : >"$work/check" && : >"$work/build"
    for _ in $(seq "$runs"); do
        elapsed_us "$exercise" check "$program" "$name" "$source" >>"$work/check"
        elapsed_us build "$program" "$source" >>"$work/build"
    done
    check=$(median <"$work/check")
    built=$(median <"$work/build")
    beyond=$((check - built))
    printf '%-16s check %6.0f ms, compile and link %6.0f ms: %4.0f ms beyond (budget 500 ms)\n' \
        "$name" "$(awk -v v="$check" 'BEGIN { print v / 1000 }')" \
        "$(awk -v v="$built" 'BEGIN { print v / 1000 }')" "$(awk -v v="$beyond" 'BEGIN { print v / 1000 }')"
    ((beyond <= 500000)) || over=1
done
if ((over)); then
    echo "over budget"
    exit 1
fi
