// The lecture on a projector, in a real window on a virtual X server with
// no window manager: at 640x480, 1024x768, 1280x960 and 1920x1080, in the
// classic layout and the lecture's, with the info line, the subtitles, the
// table and the source shown, no line of text runs out of the window (no
// glyph cut at its edge); the lecture opens on the whole desktop; and F11
// with no window manager makes the window cover the screen, its picture
// shown whole, and gives its size back after.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "support/process.hpp"
#include "support/xvfb.hpp"
#include "window_fixture.hpp"

namespace {

using namespace window_fixture;  // NOLINT(google-build-using-namespace)
using Rgb = std::array<std::uint8_t, 3>;

// The colours of the info lines' and the panels' paper.
constexpr Rgb InfoPaper{0x20, 0x20, 0x60};
constexpr Rgb PanelPaper{0x10, 0x10, 0x30};

bool Near(const Rgb& a, const Rgb& b) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(int{a[i]} - int{b[i]}) > 24) {
            return false;
        }
    }
    return true;
}

struct Look {
    int info_rows = 0;   // rows of the window that are info lines
    int panel_rows = 0;  // rows ending in a panel's paper
    int rows_cut = 0;    // of those, rows with ink at the window's right edge
    int first_cut_row = -1;
};

// Rows that begin (info lines) or end (the docked or side panels) in a
// paper colour are rows of text: their last two columns must be paper, so
// no glyph stands cut at the edge.
Look LookAt(const testsupport::RgbImage& shot) {
    Look look;
    for (int y = 0; y < shot.height; ++y) {
        const bool info = Near(shot.at(0, y), InfoPaper);
        const bool panel = Near(shot.at(shot.width - 8, y), PanelPaper);
        if (!info && !panel) {
            continue;
        }
        const Rgb paper = info ? InfoPaper : PanelPaper;
        look.info_rows += info ? 1 : 0;
        look.panel_rows += panel ? 1 : 0;
        for (int x = shot.width - 2; x < shot.width; ++x) {
            const Rgb at = shot.at(x, y);
            // A line's own highlight is paper too.
            const bool highlight = at[2] > at[0] && at[2] > at[1];
            if (!Near(at, paper) && !highlight) {
                if (look.rows_cut++ == 0) {
                    look.first_cut_row = y;
                }
                break;
            }
        }
    }
    return look;
}

struct LectureCase {
    int width;
    int height;
    bool lecture;
};

void PrintTo(const LectureCase& c, std::ostream* out) {
    *out << (c.lecture ? "lecture " : "classic ") << c.width << "x" << c.height;
}

class WindowLectureTest : public ::testing::TestWithParam<LectureCase> {
  protected:
    void SetUp() override {
        if (!testsupport::Xvfb::installed()) {
            GTEST_SKIP() << "Xvfb is not installed: the real window cannot be tested here";
        }
        server = std::make_unique<testsupport::Xvfb>(GetParam().width, GetParam().height);
        ASSERT_TRUE(server->running());
        dir = testsupport::MakeTempDir("window-lecture");
    }
    void TearDown() override {
        server.reset();
        if (!dir.empty()) {
            std::filesystem::remove_all(dir);
        }
    }

    std::unique_ptr<testsupport::Xvfb> server;
    std::string dir;
};

TEST_P(WindowLectureTest, NoLineOfTextRunsOutOfTheWindow) {
    const LectureCase& c = GetParam();
    std::map<std::string, std::string> env{{"RASTERLAB_SUBTITLES", "en"},
                                           {"RASTERLAB_SPEED", "2000"}};
    if (c.lecture) {
        env["RASTERLAB_LAYOUT"] = "lecture";
    }
    RunningProgram program("lines", server->display(), dir, env);
    const auto window = testsupport::FindWindow(server->display(), "lines");
    ASSERT_TRUE(window.has_value());
    // At the first wait: the caption and its subtitle are there.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(dir + "/lines-1.png") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    // Slowed, the info line shows by itself.
    for (const std::string key : {"F9", "shift+F9", "Left"}) {
        ASSERT_TRUE(testsupport::PressKey(server->display(), *window, key)) << key;
    }
    std::optional<Look> look;
    std::optional<testsupport::RgbImage> shot;
    while (std::chrono::steady_clock::now() < deadline) {
        shot = testsupport::Screenshot(server->display(), *window);
        if (shot) {
            look = LookAt(*shot);
            if (look->info_rows > 0 && look->panel_rows > 0) {
                break;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(look.has_value());
    EXPECT_GT(look->info_rows, 0) << "the info line is shown";
    EXPECT_GT(look->panel_rows, 0) << "the table and the source are shown";
    EXPECT_EQ(look->rows_cut, 0) << "text at the right edge in row " << look->first_cut_row;
    if (c.lecture) {
        EXPECT_EQ(shot->width, c.width) << "the lecture opens on the whole desktop";
        EXPECT_EQ(shot->height, c.height);
    }
    ASSERT_TRUE(testsupport::PressKey(server->display(), *window, "ctrl+c"));
    EXPECT_EQ(program.finish().exit_code, 255);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowLectureTest,
    ::testing::Values(LectureCase{640, 480, false}, LectureCase{1024, 768, false},
                      LectureCase{1280, 960, false}, LectureCase{1920, 1080, false},
                      LectureCase{640, 480, true}, LectureCase{1024, 768, true},
                      LectureCase{1280, 960, true}, LectureCase{1920, 1080, true}),
    [](const auto& param) {
        return std::string(param.param.lecture ? "Lecture" : "Classic") +
               std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
    });

// F11 with no window manager: the window covers the whole screen and shows
// the picture at that size (never a frame for the screen squeezed into the
// window's old size); F11 again gives its size back.
TEST_F(WindowTest, FullScreenWithoutAWindowManagerCoversTheScreenAndComesBack) {
    RunningProgram program("lines", display(), snapshots);
    const auto window = find_window("lines");
    ASSERT_TRUE(window.has_value());
    ASSERT_EQ(wait_until_shown(*window, "lines", 1, {}), "");
    const auto before = screenshot(*window);
    ASSERT_TRUE(before.has_value());
    ASSERT_LT(before->width, DesktopWidth);

    press(*window, "F11");
    std::optional<testsupport::RgbImage> covering;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        covering = screenshot(*window);
        if (covering && covering->width == DesktopWidth && covering->height == DesktopHeight) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(covering.has_value());
    EXPECT_EQ(covering->width, DesktopWidth);
    EXPECT_EQ(covering->height, DesktopHeight);
    EXPECT_EQ(wait_until_shown(*window, "lines", 1, {}), "") << "the picture at the screen's size";

    press(*window, "F11");
    std::optional<testsupport::RgbImage> after;
    while (std::chrono::steady_clock::now() < deadline + 15s) {
        after = screenshot(*window);
        if (after && after->width == before->width) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->width, before->width);
    EXPECT_EQ(after->height, before->height);
    EXPECT_EQ(wait_until_shown(*window, "lines", 1, {}), "");
    press(*window, "ctrl+c");
    EXPECT_EQ(program.finish().exit_code, 255);
}

}  // namespace
