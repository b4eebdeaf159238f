#!/usr/bin/env bash
# The instructions one real takes to write, the step table's and the traced
# values' own formatter against the C++ library's std::to_chars, on the
# values a run of circles watches (bench/shortest_real_bench.cpp), as
# callgrind counts them: the same from run to run, however busy the
# machine. Then the same count on circles' own values, in its run that
# writes the step table, and the benchmark's own times, RUNS repetitions
# interleaved, medians.
#
# Budget: at most 0.3x the library's instructions a value (the whole run's
# budgets, bench/output_overhead.sh, are what the users see).
#
#   bench/shortest_real.sh [BUILD_DIR] [RUNS]     (default build, 5)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
bench=$build/bin/shortest_real_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# per_value BENCHMARK: instructions per value of one benchmark, counted
# inside its function only, over the iterations it ran.
per_value() {
    valgrind --tool=callgrind --callgrind-out-file="$work/$1.out" --collect-atstart=no \
        --toggle-collect="*$1*" "$bench" --benchmark_filter="^$1\$" --benchmark_min_time=0.01 \
        --benchmark_format=csv >"$work/$1.csv" 2>/dev/null
    local counted iterations items_per_second seconds
    counted=$(callgrind_annotate "$work/$1.out" 2>/dev/null | sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' | tr -d ,)
    # name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,...
    IFS=, read -r _ iterations _ seconds _ _ items_per_second _ < <(grep "^\"$1\"" "$work/$1.csv")
    awk -v n="$counted" -v it="$iterations" -v ips="$items_per_second" -v ns="$seconds" \
        'BEGIN { items = ips * ns * 1e-9 * it; printf "%.1f\n", n / items }'
}

# in_circles: instructions per value of WriteShortestReal on circles' own
# values, in the run that writes its step table: the values of its watched
# reals, as the table writes them, over the times it is called.
in_circles() {
    mkdir -p "$work/shots"
    RASTERLAB_DISPLAY=headless RASTERLAB_SNAPSHOTS="$work/shots" RASTERLAB_TABLE="$work/table.csv" \
        valgrind --tool=callgrind --callgrind-out-file="$work/circles.out" --collect-atstart=no \
        --toggle-collect='screen::detail::WriteShortestReal*' "$build/bin/circles" \
        </dev/null >/dev/null 2>&1
    callgrind_annotate --tree=caller --inclusive=yes "$work/circles.out" 2>/dev/null | awk '
        /^ *[0-9,]+ .* < .*\([0-9,]+x\)$/ {
            calls = $NF; gsub(/[(),x]/, "", calls); waiting += calls; next }
        /\* .*WriteShortestReal\(/ { n = $1; gsub(/,/, "", n); found = waiting; exit }
        /^$/ { waiting = 0 }
        END { if (found > 0) printf "%.1f %d\n", n / found, found }'
}

ours=$(per_value BM_WriteShortestReal)
library=$(per_value BM_LibraryToChars)
echo "instructions a value: ours $ours, std::to_chars $library" \
    "($(awk -v a="$ours" -v b="$library" 'BEGIN { printf "%.2f", a / b }')x)"
read -r circles called < <(in_circles)
echo "instructions a value in circles' table run: $circles ($called values)"
"$bench" --benchmark_repetitions="$runs" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_median|^Benchmark|^---"
awk -v a="$ours" -v b="$library" 'BEGIN { if (a > 0.3 * b) { print "over the budget of 0.3x the library'"'"'s instructions a value"; exit 1 } }'
