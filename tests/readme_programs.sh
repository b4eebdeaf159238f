#!/bin/sh
# The README names the programs of programs.txt wherever it lists them: at
# its top, among the run command's choices and the installed launcher's.
#
#   readme_programs.sh README programs.txt
set -eu
readme=$1 list=$2
names=$(awk '/^[a-z]/ { print $1 }' "$list")
first=$(echo "$names" | head -n 1)
others=$(echo "$names" | tail -n +2 | paste -s -d ',' | sed 's/,/, /g')

failed=0
missing() {
    echo "README.md does not say $1" >&2
    failed=1
}
top=$(sed -n '1,/^## /p' "$readme")
for name in $names; do
    echo "$top" | grep -q -F "\`$name\`" || missing "what \`$name\` is at its top"
done
grep -q -E "^ +\./rasterlab run $first +# or $others\$" "$readme" ||
    missing "./rasterlab run $first  # or $others"
grep -q -F "the launcher: rasterlab $first ($others)" "$readme" ||
    missing "the launcher: rasterlab $first ($others)"
exit "$failed"
