#!/usr/bin/env bash
# compare.sh DIR: one Markdown table of how closely each routine call
# follows its ideal shape. DIR holds the programs (build/bin). lines and
# circles run off-screen as they always do; then the practice program draws
# each textbook form on the segments or the circle of the program's form it
# is set beside, as the programs' own rows name them.
set -euo pipefail
dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export RASTERLAB_DISPLAY=headless
# Only the comparison is wanted of these runs.
unset RASTERLAB_SNAPSHOTS RASTERLAB_TRACE RASTERLAB_TABLE RASTERLAB_RECORD

# The programs wait for Enter after each picture: three panels, two circles.
printf '\n\n\n' | RASTERLAB_COMPARE="$scratch/lines.md" "$dir/lines" >/dev/null
printf '\n\n' | RASTERLAB_COMPARE="$scratch/circles.md" "$dir/circles" >/dev/null

# inputs ROUTINE FILE: the shapes of ROUTINE's calls in the table FILE as
# the textbook forms' inputs: X1 Y1 X2 Y2 of a segment, Radius CentreX
# CentreY of a circle.
inputs() {
    local number='\(-\{0,1\}[0-9]*\)'
    sed -n \
        -e "s/^| $1 | [0-9]* | ($number,$number) to ($number,$number) | .*/\1 \2 \3 \4/p" \
        -e "s/^| $1 | [0-9]* | centre ($number,$number), radius $number | .*/\3 \1 \2/p" "$2"
}

# textbook FORM ROUTINE FILE: FORM's rows, drawn on ROUTINE's shapes.
textbook() {
    local shapes
    mapfile -t shapes < <(inputs "$2" "$3")
    ((${#shapes[@]})) || {
        echo "compare: no rows of $2 in $3" >&2
        exit 1
    }
    # shellcheck disable=SC2068 # each shape is its inputs, split into words
    RASTERLAB_COMPARE="$scratch/$1.md" "$dir/practice" "$1" ${shapes[@]} </dev/null >/dev/null
    rows "$scratch/$1.md"
}

# rows FILE: the table's rows, without its header and the notes under it.
rows() {
    tail -n +3 "$1" | grep '^|'
}

# One table: every row under the lines' header, then what its figures count.
grep '^|' "$scratch/lines.md"
rows "$scratch/circles.md"
textbook RealDdaLine DdaLine "$scratch/lines.md"
textbook EightWayLine BresenhamLine "$scratch/lines.md"
textbook OneTurnCircle ParamCircle "$scratch/circles.md"
textbook MidpointCircle BresenhamCircle "$scratch/circles.md"
echo
grep -v '^|' "$scratch/lines.md" | sed '1{/^$/d}'
