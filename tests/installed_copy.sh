#!/bin/sh
# installed_copy.sh BUILD_DIR PREFIX DESKTOP_FILE_VALIDATE WITH_WINDOW PROGRAM...:
# installs the build into PREFIX and checks the copy as a user and a desktop
# see it. The launcher runs each program from anywhere, and each finds its
# drive files (the driver missing would end every program with exit code 1)
# and, in a build with the window (WITH_WINDOW 1), its window module; no
# program sits in bin/ under its generic name; each has a valid desktop
# entry and an icon; the launcher runs the practice command with its
# arguments; the licence and the notices travel with the data; and
# `rasterlab exercise` builds a student's starter from the prefix alone.
set -eu
build=$(cd "$1" && pwd)
prefix=$2
validate=$3
with_window=$4
shift 4
fail() {
    echo "installed copy in $prefix: $*" >&2
    exit 1
}
command -v "$validate" >/dev/null || fail "no $validate (Debian package desktop-file-utils)"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
unset RASTERLAB_DRIVE_C RASTERLAB_DRIVE_E RASTERLAB_SNAPSHOTS RASTERLAB_TRACE
cd /
[ "$(ls "$prefix/bin")" = rasterlab ] || fail "bin/ holds more than the launcher: $(ls "$prefix/bin")"
for program in "$@"; do
    RASTERLAB_DISPLAY=headless "$prefix/bin/rasterlab" "$program" </dev/null >/dev/null ||
        fail "rasterlab $program failed"
    [ -x "$prefix/libexec/rasterlab/$program" ] || fail "no libexec/rasterlab/$program"
    entry=$prefix/share/applications/rasterlab-$program.desktop
    "$validate" "$entry" || fail "$entry does not validate"
    grep -qx "Exec=rasterlab $program" "$entry" || fail "$entry does not run the launcher"
    [ -s "$prefix/share/icons/hicolor/scalable/apps/rasterlab-$program.svg" ] ||
        fail "no icon for $program"
done
"$prefix/bin/rasterlab" practice MidpointCircle --help | grep -q '^  Radius ' ||
    fail "rasterlab practice MidpointCircle --help lists no Radius"
RASTERLAB_SNAPSHOTS=$prefix/practice-shots "$prefix/bin/rasterlab" practice MidpointCircle \
    40 150 150 --headless </dev/null || fail "rasterlab practice failed"
[ -f "$prefix/practice-shots/practice-1.png" ] || fail "rasterlab practice drew nothing"
[ ! -e "$prefix/share/applications/rasterlab-practice.desktop" ] ||
    fail "practice, a command with arguments, has a desktop entry"
if [ "$with_window" = 1 ]; then
    # The module is found and loaded: what fails is only the display.
    why=$(RASTERLAB_DISPLAY=window DISPLAY=:31999 "$prefix/bin/rasterlab" pie 2>&1 >/dev/null </dev/null || true)
    case $why in
    *"cannot open a window on X display :31999"*) ;;
    *) fail "the installed window module was not loaded: $why" ;;
    esac
fi
if "$prefix/bin/rasterlab" nosuch >/dev/null 2>&1; then
    fail "the launcher ran an unknown program"
fi
# The exercise kit names nothing of the build tree, and a check compiles and
# links a starter with it (the empty routine fails the program's 8 cases).
kit=$prefix/lib/rasterlab/exercise/kit.txt
[ -s "$kit" ] || fail "no exercise kit"
if grep -q "$build" "$kit"; then
    fail "the installed exercise kit names the build tree"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$prefix/bin/rasterlab" exercise new lines StepLine "$work/mine.cpp" 2>/dev/null ||
    fail "rasterlab exercise new failed"
status=0
"$prefix/bin/rasterlab" exercise check lines StepLine "$work/mine.cpp" >"$work/check.txt" 2>&1 || status=$?
[ "$status" = 1 ] && grep -q '^8 cases: 0 passed, 8 failed\.$' "$work/check.txt" ||
    fail "rasterlab exercise check of a starter (exit $status): $(cat "$work/check.txt")"
# The manual page says what --help says: every word of the one is in the
# other, as groff sets it (on one long line, so that nothing is hyphenated).
manual=$prefix/share/man/man1/rasterlab.1
[ -s "$manual" ] || fail "no manual page share/man/man1/rasterlab.1"
command -v groff >/dev/null || fail "no groff (Debian package groff-base)"
words() { tr -cs 'A-Za-z0-9' '\n' | sort -u; }
"$prefix/bin/rasterlab" --help | words >"$prefix/help.words"
groff -man -Tascii -P-cbou -rLL=2000n -ww "$manual" 2>"$prefix/groff.err" | words >"$prefix/manual.words"
[ ! -s "$prefix/groff.err" ] || fail "groff warns of the manual page: $(cat "$prefix/groff.err")"
missing=$(comm -23 "$prefix/help.words" "$prefix/manual.words")
[ -z "$missing" ] || fail "the manual page lacks what --help says: $missing"
grep -q 'MIT License' "$prefix/share/doc/rasterlab/LICENSE" || fail "no LICENSE in share/doc/rasterlab"
grep -q 'Dr. A. V. Hershey' "$prefix/share/doc/rasterlab/NOTICE" || fail "no Hershey notice"
