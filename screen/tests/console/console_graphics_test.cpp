// The console in graphics mode, run as the demo programs run: headless,
// keys from standard input, the screen seen through its snapshots.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver_file.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"

namespace {

using testsupport::IndexedImage;

constexpr int CellHeight = 14;  // VGAMed

struct GraphicsRun {
    testsupport::ProcessResult result;
    std::vector<IndexedImage> shots;
    std::string trace;
};

GraphicsRun RunInGraphicsMode(const std::string& scenario, const std::string& typed) {
    const std::string dir = testsupport::MakeTempDir("console-graphics");
    testsupport::ProcessOptions options;
    options.env = {{"CONSOLE_PROBE", scenario},
                   {"LC_ALL", "C.UTF-8"},
                   {"RASTERLAB_DISPLAY", "headless"},
                   {"RASTERLAB_SNAPSHOTS", dir},
                   {"RASTERLAB_TRACE", dir + "/trace"}};
    options.stdin_bytes = typed;
    GraphicsRun run;
    run.result = testsupport::RunProcess(testsupport::BuiltProgram("console_probe"), options);
    for (int k = 1;; ++k) {
        auto shot =
            testsupport::ReadIndexedPng(dir + "/console_probe-" + std::to_string(k) + ".png");
        if (!shot) {
            break;
        }
        run.shots.push_back(*shot);
    }
    run.trace = testsupport::ReadFile(dir + "/trace");
    return run;
}

const screen::detail::BitmapFont& Font() {
    static const screen::detail::BitmapFont font = [] {
        const std::string bytes =
            testsupport::ReadFile(std::string(RASTERLAB_DRIVES_DIR) + "/c/BGI/EGAVGA.BGI");
        const auto driver = screen::detail::ParseDriver(std::span(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));  // NOLINT
        return driver ? driver->font14 : screen::detail::BitmapFont{};
    }();
    return font;
}

// The cells from column first on show text (code page 866) in colour on 0.
::testing::AssertionResult ShowsText(const IndexedImage& shot, int first, int row,
                                     std::string_view text, std::uint8_t colour) {
    if (Font().height != CellHeight) {
        return ::testing::AssertionFailure() << "no 8x14 console font in the driver";
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int column = first + static_cast<int>(i);
        const auto glyph = Font().glyph(static_cast<std::uint8_t>(text[i]));
        for (int y = 0; y < CellHeight; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool set =
                    (glyph[static_cast<std::size_t>(y)] & (0x80U >> static_cast<unsigned>(x))) != 0;
                const int px = (column - 1) * 8 + x;
                const int py = (row - 1) * CellHeight + y;
                if (shot.at(px, py) != (set ? colour : 0)) {
                    return ::testing::AssertionFailure()
                           << "cell " << column << "," << row << " pixel " << px << "," << py;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ConsoleGraphics, EchoIsPaintedInTheDefaultColourEvenWithDirectVideo) {
    // Backspace takes the b, Esc the whole "acd"; the arrow key is dropped.
    const auto run = RunInGraphicsMode("graphics-echo",
                                       "ab\x7F"
                                       "cd\x1Bxy\x1B[Dz\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    // DirectVideo true: Write goes to the text screen, in graphics mode too.
    EXPECT_EQ(run.result.out, "direct\ntext\n");
    ASSERT_EQ(run.shots.size(), 2U);
    EXPECT_TRUE(ShowsText(run.shots[0], 1, 2, "     ", 0));  // the wait begins on a clear screen
    // One cursor for both: the text written moved it to row 2, and nothing
    // of it was painted.
    EXPECT_TRUE(ShowsText(run.shots[1], 1, 1, "      ", 0));
    EXPECT_TRUE(ShowsText(run.shots[1], 1, 2, "xyz  ", screen::LightGray));
}

TEST(ConsoleGraphics, CtrlBreakWhileWaitingEndsWithCaretCAndLeavesGraphicsModeStanding) {
    const auto run = RunInGraphicsMode("graphics-break",
                                       "ab\x03"
                                       "cd\n");
    EXPECT_EQ(run.result.exit_code, 255);
    EXPECT_EQ(run.result.out, "^C\n");
    ASSERT_EQ(run.shots.size(), 2U);  // the wait, and the end of the program
    const IndexedImage& last = run.shots[1];
    EXPECT_TRUE(ShowsText(last, 1, 16, "\x8C\xA5\xE2\xAE\xA4", screen::Magenta));
    EXPECT_TRUE(ShowsText(last, 1, 17, "ab ", screen::Magenta));
    EXPECT_NE(run.trace.find("TextColor(5)\nGotoXY(1,16)\nWrite(\"Метод\")\nWriteLn()\nReadLn()\n"),
              std::string::npos)
        << run.trace;
    EXPECT_EQ(run.trace.find("never"), std::string::npos);
}

}  // namespace
