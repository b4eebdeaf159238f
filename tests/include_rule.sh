#!/bin/sh
# The include rule refuses each kind of forbidden include. Each is planted
# in turn in a copy of the source tree, and `cmake --build` of the target it
# is in must fail with the file, the line and the rule, before anything
# compiles; the copy's own tree passes.
#
#   include_rule.sh SOURCE_DIR GENERATOR WINDOW(ON|OFF)
set -eu
source=$1 generator=$2 window=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
tar -C "$source" --exclude='./build*' --exclude=./.git --exclude=./.cache --exclude=node_modules \
    -cf - . | tar -C "$work/src" -xf -
cmake -S "$work/src" -B "$work/build" -G "$generator" -DRASTERLAB_WINDOW="$window" \
    -DRASTERLAB_BENCH=OFF -DRASTERLAB_VALGRIND=OFF >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; exit 1; }

failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

# build TARGET: the build's output on one line, for messages CMake wraps.
build() {
    cmake --build "$work/build" --target "$1" >"$work/build.log" 2>&1
}
one_line() {
    tr '\n' ' ' <"$work/build.log" | tr -s ' '
}

build include_rule || { cat "$work/build.log"; fail "the tree as it is does not pass"; }

# refused FILE TARGET EXPECTED: building TARGET fails with EXPECTED.
refused() {
    if build "$2"; then
        fail "$1: building $2 let it through"
    elif ! one_line | grep -q -F -- "$3"; then
        fail "$1: building $2 failed without \"$3\": $(one_line)"
    fi
}

# plant FILE LINE TARGET EXPECTED: LINE appended to FILE is refused with
# FILE:N: error: EXPECTED, then FILE is as it was.
plant() {
    file=$work/src/$1
    cp "$file" "$work/saved"
    line=$(($(wc -l <"$file") + 1))
    printf '%s\n' "$2" >>"$file"
    refused "$1" "$3" "$file:$line: error: $4"
    cp "$work/saved" "$file"
}

while IFS='|' read -r file line target expected; do
    plant "$file" "$line" "$target" "$expected"
done <<'CASES'
screen/src/raster/raster_line.cpp|#include "timeline.hpp"|screen_raster|raster may not include "timeline.hpp": it is a header of record, and raster uses only formats, base, vocabulary, settings and seam
screen/src/raster/raster_line.cpp|#include "../record/timeline.hpp"|screen_raster|raster may not include "../record/timeline.hpp", by a relative path: it is a header of record
screen/src/presentation/pace.cpp|#include <SDL2/SDL.h>|screen_presentation|presentation may not include <SDL2/SDL.h>: it is a header of SDL2::SDL2, which presentation does not link
screen/src/record/trace.cpp|#include <X11/Xlib.h>|screen_record|record may not include <X11/Xlib.h>: it is a header of X11::X11, which record does not link
screen/src/console/console.cpp|#include "graphics_state.hpp"|screen_contracts|console may not include "graphics_state.hpp": console and graphics share the contracts room, and console sees of graphics only its port graphics_port.hpp
screen/include/screen/graphics.hpp|#include "../../src/raster/raster.hpp"|lines|screen may not include "../../src/raster/raster.hpp", by a relative path: it is a header of raster
lines/main.cpp|#include "../screen/src/graphics/graphics_state.hpp"|lines|lines may not include "../screen/src/graphics/graphics_state.hpp", by a relative path: it is a header of contracts, and lines uses only screen and lines_routine_objects
lines/main.cpp|#include "graphics_state.hpp"|lines|lines may not include "graphics_state.hpp": it is a header of contracts
lines/main.cpp|#include <png.h>|lines|lines may not include <png.h>: it is a header of PNG::PNG, which lines does not link
screen/tests/raster/raster_line_test.cpp|#include "presenter.hpp"|screen_raster_tests|screen_raster_tests may not include "presenter.hpp": it is a header of presentation
tests/bad_input_test.cpp|#include <SDL.h>|system_tests|system_tests may not include <SDL.h>: it is a header of SDL2::SDL2, which system_tests does not link
screen/src/runtime/drives.cpp|#include "../../../../../usr/include/stdio.h"|screen_runtime|runtime may not include "../../../../../usr/include/stdio.h": a path that climbs out of the folder must name a header of the project
CASES

# A second header of one name, in another room.
printf '#pragma once\n' >"$work/src/screen/src/raster/timeline.hpp"
refused screen/src/raster/timeline.hpp screen_raster \
    "timeline.hpp is also the name of $work/src/screen/src/"
rm "$work/src/screen/src/raster/timeline.hpp"

# A room linked into another outside its USES would see all that one sees.
cp "$work/src/screen/CMakeLists.txt" "$work/saved"
echo 'target_link_libraries(screen_raster PRIVATE screen_record)' >>"$work/src/screen/CMakeLists.txt"
refused screen/CMakeLists.txt screen_raster \
    "screen_raster links screen_record outside its screen_room(raster ... USES ...)"
cp "$work/saved" "$work/src/screen/CMakeLists.txt"

build include_rule || { cat "$work/build.log"; fail "the tree as it was does not pass again"; }
compiled=$(find "$work/build" -name '*.o' | head -n 3)
[ -z "$compiled" ] || fail "something compiled before the rule refused: $compiled"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "include rule: every planted include refused"
