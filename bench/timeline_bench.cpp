// The drawing timeline on its own: the cost of recording a PutPixel step and
// a screen-sized call, the memory a step takes, rebuilding the first
// picture of a run from its last, and a drawing of ten million steps held
// at its limit. The whole-run budget (circles headless, the timeline on
// against off) is bench/timeline_overhead.sh.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "framebuffer.hpp"
#include "palette.hpp"
#include "timeline.hpp"

namespace {

using screen::detail::Framebuffer;
using screen::detail::Palette;
using screen::detail::StepNumber;
using screen::detail::Timeline;

// As circles' parametric circle: 25,121 points of a circle of radius 40,
// forty times round, most of them on a pixel already set.
constexpr int CirclePoints = 25'121;

void PlotCircle(Timeline& timeline, Framebuffer& fb) {
    for (int i = 0; i < CirclePoints; ++i) {
        const double t = i * 0.01;
        const auto x = static_cast<std::int16_t>(std::lround(90 + 40 * std::cos(t)));
        const auto y = static_cast<std::int16_t>(std::lround(150 + 40 * std::sin(t)));
        fb.set(x, y, 12);
        timeline.put_pixel(x, y, 12);
    }
}

void BM_RecordCirclesPutPixels(benchmark::State& state) {
    Framebuffer fb(640, 350);
    Timeline timeline;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        state.PauseTiming();
        fb.fill(0);
        timeline.reset(fb, Palette{});
        state.ResumeTiming();
        PlotCircle(timeline, fb);
    }
    state.SetItemsProcessed(state.iterations() * CirclePoints);
    state.counters["bytes_per_step"] =
        static_cast<double>(timeline.history_bytes()) / static_cast<double>(timeline.last_step());
    state.counters["history_KiB"] = static_cast<double>(timeline.history_bytes()) / 1024;
}
BENCHMARK(BM_RecordCirclesPutPixels)->Unit(benchmark::kMicrosecond);

// The floor: the same pixels into the screen only.
void BM_CirclesPutPixelsUnrecorded(benchmark::State& state) {
    Framebuffer fb(640, 350);
    Timeline off(0);
    off.reset(fb, Palette{});
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        PlotCircle(off, fb);
        benchmark::DoNotOptimize(fb.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * CirclePoints);
}
BENCHMARK(BM_CirclesPutPixelsUnrecorded)->Unit(benchmark::kMicrosecond);

// A call that may touch the whole screen (a Line, a Sector, ClearDevice) is
// found by comparing screens: the cost of one on 640x480.
void BM_RecordWholeScreenCall(benchmark::State& state) {
    Framebuffer fb(640, 480);
    Timeline timeline;
    timeline.reset(fb, Palette{});
    std::uint8_t colour = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        timeline.begin_call(
            "Line", {std::int64_t{0}, std::int64_t{240}, std::int64_t{639}, std::int64_t{240}});
        colour = static_cast<std::uint8_t>((colour + 1) & 15U);
        for (int x = 0; x < 640; ++x) {
            fb.set(x, 240, colour);
        }
        timeline.end_call(fb, Palette{});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordWholeScreenCall)->Unit(benchmark::kMicrosecond);

// Looking back from the end of circles to its start, at once.
void BM_RebuildCirclesStart(benchmark::State& state) {
    Framebuffer fb(640, 350);
    Timeline timeline;
    timeline.reset(fb, Palette{});
    PlotCircle(timeline, fb);
    Framebuffer picture;
    Palette palette{};
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        timeline.picture_after(0, picture, palette);
        benchmark::DoNotOptimize(picture.pixels().data());
    }
}
BENCHMARK(BM_RebuildCirclesStart)->Unit(benchmark::kMicrosecond);

// Bytes the C library has handed out and not had back.
std::size_t BytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Ten million PutPixel steps, each timed, through a history of 32 MiB: some
// 300 times the oldest steps are dropped. Budget: no step waits more than
// 1 ms (the longest step that dropped, "drop_max_us"), and what the history
// holds, counted by what the C library allocated, at most 1.05 times the
// limit ("memory_to_limit"). Its baseline is the same drawing with no
// history ("Arg 0"), run in turn with it: the machine's own pauses show in
// both.
constexpr int LongDrawing = 10'000'000;

void BM_LongDrawingAtItsLimit(benchmark::State& state) {
    const auto limit = static_cast<std::size_t>(state.range(0)) << 20U;
    double longest = 0;
    double longest_drop = 0;
    std::vector<double> drops;
    std::size_t held = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        Framebuffer fb(640, 350);
        const std::size_t before = BytesInUse();
        Timeline timeline(limit);
        timeline.reset(fb, Palette{});
        StepNumber dropped = 0;
        const int stderr_copy = dup(2);
        static_cast<void>(std::freopen("/dev/null", "w", stderr));  // the note of the first drop
        for (int k = 0; k < LongDrawing; ++k) {
            const auto x = static_cast<std::int16_t>(k % 640);
            const auto y = static_cast<std::int16_t>(k / 640 % 350);
            const auto colour = static_cast<std::uint8_t>(k % 15 + 1);
            const auto start = std::chrono::steady_clock::now();
            fb.set(x, y, colour);
            timeline.put_pixel(x, y, colour);
            const std::chrono::duration<double, std::micro> took =
                std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            if (timeline.dropped_steps() != dropped) {
                dropped = timeline.dropped_steps();
                drops.push_back(took.count());
                longest_drop = std::max(longest_drop, took.count());
            }
        }
        held = std::max(held, BytesInUse() - before);
        static_cast<void>(std::fflush(stderr));
        static_cast<void>(dup2(stderr_copy, 2));
        static_cast<void>(close(stderr_copy));
        benchmark::DoNotOptimize(timeline.last_step());
    }
    std::sort(drops.begin(), drops.end());
    state.SetItemsProcessed(state.iterations() * LongDrawing);
    state.counters["step_max_us"] = longest;
    state.counters["drops"] = static_cast<double>(drops.size());
    state.counters["drop_max_us"] = longest_drop;
    state.counters["drop_median_us"] = drops.empty() ? 0 : drops[drops.size() / 2];
    state.counters["memory_MiB"] = static_cast<double>(held) / (1U << 20U);
    if (limit > 0) {
        state.counters["memory_to_limit"] = static_cast<double>(held) / static_cast<double>(limit);
    }
}
BENCHMARK(BM_LongDrawingAtItsLimit)->Arg(0)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
