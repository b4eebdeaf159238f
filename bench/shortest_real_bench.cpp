// Reals as the step table and the traced values write them, against the C++
// library's own shortest form: the values a run of circles watches (an
// angle stepped by 0.01, the exact points of a circle at it, its limit, a
// few small whole numbers), 16 or 17 significant digits mostly. The two
// benchmarks write the same values in turn; their ratio is the budget's
// yardstick in time, and bench/shortest_real.sh counts the instructions a
// value takes under callgrind.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

#include "shortest_real.hpp"

namespace {

using screen::detail::MostRealTextLength;
using screen::detail::WriteShortestReal;

const std::vector<double>& CircleValues() {
    static const std::vector<double> values = [] {
        std::vector<double> found;
        double angle = 0;
        for (int step = 0; step < 25'121; ++step) {
            found.push_back(angle);
            found.push_back(251.20000000000002);
            found.push_back(50 + 40 * std::cos(angle));
            found.push_back(150 - 40 * std::sin(angle));
            if (step % 16 == 0) {
                found.push_back(static_cast<double>(step % 640));
            }
            angle += 0.01;
        }
        return found;
    }();
    return values;
}

void BM_WriteShortestReal(benchmark::State& state) {
    const auto& values = CircleValues();
    char text[MostRealTextLength];
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        std::size_t written = 0;
        for (const double value : values) {
            written += static_cast<std::size_t>(WriteShortestReal(text, value) - text);
            benchmark::DoNotOptimize(text);
        }
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_WriteShortestReal);

void BM_LibraryToChars(benchmark::State& state) {
    const auto& values = CircleValues();
    char text[64];
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        std::size_t written = 0;
        for (const double value : values) {
            written +=
                static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text);
            benchmark::DoNotOptimize(text);
        }
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_LibraryToChars);

}  // namespace

// The values are made before any benchmark runs, so that counting a
// benchmark's instructions counts the writing alone.
int main(int argc, char** argv) {
    CircleValues();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
