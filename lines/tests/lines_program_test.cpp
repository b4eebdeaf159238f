// lines run as a real process on the headless screen: its snapshots, its
// captions and echo, and its end without a driver.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/process.hpp"
#include "support/snapshot_run.hpp"
#include "support/text_cells.hpp"

namespace {

using testsupport::CellColours;
using testsupport::IndexedImage;

constexpr int CellHeight = 14;
constexpr std::uint8_t Magenta = 5;

testsupport::SnapshotRun RunLines(const std::string& typed) {
    return testsupport::RunWithSnapshots("lines", typed);
}

IndexedImage Snapshot(const testsupport::SnapshotRun& run, int k) {
    if (k < 1 || static_cast<std::size_t>(k) > run.shots.size()) {
        ADD_FAILURE() << "no snapshot lines-" << k;
        return {};
    }
    return run.shots[static_cast<std::size_t>(k - 1)];
}

// Cells of columns [first, first + count) on a row: every cell holds
// nothing but colour 0 and Magenta, and those under a letter (not a blank)
// hold Magenta.
void ExpectMagentaText(const IndexedImage& image, int first, int row, std::u32string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int column = first + static_cast<int>(i);
        const auto colours = CellColours(image, column, row, CellHeight);
        const std::set<std::uint8_t> expected =
            text[i] == U' ' ? std::set<std::uint8_t>{0} : std::set<std::uint8_t>{0, Magenta};
        EXPECT_EQ(colours, expected) << "column " << column << ", row " << row;
    }
}

void ExpectBlankCells(const IndexedImage& image, int first, int last, int row) {
    for (int column = first; column <= last; ++column) {
        EXPECT_EQ(CellColours(image, column, row, CellHeight), std::set<std::uint8_t>{0})
            << "column " << column << ", row " << row;
    }
}

// Colours found in the rectangle [x1, x2] x [y1, y2].
std::set<std::uint8_t> ColoursIn(const IndexedImage& image, int x1, int y1, int x2, int y2) {
    std::set<std::uint8_t> colours;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            colours.insert(image.at(x, y));
        }
    }
    return colours;
}

struct Panel {
    int left;  // the panel's x range
    int right;
    std::uint8_t colour;  // of its segments
    int column;           // of its caption and prompt
    std::u32string_view caption;
};

constexpr Panel Panels[] = {
    {0, 200, 15, 1, U"Пошаговый алгоритм"},
    {210, 410, 12, 30, U"Метод ЦДА"},
    {420, 620, 9, 55, U"Алгоритм Брезенхейма"},
};
constexpr std::u32string_view Prompt = U"Нажмите Enter...";

TEST(LinesProgram, ShowsEachPanelWithItsCaptionAndKeepsThem) {
    const auto run = RunLines("\n\n\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(run.result.err, "");

    // One snapshot at each of the three waits and one at CloseGraph.
    const std::vector<IndexedImage>& shots = run.shots;
    ASSERT_EQ(shots.size(), 4U);
    for (const IndexedImage& shot : shots) {
        ASSERT_EQ(shot.width, 640);
        ASSERT_EQ(shot.height, 350);
    }

    for (int p = 0; p < 3; ++p) {
        const Panel& panel = Panels[p];
        const IndexedImage& shot = shots[static_cast<std::size_t>(p)];
        SCOPED_TRACE(testing::Message() << "panel " << p + 1);
        // Axes and segments of this panel; nothing yet of the next one.
        EXPECT_EQ(ColoursIn(shot, panel.left, 0, panel.right, 200),
                  (std::set<std::uint8_t>{0, 10, panel.colour}));
        if (p < 2) {
            const Panel& next = Panels[p + 1];
            EXPECT_EQ(ColoursIn(shot, next.left + 1, 0, next.right, 200),
                      std::set<std::uint8_t>{0});
            ExpectBlankCells(shot, next.column, next.column + 20, 16);
        }
        ExpectMagentaText(shot, panel.column, 16, panel.caption);
        ExpectMagentaText(shot, panel.column, 17, Prompt);
        ExpectBlankCells(shot, panel.column + static_cast<int>(panel.caption.size()),
                         panel.column + static_cast<int>(panel.caption.size()), 16);
        // Nothing leaves the panels and the text rows.
        EXPECT_EQ(ColoursIn(shot, 621, 0, 639, 209), std::set<std::uint8_t>{0});
        EXPECT_EQ(ColoursIn(shot, 0, 201, 639, 209), std::set<std::uint8_t>{0});
    }

    // Nothing is erased: what each snapshot shows stays in the next.
    for (std::size_t k = 1; k < shots.size(); ++k) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < shots[k - 1].pixels.size(); ++i) {
            if (shots[k - 1].pixels[i] != 0 && shots[k].pixels[i] != shots[k - 1].pixels[i]) {
                ++changed;
            }
        }
        EXPECT_EQ(changed, 0U) << "between snapshots " << k << " and " << k + 1;
    }
    EXPECT_EQ(shots[3].pixels, shots[2].pixels);

    // The sixth DDA segment is drawn over the vertical axis.
    EXPECT_EQ(shots[3].at(310, 80), 12);
    EXPECT_EQ(shots[3].at(310, 81), 10);
}

TEST(LinesProgram, EchoesTypedTextOnRowEighteen) {
    const auto run = RunLines("abc\n\nxy\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const auto second = Snapshot(run, 2);
    ExpectMagentaText(second, 1, 18, U"abc");
    ExpectBlankCells(second, 4, 80, 18);
    const auto last = Snapshot(run, 4);
    // Each wait echoes at row 18, column 1, over what the one before left.
    ExpectMagentaText(last, 1, 18, U"xy");
}

TEST(LinesProgram, WithoutGraphicsModeStopsAtTheFirstDrawingCall) {
    const std::string empty = testsupport::MakeTempDir("lines-no-driver");
    for (const auto& env : std::vector<std::map<std::string, std::string>>{
             {{"RASTERLAB_DISPLAY", "headless"}, {"RASTERLAB_DRIVE_C", empty}},
             {{"RASTERLAB_DISPLAY", "none"}}}) {
        testsupport::ProcessOptions options;
        options.env = env;
        options.stdin_bytes = "\n\n\n";
        const auto result = testsupport::RunProcess(testsupport::BuiltProgram("lines"), options);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
    }
}

}  // namespace
