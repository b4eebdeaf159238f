// circles run as a real process with its routines watched: every pixel is
// a step of the right circle, Plot4's four PutPixels included, and the
// comparison table gives the figures the two methods are known for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/watched_run.hpp"

namespace {

using testsupport::CsvRow;

TEST(CirclesWatched, EachPixelBelongsToItsCircleAndTheFiguresFollow) {
    const auto run = testsupport::RunWatched("circles", "\n\n");
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const auto rows = testsupport::ParseCsv(run.table);

    std::vector<CsvRow> param;
    std::vector<CsvRow> bresenham;
    for (const auto& row : rows) {
        if (row.at("routine") == "ParamCircle") {
            param.push_back(row);
        } else if (row.at("routine") == "BresenhamCircle") {
            bresenham.push_back(row);
        } else {
            EXPECT_FALSE(row.at("call").starts_with("PutPixel")) << row.at("step");
        }
    }
    // IEEE doubles make 25,121 passes; Plot4 makes four calls after each of
    // the 58 steps of the walk.
    ASSERT_EQ(param.size(), 25121U);
    ASSERT_EQ(bresenham.size(), 232U);
    std::set<std::string> calls;
    for (const auto& row : param) {
        calls.insert(row.at("routine_call"));
        EXPECT_EQ(row.at("colour"), "12");
    }
    for (const auto& row : bresenham) {
        calls.insert("B" + row.at("routine_call"));
        EXPECT_EQ(row.at("colour"), "14");
    }
    EXPECT_EQ(calls, (std::set<std::string>{"1", "B1"}));

    const auto pixel = [](const CsvRow& row) { return row.at("x") + "," + row.at("y"); };
    EXPECT_EQ(pixel(param[0]), "90,150");
    EXPECT_EQ(param[1].at("Angle"), "0.01");
    EXPECT_EQ(pixel(param[2]), "90,151");
    // The walk's first step, to the offsets (1, 40), in pass 1; all four
    // images carry the same values.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bresenham[i].at("Pass"), "1");
        EXPECT_EQ(bresenham[i].at("OffsetX"), "1");
        EXPECT_EQ(bresenham[i].at("OffsetY"), "40");
        EXPECT_EQ(bresenham[i].at("Angle"), "") << "ParamCircle's column";
    }
    EXPECT_EQ(bresenham.back().at("Pass"), "54");
    EXPECT_EQ(bresenham.back().at("OffsetY"), "-1");

    // The move column: each step's move from the offsets before it (the
    // first from the start offsets, (0, 40)), the same on all four images.
    int x = 0;
    int y = 40;
    for (std::size_t i = 0; i < bresenham.size(); ++i) {
        const int nx = std::stoi(bresenham[i].at("OffsetX"));
        const int ny = std::stoi(bresenham[i].at("OffsetY"));
        if (i % 4 == 0) {
            const std::string expected = nx != x && ny != y ? "D" : nx != x ? "H" : "V";
            EXPECT_EQ(bresenham[i].at("move"), expected) << "step " << i / 4 + 1;
            x = nx;
            y = ny;
        }
        EXPECT_EQ(bresenham[i].at("move"), bresenham[i - i % 4].at("move"));
    }
    EXPECT_EQ(param.front().at("move"), "") << "ParamCircle walks no offsets";

    // 320 distinct pixels, each plotted many times: 24,801 points land on
    // a pixel already set. The Bresenham circle sets 226 pixels, six of
    // them twice, and leaves its top and bottom pixels unset: two gaps.
    EXPECT_THAT(run.comparison, ::testing::HasSubstr("| ParamCircle | 1 | centre (50,150), radius "
                                                     "40 | 25121 | 320 |"));
    EXPECT_THAT(run.comparison, ::testing::HasSubstr("| 0 | 320 | 24801 | 24801 |\n"));
    EXPECT_THAT(run.comparison, ::testing::HasSubstr("| BresenhamCircle | 1 | centre (150,150), "
                                                     "radius 40 | 232 | 226 |"));
    EXPECT_THAT(run.comparison, ::testing::HasSubstr("| 2 | 6 | 6 | 6 |\n"));
}

}  // namespace
