#!/usr/bin/env bash
# fuzz/run-short.sh BUILD_DIR: runs every *_fuzz program the fuzz preset
# built (BUILD_DIR/bin) for FUZZ_SECONDS seconds each (default 60), seeded
# with fuzz/seeds/<target>/ when the source tree has one, and for the drive
# file parsers with the generated files and some truncations of them.
# Fails if any target finds a crash; its input is kept in BUILD_DIR/fuzz-findings.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
drives="$build_dir/share/rasterlab/drives"
findings="$build_dir/fuzz-findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

# A file and some of its prefixes: the parser's favourite breaking points.
seed_with_file() {
    local file=$1 corpus=$2 size
    [[ -f $file ]] || return 0
    size=$(stat -c %s "$file")
    cp "$file" "$corpus/whole"
    for n in 0 4 15 16 17 40 100 $((size / 2)) $((size - 1)); do
        if ((n >= 0 && n < size)); then
            head -c "$n" "$file" >"$corpus/prefix-$n"
        fi
    done
}

shopt -s nullglob
targets=("$build_dir"/bin/*_fuzz)
if ((${#targets[@]} == 0)); then
    echo "no *_fuzz programs in $build_dir/bin: build the fuzz preset first" >&2
    exit 1
fi

failed=()
for program in "${targets[@]}"; do
    name=$(basename "$program")
    corpus="$work/$name"
    mkdir -p "$corpus"
    max_len=4096
    case $name in
        driver_file_fuzz) seed_with_file "$drives/c/BGI/EGAVGA.BGI" "$corpus"; max_len=16384 ;;
        stroke_font_fuzz) seed_with_file "$drives/e/BGI/LITT.CHR" "$corpus"; max_len=16384 ;;
    esac
    if [[ -d $source_dir/fuzz/seeds/$name ]]; then
        cp -r "$source_dir/fuzz/seeds/$name/." "$corpus/"
    fi
    echo "== $name: ${seconds}s, max_len $max_len"
    if ! "$program" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "$corpus" 2>"$work/$name.log"; then
        tail -n 40 "$work/$name.log" >&2
        failed+=("$name")
    else
        grep -E "stat::number_of_executed_units|stat::new_units_added" "$work/$name.log" || true
    fi
done

if ((${#failed[@]} > 0)); then
    echo "fuzzing found crashes in: ${failed[*]} (inputs in $findings)" >&2
    exit 1
fi
echo "fuzzing: no crashes"
