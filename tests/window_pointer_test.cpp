// The window's pointer and wheel in a real window: the wheel over the
// picture magnifies what lies under the pointer, in the window's scaling,
// and the info line and the lens go over the picture only, never into the
// snapshots. (What the session does with the controls is tested once,
// through the tests' own backend.)

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/png_file.hpp"
#include "support/process.hpp"
#include "window_fixture.hpp"

namespace {

using namespace window_fixture;  // NOLINT(google-build-using-namespace)
using Rgb = std::array<std::uint8_t, 3>;
using Pixels = std::vector<Rgb>;

constexpr Size PieScreen{640, 480};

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

class PointerTest : public WindowTest {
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

TEST_F(PointerTest, TheMagnifierAndTheInfoLineShowOverThePictureOnly) {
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

}  // namespace
