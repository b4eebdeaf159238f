// The watched routines in a real window on a virtual X server: looking back
// at a step of StepLine under the magnifier shows the ideal segment over
// the pixels, and only there.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "window_fixture.hpp"

namespace {

using namespace window_fixture;  // NOLINT(google-build-using-namespace)

constexpr Size LinesScreen{640, 350};

// The overlay's orange, allowing for the window's smooth scaling.
bool Orange(const std::array<std::uint8_t, 3>& rgb) {
    return rgb[0] >= 0xD0 && rgb[1] >= 0x60 && rgb[1] <= 0xB0 && rgb[2] <= 0x50;
}

struct OrangeSeen {
    int count = 0;
    int left = 1 << 30;
    int right = -1;
    int top = 1 << 30;
    int bottom = -1;
};

OrangeSeen FindOrange(const RgbImage& shot) {
    OrangeSeen seen;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (Orange(shot.at(x, y))) {
                ++seen.count;
                seen.left = std::min(seen.left, x);
                seen.right = std::max(seen.right, x);
                seen.top = std::min(seen.top, y);
                seen.bottom = std::max(seen.bottom, y);
            }
        }
    }
    return seen;
}

class WatchedRoutinesWindowTest : public WindowTest {
  protected:
    // A screenshot once two in a row are the same.
    static std::optional<RgbImage> settled(const std::string& window) {
        std::optional<RgbImage> last;
        for (int tries = 0; tries < 50; ++tries) {
            std::this_thread::sleep_for(100ms);
            auto shot = screenshot(window);
            if (shot && last && shot->pixels == last->pixels) {
                return shot;
            }
            last = std::move(shot);
        }
        return std::nullopt;
    }
};

TEST_F(WatchedRoutinesWindowTest, TheIdealSegmentShowsUnderTheMagnifierOnly) {
    RunningProgram program("lines", display(), snapshots);
    const auto window = find_window("lines");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "lines", 1, {}), "");

    // Back over the prompt and the caption (two Writes, two WriteLns) to
    // the last PutPixel of StepLine's eighth segment, (110,115) to
    // (160,125).
    for (int k = 0; k < 4; ++k) {
        press(*window, "Left");
    }
    const auto before = settled(*window);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(FindOrange(*before).count, 0) << "no shape without the magnifier";

    // The magnifier over (150,123), a pixel of that segment.
    const auto [wx, wy] = window_point(LinesScreen, {before->width, before->height}, 150, 123);
    ASSERT_EQ(testsupport::RunXTool(display(), {"xdotool", "mousemove", "--window", *window,
                                                std::to_string(wx), std::to_string(wy)})
                  .exit_code,
              0);
    press(*window, "F3");
    const auto magnified = settled(*window);
    ASSERT_TRUE(magnified.has_value());
    const auto seen = FindOrange(*magnified);
    EXPECT_GT(seen.count, 50);
    // All of it near the pointer, inside the lens (two fifths of the window
    // each way around it), and running left to right as the segment does.
    EXPECT_LT(std::abs(seen.left - wx), magnified->width / 5 + 4);
    EXPECT_LT(std::abs(seen.right - wx), magnified->width / 5 + 4);
    EXPECT_LT(std::abs(seen.top - wy), magnified->height / 5 + 4);
    EXPECT_LT(std::abs(seen.bottom - wy), magnified->height / 5 + 4);
    EXPECT_GT(seen.right - seen.left, 2 * (seen.bottom - seen.top)) << "a shallow segment";

    press(*window, "F3");
    press(*window, "End");
    press(*window, "F5");  // Left paused the drawing: it goes on
    for (int k = 0; k < 3; ++k) {
        press(*window, "Return");
    }
    EXPECT_EQ(program.finish().exit_code, 0);
}

}  // namespace
