// `rasterlab exercise check --watch` in a real window on a virtual X
// server: a student's Bresenham line with a slip opens on its failing case,
// held at the first difference with the difference overlay's two colours on
// screen, and goes on to its end when asked.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/png_file.hpp"
#include "window_fixture.hpp"

namespace {

using namespace window_fixture;  // NOLINT(google-build-using-namespace)
using Rgb = std::array<std::uint8_t, 3>;

// The overlay's colours: the program's pixels the student misses, and the
// student's the program does not plot.
constexpr Rgb Missing{0xA0, 0x50, 0xFF};
constexpr Rgb Extra{0xFF, 0x50, 0xA0};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Shows(const testsupport::RgbImage& shot, const Rgb& colour) {
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.at(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(WindowTest, WatchOpensPausedAtTheFirstDifferenceWithTheOverlaysColours) {
    // The program's own routine, a tie no longer taking the minor step.
    std::string routine = ReadFile(std::string(RASTERLAB_SOURCE_DIR) + "/lines/bresenham_line.cpp");
    const std::string tie = "while (ErrorTerm >= 0)";
    const auto at = routine.find(tie);
    ASSERT_NE(at, std::string::npos);
    routine.replace(at, tie.size(), "while (ErrorTerm > 0)");
    const std::string file = snapshots + "/slip.cpp";
    std::ofstream(file) << routine;

    RunningProgram check("exercise", display(), snapshots, {},
                         {"check", "lines", "BresenhamLine", file, "--watch"});
    // The check compiles the file first: the window comes after.
    std::optional<std::string> window;
    for (int tries = 0; tries < 600 && !window; ++tries) {
        window = find_window("exercise");
        if (!window) {
            std::this_thread::sleep_for(100ms);
        }
    }
    ASSERT_TRUE(window.has_value()) << "no watched window";
    bool both = false;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!both && std::chrono::steady_clock::now() < deadline) {
        const auto shot = screenshot(*window);
        both = shot && Shows(*shot, Missing) && Shows(*shot, Extra);
        if (!both) {
            std::this_thread::sleep_for(100ms);
        }
    }
    EXPECT_TRUE(both) << "the missing and the extra pixel marked in the magnifier";
    // Held there: the run has not reached its wait, where the screen is
    // snapshotted, as it would at once if it were not paused.
    EXPECT_FALSE(testsupport::ReadIndexedPng(snapshot("exercise", 1)).has_value());
    press(*window, "F5");
    bool waits = false;
    const auto later = std::chrono::steady_clock::now() + 15s;
    while (!waits && std::chrono::steady_clock::now() < later) {
        waits = testsupport::ReadIndexedPng(snapshot("exercise", 1)).has_value();
        if (!waits) {
            std::this_thread::sleep_for(100ms);
        }
    }
    EXPECT_TRUE(waits) << "going on, the run draws to its end and waits";
    press(*window, "Return");
    const auto result = check.finish();
    EXPECT_EQ(result.exit_code, 1) << "a case failed\n" << result.err;
    EXPECT_NE(result.err.find("watching case 6, paused at step 7"), std::string::npos)
        << result.err;
}

}  // namespace
