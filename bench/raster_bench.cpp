/*
 * Times the rasteriser's sector and line drawing directly on a 640x480 framebuffer, without going
 * through the graphics calls. Each benchmark builds its framebuffer before the timed loop, so
 * allocation is not counted and later passes redraw over the same picture.
 */
#include <benchmark/benchmark.h>

#include "framebuffer.hpp"
#include "raster.hpp"

namespace {

using screen::FillPatternType;
using screen::detail::DrawLine;
using screen::detail::DrawSector;
using screen::detail::Framebuffer;

constexpr FillPatternType Solid = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

void BM_ThickSectorRadius100(benchmark::State& state) {
    Framebuffer fb(640, 480);
    while (state.KeepRunning()) {
        DrawSector(fb, {319, 239, 90, 216, 100, 100}, Solid, 10, 15, 3);
        benchmark::DoNotOptimize(fb.pixels().data());
    }
}
BENCHMARK(BM_ThickSectorRadius100);

// The eight sectors of the two-ring chart.
void BM_PieChart(benchmark::State& state) {
    struct Ring {
        int start, end, radius, thickness;
    };
    // The radius 100 ring comes first, since its solid sectors would cover the radius 80 ones if
    // drawn after them. Each ring's angles add up to 360.
    constexpr Ring Sectors[] = {{0, 90, 100, 3},   {90, 216, 100, 3}, {216, 360, 100, 3},
                                {0, 36, 80, 1},    {36, 90, 80, 1},   {90, 216, 80, 1},
                                {216, 270, 80, 1}, {270, 360, 80, 1}};
    Framebuffer fb(640, 480);
    while (state.KeepRunning()) {
        for (const Ring& s : Sectors) {
            DrawSector(fb, {319, 239, s.start, s.end, s.radius, s.radius}, Solid, 2, 15,
                       s.thickness);
        }
        benchmark::DoNotOptimize(fb.pixels().data());
    }
}
BENCHMARK(BM_PieChart);

void BM_ThickLineAcrossTheScreen(benchmark::State& state) {
    Framebuffer fb(640, 480);
    while (state.KeepRunning()) {
        // Both ends lie far off the screen: the line enters at x = 0 near y = 245 and leaves at x
        // = 639 near y = 315, so only about 640 of its 11,001 columns are visible.
        DrawLine(fb, -5000, -300, 6000, 900, 15, 3);
        benchmark::DoNotOptimize(fb.pixels().data());
    }
}
BENCHMARK(BM_ThickLineAcrossTheScreen);

}  // namespace
BENCHMARK_MAIN();
