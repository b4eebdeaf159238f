// lines run as a real process with its routines watched: the step table
// against values worked out here for a few segments of each method, and
// the watched values on the trace lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/watched_run.hpp"

namespace {

using testsupport::CsvRow;

// One watched run for all the tests below.
const testsupport::WatchedRun& WatchedLines() {
    static const auto run = testsupport::RunWatched("lines", "\n\n\n");
    return run;
}

const std::vector<CsvRow>& TableRows() {
    static const auto rows = testsupport::ParseCsv(WatchedLines().table);
    return rows;
}

// The rows of the k-th call of a routine, in order.
std::vector<CsvRow> CallRows(const std::string& routine, int k) {
    std::vector<CsvRow> found;
    for (const auto& row : TableRows()) {
        if (row.at("routine") == routine && row.at("routine_call") == std::to_string(k)) {
            found.push_back(row);
        }
    }
    return found;
}

double Number(const CsvRow& row, const std::string& column) {
    return std::stod(row.at(column));
}

int Integer(const CsvRow& row, const std::string& column) {
    return std::stoi(row.at(column));
}

struct Segment {
    int x1;
    int y1;
    int x2;
    int y2;
};

TEST(LinesWatched, RunsAsUsualAndNumbersItsSteps) {
    ASSERT_EQ(WatchedLines().result.exit_code, 0) << WatchedLines().result.err;
    ASSERT_FALSE(TableRows().empty());
    for (std::size_t i = 0; i < TableRows().size(); ++i) {
        ASSERT_EQ(TableRows()[i].at("step"), std::to_string(i + 1));
    }
    EXPECT_EQ(TableRows().front().at("call"), "ClearDevice()");
    EXPECT_EQ(TableRows().front().at("routine"), "");
    // Eight calls of each method, and the axes belong to none of them.
    EXPECT_EQ(CallRows("StepLine", 8).size(), 51U);
    EXPECT_TRUE(CallRows("StepLine", 9).empty());
    EXPECT_EQ(CallRows("DdaLine", 8).size(), 50U);
    EXPECT_EQ(CallRows("BresenhamLine", 8).size(), 61U);
    for (const auto& row : TableRows()) {
        if (row.at("call").starts_with("Line(")) {
            EXPECT_EQ(row.at("routine"), "") << row.at("call");
        }
    }
}

// The table numbers the steps as the timeline does, whose numbers the
// window's info line shows beside the values: the captions and prompts
// painted on the screen and the echo of each Enter are steps too.
TEST(LinesWatched, EveryStepOfTheScreenIsARowInItsPlace) {
    std::vector<std::string> calls;
    for (const auto& row : TableRows()) {
        calls.push_back(row.at("call"));
    }
    // The first panel's last pixel, then its caption, its prompt, the Enter
    // typed, and the second panel.
    const auto last = std::find(calls.begin(), calls.end(), "PutPixel(160,125,15)");
    ASSERT_GE(std::distance(last, calls.end()), 7);
    const std::vector<std::string> between(last + 1, last + 7);
    EXPECT_THAT(between, ::testing::ElementsAre(::testing::StartsWith("Write(\""), "WriteLn()",
                                                ::testing::StartsWith("Write(\""), "WriteLn()",
                                                "ReadLn()", "Line(210,100,410,100)"));

    // Row by row, the trace's calls that draw on the screen.
    std::vector<std::string> drawn;
    std::istringstream trace(WatchedLines().trace);
    for (std::string line; std::getline(trace, line);) {
        const std::string name = line.substr(0, line.find('('));
        if (name == "ClearDevice" || name == "SetBkColor" || name == "Line" || name == "PutPixel" ||
            name == "Write" || name == "WriteLn" || name == "ReadLn") {
            // Less the watched values: a call ends at its last parenthesis
            // before them.
            const auto values = line.find(") ");
            drawn.push_back(values == std::string::npos ? line : line.substr(0, values + 1));
        }
    }
    EXPECT_EQ(drawn, calls);
}

TEST(LinesWatched, StepLineRowsFollowTheLineEquation) {
    // Panel 1's segments 1, 6 and 7.
    const std::vector<std::pair<int, Segment>> segments{
        {1, {120, 50, 122, 5}}, {6, {65, 35, 80, 85}}, {7, {40, 125, 90, 115}}};
    for (const auto& [k, s] : segments) {
        const double slope = double(s.y2 - s.y1) / double(s.x2 - s.x1);
        const double intercept = s.y1 - s.x1 * slope;
        const auto call = CallRows("StepLine", k);
        ASSERT_EQ(call.size(), static_cast<std::size_t>(s.x2 - s.x1 + 1)) << "segment " << k;
        for (std::size_t i = 0; i < call.size(); ++i) {
            const auto& row = call[i];
            const int x = s.x1 + static_cast<int>(i);
            const double exact = x * slope + intercept;
            EXPECT_EQ(row.at("call"), "PutPixel(" + std::to_string(x) + "," + row.at("y") + ",15)");
            EXPECT_EQ(Integer(row, "x"), x);
            EXPECT_EQ(Integer(row, "StepX"), x);
            EXPECT_EQ(Integer(row, "y"), static_cast<int>(std::round(exact))) << "x " << x;
            EXPECT_EQ(Number(row, "Slope"), slope);
            EXPECT_EQ(Number(row, "Intercept"), intercept);
            EXPECT_EQ(Number(row, "exact_y"), exact);
            EXPECT_EQ(Integer(row, "StepX1"), s.x1);
            EXPECT_EQ(row.at("DdaX"), "") << "another routine's column";
        }
    }
    EXPECT_EQ(Number(CallRows("StepLine", 1)[1], "exact_y"), 27.5);
}

TEST(LinesWatched, DdaRowsShowTheRoundedPointBeforeEachIncrement) {
    // Panel 2's segments 2 and 6.
    const std::vector<std::pair<int, Segment>> segments{{2, {360, 90, 410, 87}},
                                                        {6, {265, 35, 290, 85}}};
    for (const auto& [k, s] : segments) {
        const int length = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1));
        const double dx = double(s.x2 - s.x1) / length;
        const double dy = double(s.y2 - s.y1) / length;
        const auto call = CallRows("DdaLine", k);
        ASSERT_EQ(call.size(), static_cast<std::size_t>(length)) << "segment " << k;
        int x = s.x1;
        int y = s.y1;
        for (std::size_t i = 0; i < call.size(); ++i) {
            const auto& row = call[i];
            EXPECT_EQ(Integer(row, "x"), x) << "segment " << k << " step " << i;
            EXPECT_EQ(Integer(row, "y"), y) << "segment " << k << " step " << i;
            EXPECT_EQ(Integer(row, "DdaX"), x);
            EXPECT_EQ(Integer(row, "DdaY"), y);
            EXPECT_EQ(Integer(row, "I"), static_cast<int>(i) + 1);
            EXPECT_EQ(Integer(row, "DdaLength"), length);
            EXPECT_EQ(Number(row, "Dx"), dx);
            EXPECT_EQ(Number(row, "Dy"), dy);
            x = static_cast<int>(std::round(x + dx));
            y = static_cast<int>(std::round(y + dy));
        }
    }
    // The sixth segment's x moves at every step: it ends 24 columns past DdaX2.
    EXPECT_EQ(Integer(CallRows("DdaLine", 6).back(), "x"), 314);
}

// The staircase with its error term before each pixel, one row per pixel:
// a pixel at the top of every pass and one after every minor step.
struct BresenhamRow {
    int x;
    int y;
    double error;
    int pass;
};

std::vector<BresenhamRow> Staircase(const Segment& s) {
    const auto sign = [](int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    double major = std::abs(s.x2 - s.x1);
    double minor = std::abs(s.y2 - s.y1);
    const bool swapped = minor > major;
    if (swapped) {
        std::swap(major, minor);
    }
    int x = s.x1;
    int y = s.y1;
    double error = 2 * minor - major;
    std::vector<BresenhamRow> staircase;
    int pass = 0;
    for (pass = 1; pass <= static_cast<int>(major); ++pass) {
        staircase.push_back({x, y, error, pass});
        while (error >= 0) {
            (swapped ? x : y) += swapped ? sign(s.x2 - s.x1) : sign(s.y2 - s.y1);
            error -= 2 * major;
            staircase.push_back({x, y, error, pass});
        }
        (swapped ? y : x) += swapped ? sign(s.y2 - s.y1) : sign(s.x2 - s.x1);
        error += 2 * minor;
    }
    staircase.push_back({x, y, error, pass - 1});
    return staircase;
}

TEST(LinesWatched, BresenhamRowsShowTheErrorTermOfEachPixel) {
    // Panel 3's segments 2 (exchanged) and 7.
    const std::vector<std::pair<int, Segment>> segments{{2, {560, 50, 565, 5}},
                                                        {7, {460, 125, 510, 115}}};
    for (const auto& [k, s] : segments) {
        const auto expected = Staircase(s);
        const auto call = CallRows("BresenhamLine", k);
        ASSERT_EQ(call.size(), expected.size()) << "segment " << k;
        for (std::size_t i = 0; i < call.size(); ++i) {
            const auto& row = call[i];
            EXPECT_EQ(Integer(row, "x"), expected[i].x) << "segment " << k << " pixel " << i;
            EXPECT_EQ(Integer(row, "y"), expected[i].y) << "segment " << k << " pixel " << i;
            EXPECT_EQ(Integer(row, "BresenhamX"), expected[i].x);
            EXPECT_EQ(Integer(row, "BresenhamY"), expected[i].y);
            EXPECT_EQ(Number(row, "ErrorTerm"), expected[i].error)
                << "segment " << k << " pixel " << i;
            EXPECT_EQ(Integer(row, "I"), expected[i].pass);
            EXPECT_EQ(Integer(row, "Interchange"), k == 2 ? 1 : 0);
        }
    }
    // (560,50) to (565,5): Dx and Dy exchanged, the first error term
    // 2 x 5 - 45.
    EXPECT_EQ(Number(CallRows("BresenhamLine", 2).front(), "ErrorTerm"), -35);
}

TEST(LinesWatched, TraceLinesCarryTheirRoutinesValues) {
    EXPECT_THAT(WatchedLines().trace,
                ::testing::HasSubstr("\nPutPixel(121,28,15) StepLine#1 StepX1=120 StepY1=50 "
                                     "StepX2=122 StepY2=5 StepX=121 Slope=-22.5 Intercept=2750 "
                                     "exact_y=27.5\n"));
    EXPECT_THAT(WatchedLines().trace,
                ::testing::HasSubstr("\nPutPixel(360,90,12) DdaLine#2 DdaX1=360 DdaY1=90 DdaX2=410 "
                                     "DdaY2=87 DdaLength=50 I=1 DdaX=360 DdaY=90 Dx=1 Dy=-0.06\n"));
    // A call of no routine is traced as without the watch.
    EXPECT_THAT(WatchedLines().trace, ::testing::HasSubstr("\nLine(210,100,410,100)\n"));
    EXPECT_THAT(WatchedLines().trace, ::testing::HasSubstr("\nSetColor(10)\n"));
}

TEST(LinesWatched, ComparisonShowsTheStepMethodsDots) {
    EXPECT_THAT(WatchedLines().comparison,
                ::testing::HasSubstr("| StepLine | 1 | (120,50) to (122,5) | 3 | 3 | 0.022 | 0.007 "
                                     "| 2 | 0 | 0 | 0 |\n"));
    // The DDA's sixth segment crosses the vertical axis at (310,80): one
    // point on a pixel already on the screen, none on one it set itself.
    EXPECT_THAT(WatchedLines().comparison,
                ::testing::HasSubstr("| DdaLine | 6 | (265,35) to (290,85) | 50 | 50 | 24.021 | "
                                     "11.088 | 0 | 0 | 0 | 1 |\n"));
    EXPECT_THAT(WatchedLines().comparison, ::testing::HasSubstr("Distances are in square pixels"));
    EXPECT_THAT(WatchedLines().comparison,
                ::testing::HasSubstr("| BresenhamLine | 5 | (530,90) to (560,60) | 61 | 61 |"));
}

// Under /dev/null, a file, no directory can ever be made.
TEST(LinesWatched, ATableThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", "headless"}, {"RASTERLAB_TABLE", "/dev/full"}};
    options.unset_env = {"RASTERLAB_DRIVE_C", "RASTERLAB_TRACE", "RASTERLAB_SNAPSHOTS"};
    options.stdin_bytes = "\n\n\n";
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("lines"), options);
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_EQ(result.err,
              "rasterlab: RASTERLAB_TABLE: cannot write /dev/full: No space left on device\n");
}

}  // namespace
