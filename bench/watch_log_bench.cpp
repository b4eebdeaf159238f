// The watched values kept for looking back, on their own: ten million steps
// of lines' widest routine (13 values a step) through the default limit of
// 32 MiB, each step timed. Budget: no step waits more than 1 ms when the
// oldest quarter is dropped ("drop_max_us"); what the log holds, counted by
// what the C library allocated, at most 1.05 times the limit
// ("memory_to_limit").

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "watch_log.hpp"

namespace {

using screen::detail::PlottedPixel;
using screen::detail::Real;
using screen::detail::WatchLog;

constexpr int LongDrawing = 10'000'000;
constexpr int StepsPerCall = 640;  // a screen-wide BresenhamLine
constexpr int ValuesPerStep = 13;

std::size_t BytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_WatchLogAtItsLimit(benchmark::State& state) {
    double longest_drop = 0;
    double longest = 0;
    std::vector<double> drops;
    std::size_t held = 0;
    std::vector<Real> values(ValuesPerStep);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        const std::size_t before = BytesInUse();
        WatchLog log;
        for (int k = 0; k < LongDrawing; ++k) {
            const int call = k / StepsPerCall + 1;
            std::fill(values.begin(), values.end(), static_cast<Real>(k));
            const std::size_t kept = log.size();
            const auto start = std::chrono::steady_clock::now();
            log.add(static_cast<std::uint64_t>(k) + 1,
                    {.routine = 0, .call = call, .starts_call = k % StepsPerCall == 0},
                    PlottedPixel{k % 640, 0, 15}, values, {});
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            if (log.size() < kept) {
                longest_drop = std::max(longest_drop, took.count());
                drops.push_back(took.count());
            }
        }
        held = std::max(held, BytesInUse() - before);
        benchmark::DoNotOptimize(log.size());
    }
    std::sort(drops.begin(), drops.end());
    state.counters["drop_max_us"] = longest_drop;
    state.counters["drop_median_us"] = drops.empty() ? 0 : drops[drops.size() / 2];
    state.counters["drops"] = static_cast<double>(drops.size());
    state.counters["step_max_us"] = longest;
    state.counters["memory_to_limit"] =
        static_cast<double>(held) / static_cast<double>(WatchLog::DefaultLimit);
}
BENCHMARK(BM_WatchLogAtItsLimit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
