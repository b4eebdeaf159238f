#!/usr/bin/env bash
# The reals the table and the trace write, against the C++ library's
# std::to_chars over other random doubles at each repetition: the unit
# test's few seconds (some 27 million values, their neighbours and
# negatives) REPEATS times, each with its own seed, on all cores. Long;
# not run by CI. A failure names the seed that found it.
#
#   tests/shortest_real_soak.sh [BUILD_DIR] [REPEATS]    (default build, 200)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
repeats=${2:-200}
jobs=$(nproc)
tests=$build/bin/screen_record_tests
per_job=$(((repeats + jobs - 1) / jobs))

pids=()
for ((job = 0; job < jobs; ++job)); do
    # --gtest_shuffle makes the seed count up from --gtest_random_seed at
    # each repetition: the jobs start far apart.
    "$tests" --gtest_filter=ShortestReal.WritesWhatTheLibraryWrites --gtest_shuffle \
        --gtest_random_seed=$((1 + job * per_job)) --gtest_repeat="$per_job" \
        --gtest_break_on_failure >"${TMPDIR:-/tmp}/shortest_real_soak.$$.$job" 2>&1 &
    pids+=($!)
done
failed=0
for ((job = 0; job < jobs; ++job)); do
    if ! wait "${pids[job]}"; then
        grep -m 20 -E "where the library writes|Failure" "${TMPDIR:-/tmp}/shortest_real_soak.$$.$job" >&2 || true
        failed=1
    fi
    rm -f "${TMPDIR:-/tmp}/shortest_real_soak.$$.$job"
done
if ((failed)); then
    echo "shortest_real_soak: the formatter differs from std::to_chars" >&2
    exit 1
fi
echo "shortest_real_soak: $((per_job * jobs)) repetitions, every value as the library writes it"
