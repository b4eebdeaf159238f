#!/usr/bin/env bash
# The part of the include rule (CMakeLists.txt) that the build cannot
# enforce: the console and graphics rooms share one target, so each may see
# of the other only its port header; and only the window includes SDL or X11
# headers, even where X11's sit on the default include path. Also: a header
# name is used by one room only, as rooms include each other's headers by
# bare name; and only the settings room reads the environment. Prints each
# finding as file:line and exits 1 if there is any.
set -euo pipefail
cd "$(dirname "$0")"

found=0
report() {
    echo "$1" >&2
    found=1
}

# check_port FROM TO PORT: files in src/FROM include from src/TO only PORT.
check_port() {
    local from=$1 to=$2 port=$3 file line header
    while IFS=: read -r file line header; do
        header=${header#*\"}
        header=${header%%\"*}
        if [[ -e src/$to/$header && $header != "$port" ]]; then
            report "screen/$file:$line: $from includes $to's $header; it may use only $port"
        fi
    done < <(grep -Hn '^#include "' src/"$from"/*.?pp || true)
}

check_port console graphics graphics_port.hpp
check_port graphics console console_port.hpp

while IFS=: read -r file line _; do
    report "screen/$file:$line: only window/ includes SDL or X11 headers"
done < <(grep -rHn -E '^#include [<"](SDL[_.]|X11/)' --include='*.?pp' . |
    sed 's|^\./||' | grep -v -E '^(window|tests/window)/' || true)

while IFS=: read -r file line _; do
    report "screen/$file:$line: only src/settings reads the environment; hand the value down"
done < <(grep -rHn -E '\b(getenv|secure_getenv)\b|\benviron\b' --include='*.?pp' src window web |
    grep -v -E '^src/settings/' || true)

while read -r count name; do
    if ((count > 1)); then
        report "screen/src: $name is the name of headers in more than one room"
    fi
done < <(find src window -name '*.hpp' -printf '%f\n' | sort | uniq -c)

if ((found)); then
    exit 1
fi
echo "rooms: clean"
