// circles run as a real process on the headless screen: both circles, the
// captions, the second prompt over the first, and the end without a driver.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/snapshot_run.hpp"
#include "support/text_cells.hpp"

namespace {

using testsupport::CellColours;
using testsupport::CellPixels;
using testsupport::IndexedImage;

constexpr int CellHeight = 14;
const std::set<std::uint8_t> Blank = {0};
const std::set<std::uint8_t> Letter = {0, 5};

testsupport::SnapshotRun RunCircles(const std::string& typed) {
    return testsupport::RunWithSnapshots("circles", typed);
}

std::size_t CountColour(const IndexedImage& image, std::uint8_t colour) {
    std::size_t count = 0;
    for (const auto pixel : image.pixels) {
        count += pixel == colour ? 1 : 0;
    }
    return count;
}

TEST(CirclesProgram, DrawsBothCirclesAndWritesTheSecondPromptOverTheFirst) {
    const auto run = RunCircles("\n\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(run.result.err, "");
    // A snapshot at each of the two waits and one at CloseGraph.
    ASSERT_EQ(run.shots.size(), 3U);
    const IndexedImage& first = run.shots[0];
    const IndexedImage& second = run.shots[1];
    ASSERT_EQ(first.width, 640);
    ASSERT_EQ(first.height, 350);

    EXPECT_EQ(CountColour(first, 12), 320U);
    EXPECT_EQ(CountColour(first, 14), 0U);
    EXPECT_EQ(CountColour(second, 12), 320U);
    EXPECT_EQ(CountColour(second, 14), 226U);
    EXPECT_EQ(second.pixels, run.shots[2].pixels);

    // "1-й метод" at column 2 and the prompt under it.
    EXPECT_EQ(CellColours(first, 1, 16, CellHeight), Blank);
    for (int column = 2; column <= 17; ++column) {
        EXPECT_EQ(CellColours(first, column, 17, CellHeight),
                  column == 9 ? Blank : Letter)  // "Нажмите Enter..." has its blank at 9
            << "column " << column;
    }
    EXPECT_EQ(CellColours(first, 16, 16, CellHeight), Blank);

    // Row 17 after the second prompt: columns 1 to 15 blank, the prompt in
    // 16 to 31, the very same cells the first prompt had in 2 to 17.
    for (int column = 1; column <= 15; ++column) {
        EXPECT_EQ(CellColours(second, column, 17, CellHeight), Blank) << "column " << column;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(CellPixels(second, 16 + i, 17, CellHeight),
                  CellPixels(first, 2 + i, 17, CellHeight))
            << "prompt letter " << i;
    }
    EXPECT_EQ(CellColours(second, 32, 17, CellHeight), Blank);
    // Both captions remain: "1-й метод" in 2 to 10, "2-й метод" in 16 to 24.
    for (int i = 0; i < 9; ++i) {
        const auto expected = i == 3 ? Blank : Letter;
        EXPECT_EQ(CellColours(second, 2 + i, 16, CellHeight), expected) << "caption 1, " << i;
        EXPECT_EQ(CellColours(second, 16 + i, 16, CellHeight), expected) << "caption 2, " << i;
    }
    EXPECT_NE(CellPixels(second, 2, 16, CellHeight), CellPixels(second, 16, 16, CellHeight));
}

TEST(CirclesProgram, EchoesTypedTextOnRowEighteenInMagenta) {
    const auto run = RunCircles("abc\n\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    ASSERT_EQ(run.shots.size(), 3U);
    EXPECT_EQ(CellColours(run.shots[0], 1, 18, CellHeight), Blank);
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(CellColours(run.shots[1], column, 18, CellHeight), Letter) << column;
    }
    EXPECT_EQ(CellColours(run.shots[1], 4, 18, CellHeight), Blank);
}

TEST(CirclesProgram, WithoutADriverStopsAtTheFirstDrawingCall) {
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", "headless"},
                   {"RASTERLAB_DRIVE_C", testsupport::MakeTempDir("circles-no-driver")}};
    options.stdin_bytes = "\n\n";
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("circles"), options);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
}

}  // namespace
