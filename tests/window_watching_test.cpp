// Watching the programs draw in a real window: a slow pace, a pause and
// single steps, looking back, the magnifier and the info line, all on
// screenshots of the window, and a recording started by a key.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/gif_film.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"
#include "support/snapshot_run.hpp"
#include "window_fixture.hpp"

namespace {

using namespace window_fixture;  // NOLINT(google-build-using-namespace)
using Rgb = std::array<std::uint8_t, 3>;
using Pixels = std::vector<Rgb>;

constexpr Size LinesScreen{640, 350};
constexpr Size PieScreen{640, 480};
constexpr Rgb Black{0, 0, 0};

// The info line covers the bottom rows of the picture; the programs draw
// nothing there before their last caption.
constexpr int AboveInfoLine = 330;

Pixels AsShown(const IndexedImage& image) {
    Pixels pixels;
    for (const auto index : image.pixels) {
        pixels.push_back(image.palette.at(index));
    }
    return pixels;
}

std::size_t At(Size screen, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) +
           static_cast<std::size_t>(x);
}

// The screen pixels above the info line that differ.
std::vector<std::pair<int, int>> Differences(const Pixels& a, const Pixels& b, Size screen) {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < std::min(screen.height, AboveInfoLine); ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (a[At(screen, x, y)] != b[At(screen, x, y)]) {
                found.emplace_back(x, y);
            }
        }
    }
    return found;
}

class WatchingTest : public WindowTest {
  protected:
    // The screen as the window shows it once it has stopped changing.
    static std::optional<Pixels> settled_screen(const std::string& window, Size screen) {
        std::optional<Pixels> last;
        for (int tries = 0; tries < 50; ++tries) {
            std::this_thread::sleep_for(100ms);
            const auto shot = screenshot(window);
            if (!shot) {
                return std::nullopt;
            }
            auto now = shown_screen(*shot, screen);
            if (last && *last == now) {
                return now;
            }
            last = std::move(now);
        }
        return std::nullopt;
    }

    static void move_pointer_to(const std::string& window, Size screen, int x, int y) {
        const auto shot = screenshot(window);
        ASSERT_TRUE(shot.has_value());
        const auto [wx, wy] = window_point(screen, {shot->width, shot->height}, x, y);
        ASSERT_EQ(testsupport::RunXTool(display(), {"xdotool", "mousemove", "--window", window,
                                                    std::to_string(wx), std::to_string(wy)})
                      .exit_code,
                  0);
    }
};

TEST_F(WatchingTest, ASlowRunShowsTheCircleHalfDrawn) {
    const auto finished = testsupport::RunWithSnapshots("circles", "\n\n");
    ASSERT_FALSE(finished.shots.empty());
    const Pixels circle = AsShown(finished.shots.front());
    const auto red = finished.shots.front().palette.at(12);  // the parametric circle's colour
    const auto red_pixels = std::count(circle.begin(), circle.end(), red);
    ASSERT_GT(red_pixels, 100);

    RunningProgram program("circles", display(), snapshots, {{"RASTERLAB_SPEED", "50"}});
    const auto window = find_window("circles");
    ASSERT_TRUE(window.has_value());
    // One turn of the circle takes 12.5 s, so that a screenshot that comes
    // late on a busy machine still finds it part-drawn: look until a tenth
    // of it shows.
    Pixels shown;
    long drawn = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (drawn <= red_pixels / 10 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        const auto shot = screenshot(*window);
        ASSERT_TRUE(shot.has_value());
        shown = shown_screen(*shot, LinesScreen);
        drawn = std::count(
            shown.begin(),
            shown.begin() + static_cast<std::ptrdiff_t>(At(LinesScreen, 0, AboveInfoLine)), red);
    }
    press(*window, "ctrl+c");
    const auto result = program.finish();
    EXPECT_EQ(result.exit_code, 255) << "Ctrl+C ends a paced run too";

    EXPECT_GT(drawn, red_pixels / 10) << "part of the circle is drawn";
    EXPECT_LT(drawn, red_pixels * 9 / 10) << "not all of it";
    for (int y = 0; y < AboveInfoLine; ++y) {
        for (int x = 0; x < LinesScreen.width; ++x) {
            if (shown[At(LinesScreen, x, y)] == red) {
                EXPECT_EQ(circle[At(LinesScreen, x, y)], red)
                    << x << "," << y << " is no circle pixel";
            }
        }
    }
}

TEST_F(WatchingTest, PausedTheWindowStaysStillAndEachStepForwardIsOneCall) {
    // Each call of the step-by-step line lights one new white pixel.
    RunningProgram program("lines", display(), snapshots, {{"RASTERLAB_SPEED", "40"}});
    const auto window = find_window("lines");
    ASSERT_TRUE(window.has_value());
    // Past the six axes, once the step-by-step line has begun.
    const Rgb white{255, 255, 255};
    long lit = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (lit < 5 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        const auto shot = screenshot(*window);
        ASSERT_TRUE(shot.has_value());
        const Pixels shown = shown_screen(*shot, LinesScreen);
        lit = std::count(
            shown.begin(),
            shown.begin() + static_cast<std::ptrdiff_t>(At(LinesScreen, 0, AboveInfoLine)), white);
    }
    ASSERT_GE(lit, 5);
    press(*window, "F5");
    press(*window, "F2");  // the bare picture: no info line, no frame round the step
    const auto first = settled_screen(*window, LinesScreen);
    ASSERT_TRUE(first.has_value());
    std::this_thread::sleep_for(700ms);
    const auto still = screenshot(*window);
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(shown_screen(*still, LinesScreen), *first) << "paused, nothing is drawn";

    Pixels before = *first;
    for (int step = 1; step <= 3; ++step) {
        press(*window, "Right");
        std::optional<Pixels> after;
        for (int tries = 0;
             tries < 30 && (!after || Differences(before, *after, LinesScreen).empty()); ++tries) {
            std::this_thread::sleep_for(100ms);
            const auto shot = screenshot(*window);
            ASSERT_TRUE(shot.has_value());
            after = shown_screen(*shot, LinesScreen);
        }
        const auto changed = Differences(before, *after, LinesScreen);
        ASSERT_EQ(changed.size(), 1U) << "step " << step << " drew one pixel";
        const auto [x, y] = changed.front();
        EXPECT_EQ(before[At(LinesScreen, x, y)], Black);
        EXPECT_EQ((*after)[At(LinesScreen, x, y)], white);
        before = *after;
    }
    press(*window, "ctrl+c");
    EXPECT_EQ(program.finish().exit_code, 255);
}

TEST_F(WatchingTest, BackAtThePanelsStartTheWindowShowsTheSnapshotOfThatWait) {
    RunningProgram program("lines", display(), snapshots);
    const auto window = find_window("lines");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "lines", 1, {}), "");
    press(*window, "Return");
    ASSERT_EQ(wait_until_shown(*window, "lines", 2, {}), "");
    // Home: the picture as the second panel began, which is the picture of
    // the first wait; the info line, shown while looking back, goes with F2.
    press(*window, "Home");
    press(*window, "F2");
    const auto first = testsupport::ReadIndexedPng(snapshot("lines", 1));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(wait_until_shown(*window, "lines", 1, {}), "");
    // One step on from there is the echo of Enter, then the second panel's
    // first call: the picture is no longer the first wait's.
    press(*window, "Right");
    press(*window, "Right");
    std::this_thread::sleep_for(300ms);
    const auto on = screenshot(*window);
    ASSERT_TRUE(on.has_value());
    EXPECT_NE(compare(*on, *first, {}), "");
    press(*window, "End");
    EXPECT_EQ(wait_until_shown(*window, "lines", 2, {}), "");
    press(*window, "ctrl+c");
    EXPECT_EQ(program.finish().exit_code, 255);
}

TEST_F(WatchingTest, TheMagnifierAndTheInfoLineShowOverThePictureOnly) {
    RunningProgram program("pie", display(), snapshots);
    const auto window = find_window("pie");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "pie", 1, {}), "");
    const auto snap = testsupport::ReadIndexedPng(snapshot("pie", 1));
    ASSERT_TRUE(snap.has_value());
    const Pixels picture = AsShown(*snap);

    // Over a sector's edge, two wheel steps up: four times as large.
    const int px = 380;
    const int py = 200;
    move_pointer_to(*window, PieScreen, px, py);
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(testsupport::RunXTool(display(), {"xdotool", "click", "--window", *window, "4"})
                      .exit_code,
                  0);
    }
    press(*window, "F2");
    const auto magnified = settled_screen(*window, PieScreen);
    ASSERT_TRUE(magnified.has_value());
    // Screen pixel (px + d, py) shows, d window pixels of the unmagnified
    // picture away, what (px + d / 4, py) holds.
    std::set<Rgb> colours;
    for (int d = -40; d <= 40; d += 4) {
        const Rgb want = picture[At(PieScreen, px + d / 4, py)];
        EXPECT_EQ((*magnified)[At(PieScreen, px + d, py)], want) << "offset " << d;
        colours.insert(want);
    }
    EXPECT_GT(colours.size(), 1U) << "the lens crosses an edge";
    const auto far = Differences(picture, *magnified, PieScreen);
    EXPECT_TRUE(std::all_of(far.begin(), far.end(), [&](const auto& p) {
        return std::abs(p.first - px) < 140 && std::abs(p.second - py) < 110;
    })) << "the lens is two fifths of the picture around the pointer";

    // The info line: a band along the bottom, in its own colours.
    const auto shot = screenshot(*window);
    ASSERT_TRUE(shot.has_value());
    const Pixels bottom = shown_screen(*shot, PieScreen);
    const Rgb paper{0x20, 0x20, 0x60};
    const auto band_row = At(PieScreen, 0, PieScreen.height - 3);
    const auto paper_count = std::count(bottom.begin() + static_cast<long>(band_row),
                                        bottom.begin() + static_cast<long>(band_row) + 640, paper);
    EXPECT_GT(paper_count, 100);
    press(*window, "F2");
    press(*window, "F3");
    EXPECT_EQ(wait_until_shown(*window, "pie", 1, {}), "") << "both gone again";

    press(*window, "Return");
    EXPECT_EQ(program.finish().exit_code, 0);
    const auto last = testsupport::ReadIndexedPng(snapshot("pie", 2));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->pixels, snap->pixels) << "no overlay in the snapshots";
}

TEST_F(WatchingTest, F8RecordsWhatTheWindowShows) {
    RunningProgram program("pie", display(), snapshots);
    const auto window = find_window("pie");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "pie", 1, {}), "");
    press(*window, "F8");
    press(*window, "F8");
    press(*window, "Return");
    const auto result = program.finish();
    EXPECT_EQ(result.exit_code, 0);
    // Said where it went, as a screenshot is.
    EXPECT_NE(result.err.find("pie: recording saved as " + snapshots + "/pie-1.gif\n"),
              std::string::npos)
        << result.err;
    const auto film = testsupport::ReadGifFilm(snapshots + "/pie-1.gif");
    ASSERT_TRUE(film.has_value());
    ASSERT_FALSE(film->frames.empty());
    const auto snap = testsupport::ReadIndexedPng(snapshot("pie", 1));
    ASSERT_TRUE(snap.has_value());
    EXPECT_EQ(film->frames.back().pixels, AsShown(*snap));
}

}  // namespace
