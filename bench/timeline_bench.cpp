// The drawing timeline on its own: the cost of recording a PutPixel step and
// a screen-sized call, the memory a step takes, and rebuilding the first
// picture of a run from its last. The whole-run budget (circles headless,
// the timeline on against off) is bench/timeline_overhead.sh.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "framebuffer.hpp"
#include "palette.hpp"
#include "timeline.hpp"

namespace {

using screen::detail::Framebuffer;
using screen::detail::Palette;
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

}  // namespace

BENCHMARK_MAIN();
