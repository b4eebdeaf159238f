// The costs of the graphics calls, headless: PutPixel against a plain byte
// store, traced PutPixel, whole-screen and shape calls, and one snapshot.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "png_writer.hpp"
#include "program_settings.hpp"
#include "screen/graphics.hpp"
#include "screen/watch.hpp"
#include "step_watch.hpp"
#include "stroke_font.hpp"

namespace {

namespace fs = std::filesystem;
using namespace screen;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
              static_cast<std::streamsize>(bytes.size()));
}

// The build's drive E when its files are there, else a made-up one. Either
// is named outright: the benchmark does not lie where a program finds its
// drive table.
void PrepareDriveE() {
    const fs::path built = fs::path(RASTERLAB_DRIVES_DIR) / "e";
    if (fs::exists(built / "BGI/EGAVGA.BGI") && fs::exists(built / "BGI/LITT.CHR")) {
        ::setenv("RASTERLAB_DRIVE_E", built.c_str(), 1);
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("screen_bench." + std::to_string(::getpid()));
    fs::create_directories(dir / "BGI");
    detail::DriverData driver;
    driver.modes = {{VGALo, 640, 200}, {VGAMed, 640, 350}, {VGAHi, 640, 480}};
    for (auto* font : {&driver.font8, &driver.font14, &driver.font16}) {
        font->height = font == &driver.font8 ? 8 : font == &driver.font14 ? 14 : 16;
        font->rows.assign(256U * static_cast<std::size_t>(font->height), 0x5A);
    }
    WriteBytes(dir / "BGI" / "EGAVGA.BGI", detail::SerializeDriver(driver));
    detail::StrokeFont font;
    font.height = 12;
    font.baseline = 9;
    for (auto& glyph : font.glyphs) {
        glyph.present = true;
        glyph.advance = 8;
        glyph.moves = {{0, 0, false}, {6, 9, true}, {0, 9, true}, {6, 0, true}};
    }
    WriteBytes(dir / "BGI" / "LITT.CHR", detail::SerializeStrokeFont(font));
    ::setenv("RASTERLAB_DRIVE_E", dir.c_str(), 1);
}

class Graphics {
  public:
    // Traced into trace_file when one is given.
    explicit Graphics(const char* trace_file = nullptr) {
        ::setenv("RASTERLAB_DISPLAY", "headless", 1);
        ::unsetenv("RASTERLAB_SNAPSHOTS");
        if (trace_file != nullptr) {
            ::setenv("RASTERLAB_TRACE", trace_file, 1);
        } else {
            ::unsetenv("RASTERLAB_TRACE");
        }
        PrepareDriveE();
        detail::ReloadProgramSettings();
        std::int16_t driver = Detect;
        std::int16_t mode = 0;
        InitGraph(driver, mode, "E:\\BGI");
        ok_ = GraphResult() == grOk;
    }
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    Graphics(Graphics&&) = delete;
    Graphics& operator=(Graphics&&) = delete;
    ~Graphics() { CloseGraph(); }
    [[nodiscard]] bool ok() const { return ok_; }

  private:
    bool ok_ = false;
};

// PutPixel across the whole screen, row by row, traced into trace_file if
// one is given.
void PutPixelAcrossTheScreen(benchmark::State& state, const char* trace_file) {
    const Graphics graphics(trace_file);
    if (!graphics.ok()) {
        state.SkipWithError("InitGraph failed");
        return;
    }
    std::int16_t x = 0;
    std::int16_t y = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        PutPixel(x, y, 12);
        x = static_cast<std::int16_t>(x == 639 ? 0 : x + 1);
        y = static_cast<std::int16_t>(x == 0 ? (y == 479 ? 0 : y + 1) : y);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PutPixel(benchmark::State& state) {
    PutPixelAcrossTheScreen(state, nullptr);
}
BENCHMARK(BM_PutPixel);

// A traced PutPixel: its line formatted into the trace's buffer, which goes
// to /dev/null in 64 KiB writes. What a traced run adds a pixel.
void BM_PutPixelTraced(benchmark::State& state) {
    PutPixelAcrossTheScreen(state, "/dev/null");
}
BENCHMARK(BM_PutPixelTraced);

// The floor PutPixel is measured against: the same coordinates stored into
// a buffer of the same size, clipped the same way.
void BM_PlainByteStore(benchmark::State& state) {
    detail::Framebuffer fb(640, 480);
    std::int16_t x = 0;
    std::int16_t y = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        fb.set(x, y, 12);
        benchmark::ClobberMemory();
        x = static_cast<std::int16_t>(x == 639 ? 0 : x + 1);
        y = static_cast<std::int16_t>(x == 0 ? (y == 479 ? 0 : y + 1) : y);
    }
    benchmark::DoNotOptimize(fb.pixels().data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainByteStore);

void BM_ClearDevice(benchmark::State& state) {
    const Graphics graphics;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        ClearDevice();
    }
}
BENCHMARK(BM_ClearDevice);

void BM_Line(benchmark::State& state) {
    const Graphics graphics;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        Line(0, 0, 639, 479);
    }
}
BENCHMARK(BM_Line);

void BM_SectorThick(benchmark::State& state) {
    const Graphics graphics;
    SetLineStyle(SolidLn, 0, ThickWidth);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        Sector(319, 239, 0, 90, 100, 100);
    }
}
BENCHMARK(BM_SectorThick);

void BM_OutTextSmallFont(benchmark::State& state) {
    const Graphics graphics;
    SetTextStyle(SmallFont, HorizDir, 4);
    if (GraphResult() != grOk) {
        state.SkipWithError("SmallFont did not load");
        return;
    }
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        OutTextXY(354, 219, "10%");
    }
}
BENCHMARK(BM_OutTextSmallFont);

void BM_Snapshot640x480(benchmark::State& state) {
    detail::Framebuffer fb(640, 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // A pie-like picture: large flat areas and some edges.
            fb.set(x, y, static_cast<Colour>(((x / 40) + (y / 30)) % 16));
        }
    }
    const fs::path path =
        fs::temp_directory_path() / ("screen_bench." + std::to_string(::getpid()) + ".png");
    std::string error;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        if (!detail::WriteIndexedPng(path, fb, detail::Palette{}, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ignored;
    fs::remove(path, ignored);
}
BENCHMARK(BM_Snapshot640x480)->Unit(benchmark::kMillisecond);

// A routine in the manner of the line demo, for the watched PutPixel: its
// end point is its input, its current x and a Real its working globals.
std::int16_t bench_end_x = 639;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
std::int16_t bench_x = 0;        // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
double bench_exact_y = 0;        // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
const watch::Declaration bench_routine{{
    {.name = "BenchLine",
     .inputs = {{"EndX", bench_end_x}},
     .working = {{"X", bench_x}, {"ExactY", bench_exact_y}},
     .ideal = {}},
}};

// PutPixel with the routine's globals watched at every step, as
// RASTERLAB_TRACE_VARS=1 without a trace makes them: each step sampled and
// given to its routine call, nothing written. With the log, as a window
// keeps it for looking back. Against BM_PutPixelOfARoutine, unwatched.
void PutPixelsOfARoutine(benchmark::State& state) {
    std::int16_t y = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        PutPixel(bench_x, y, 12);
        bench_x = static_cast<std::int16_t>(bench_x == 639 ? 0 : bench_x + 1);
        bench_exact_y += 0.2;
        y = static_cast<std::int16_t>(bench_x == 0 ? (y == 479 ? 0 : y + 1) : y);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PutPixelOfARoutine(benchmark::State& state) {
    const Graphics graphics;
    PutPixelsOfARoutine(state);
}
BENCHMARK(BM_PutPixelOfARoutine);

void BM_PutPixelWatched(benchmark::State& state) {
    ::setenv("RASTERLAB_TRACE_VARS", "1", 1);
    const Graphics graphics;
    ::unsetenv("RASTERLAB_TRACE_VARS");
    PutPixelsOfARoutine(state);
}
BENCHMARK(BM_PutPixelWatched);

// The log, once kept, stays for the rest of the run, as a window's does:
// this benchmark comes last.
void BM_PutPixelWatchedWithLog(benchmark::State& state) {
    const Graphics graphics;
    detail::program_watch.keep_log();
    PutPixelsOfARoutine(state);
}
BENCHMARK(BM_PutPixelWatchedWithLog);

}  // namespace

BENCHMARK_MAIN();
