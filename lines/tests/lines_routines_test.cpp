// The three line routines against the pixels they must plot, read back from
// the trace of their PutPixel calls.

#include "lines_routines.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/traced_drawing.hpp"

namespace {

using testsupport::Pixel;
using testsupport::Point;

// The ends are ordered: x1, y1 is where drawing starts. Direction matters, since StepLine plots
// nothing when x1 is greater than x2.
struct Segment {
    std::int16_t x1;
    std::int16_t y1;
    std::int16_t x2;
    std::int16_t y2;
};

// The routines take no arguments and return nothing, so their inputs must already be in the
// lines:: variables when this runs. Calls other than PutPixel are dropped from the result.
std::vector<Pixel> Drawn(void (*routine)()) {
    return testsupport::PutPixels(
        testsupport::TracedCalls({.drives_dir = RASTERLAB_DRIVES_DIR}, [&] { routine(); }));
}

// Loads the routine's variables, then runs it. They keep their values afterwards, so a test can
// read StepX once this has returned.
std::vector<Pixel> StepPixels(const Segment& s) {
    lines::StepX1 = s.x1;
    lines::StepX2 = s.x2;
    lines::StepY1 = s.y1;
    lines::StepY2 = s.y2;
    return Drawn(lines::StepLine);
}

std::vector<Pixel> DdaPixels(const Segment& s) {
    lines::DdaX1 = s.x1;
    lines::DdaX2 = s.x2;
    lines::DdaY1 = s.y1;
    lines::DdaY2 = s.y2;
    return Drawn(lines::DdaLine);
}

std::vector<Pixel> BresenhamPixels(const Segment& s) {
    lines::BresenhamX1 = s.x1;
    lines::BresenhamX2 = s.x2;
    lines::BresenhamY1 = s.y1;
    lines::BresenhamY2 = s.y2;
    return Drawn(lines::BresenhamLine);
}

// One pixel per column from x1: the i-th pixel at (x1 + i, ys[i]).
std::vector<Pixel> Columns(int x1, const std::vector<int>& ys, int colour) {
    std::vector<Pixel> pixels;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        pixels.push_back({x1 + static_cast<int>(i), ys[i], colour});
    }
    return pixels;
}

// Runs of equal y, as (count, y) pairs, one y per column.
std::vector<int> Runs(const std::vector<std::pair<int, int>>& runs) {
    // The pairs {3, 125}, {5, 124} expand to 125 three times and then 124 five times, which
    // Columns lays over eight successive columns.
    std::vector<int> ys;
    for (const auto& [count, y] : runs) {
        ys.insert(ys.end(), static_cast<std::size_t>(count), y);
    }
    return ys;
}

// A straight run of `count` pixels from (x1, y1), moving (sx, sy) a step.
std::vector<Pixel> StraightRun(int x1, int y1, int sx, int sy, int count, int colour) {
    std::vector<Pixel> pixels;
    pixels.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Counting from i = 0 includes the start, so the last pixel is count - 1 steps away. From
        // (320, 80) with step (0, -1) and count 45 the run stops at y = 36.
        pixels.push_back({x1 + i * sx, y1 + i * sy, colour});
    }
    return pixels;
}

// The list ys needs x2 - x1 + 1 values, as both end columns are plotted.
struct StepCase {
    Segment segment;
    std::vector<int> ys;  // one per column from x1
};

TEST(StepLine, PlotsOneRoundedPixelPerColumnOfThePanelSegments) {
    std::vector<int> diagonal;
    // Gives 31 values, 90 down to 60, one for each column from 110 to 140.
    for (int y = 90; y >= 60; --y) {
        diagonal.push_back(y);
    }
    // Each y is the exact line rounded to the nearest row. From (65, 35) to (80, 85) the slope is
    // 50/15, so the second column is 38.33, giving 38, and the third 41.67, giving 42. With slope
    // -0.2 from y = 125 the first three columns round to 125 and the fourth, 124.4, to 124, hence
    // the short runs of 3 at both ends.
    const std::vector<StepCase> cases = {
        {{120, 50, 122, 5}, {50, 28, 5}},  // 27.5 rounds to 28
        {{140, 50, 145, 5}, {50, 41, 32, 23, 14, 5}},
        {{160, 50, 170, 5}, {50, 46, 41, 37, 32, 28, 23, 19, 14, 10, 5}},
        {{120, 95, 170, 95}, Runs({{51, 95}})},
        {{110, 90, 140, 60}, diagonal},
        {{65, 35, 80, 85}, {35, 38, 42, 45, 48, 52, 55, 58, 62, 65, 68, 72, 75, 78, 82, 85}},
        {{40, 125, 90, 115},
         Runs({{3, 125},
               {5, 124},
               {5, 123},
               {5, 122},
               {5, 121},
               {5, 120},
               {5, 119},
               {5, 118},
               {5, 117},
               {5, 116},
               {3, 115}})},
        {{110, 115, 160, 125},
         Runs({{3, 115},
               {5, 116},
               {5, 117},
               {5, 118},
               {5, 119},
               {5, 120},
               {5, 121},
               {5, 122},
               {5, 123},
               {5, 124},
               {3, 125}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.segment.x1 << ", " << c.segment.y1 << ") to ("
                                        << c.segment.x2 << ", " << c.segment.y2 << ")");
        EXPECT_EQ(StepPixels(c.segment), Columns(c.segment.x1, c.ys, screen::White));
        // StepX must stop on the last plotted column, not one past it.
        EXPECT_EQ(lines::StepX, c.segment.x2);
    }
}

TEST(StepLine, RightToLeftPlotsNothing) {
    // The preset -7 shows that the routine leaves StepX untouched when there is no column to
    // visit.
    lines::StepX = -7;
    EXPECT_THAT(StepPixels({170, 5, 160, 50}), testing::IsEmpty());
    EXPECT_EQ(lines::StepX, -7);
}

TEST(StepLine, VerticalSegmentPlotsItsStartPixelOnly) {
    // x1 equals x2, so there is a single column and thus a single pixel, at y1, although the
    // segment spans 31 rows.
    EXPECT_EQ(StepPixels({30, 40, 30, 10}), (std::vector<Pixel>{{30, 40, screen::White}}));
}

// The expected length is the larger of the two coordinate spans, and dx and dy are the spans
// divided by it. It is also the number of pixels.
struct DdaCase {
    Segment segment;
    int length;
    double dx;
    double dy;
    std::vector<Pixel> pixels;
};

TEST(DdaLine, DrawsEachPanelSegmentAsAStraightRunWithoutItsEndPoint) {
    constexpr int red = screen::LightRed;
    // The position is rounded to whole pixels after each increment, so a fraction below one half
    // is lost every time. For (360, 90) to (410, 87), 90 - 0.06 rounds back to 90 at each of the
    // 50 steps and the run stays level.
    const std::vector<DdaCase> cases = {
        {{320, 80, 320, 35}, 45, 0, -1, StraightRun(320, 80, 0, -1, 45, red)},
        {{360, 90, 410, 87}, 50, 1, -0.06, StraightRun(360, 90, 1, 0, 50, red)},
        {{360, 75, 410, 70}, 50, 1, -0.1, StraightRun(360, 75, 1, 0, 50, red)},
        {{360, 60, 410, 50}, 50, 1, -0.2, StraightRun(360, 60, 1, 0, 50, red)},
        {{320, 90, 350, 60}, 30, 1, -1, StraightRun(320, 90, 1, -1, 30, red)},
        // +0.5 moves x at every step: the run ends 24 columns right of x2.
        {{265, 35, 290, 85}, 50, 0.5, 1, StraightRun(265, 35, 1, 1, 50, red)},
        {{250, 125, 300, 115}, 50, 1, -0.2, StraightRun(250, 125, 1, 0, 50, red)},
        {{320, 115, 370, 125}, 50, 1, 0.2, StraightRun(320, 115, 1, 0, 50, red)},
        // -0.5 leaves x where it is.
        {{10, 10, 8, 14}, 4, -0.5, 1, StraightRun(10, 10, 0, 1, 4, red)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.segment.x1 << ", " << c.segment.y1 << ") to ("
                                        << c.segment.x2 << ", " << c.segment.y2 << ")");
        // Values other than zero are planted first, so the zeros checked below must have been
        // stored by this run.
        lines::SignX = 3;
        lines::SignY = -3;
        EXPECT_EQ(DdaPixels(c.segment), c.pixels);
        EXPECT_EQ(lines::DdaLength, c.length);
        EXPECT_DOUBLE_EQ(lines::Dx, c.dx);
        EXPECT_DOUBLE_EQ(lines::Dy, c.dy);
        EXPECT_EQ(lines::SignX, 0);
        EXPECT_EQ(lines::SignY, 0);
    }
}

TEST(DdaLine, CoincidingEndPointsPlotNothing) {
    // The pixel count equals the length, so a length of 0 gives no pixels. BresenhamLine differs
    // here: it plots the one point.
    EXPECT_THAT(DdaPixels({50, 60, 50, 60}), testing::IsEmpty());
    EXPECT_EQ(lines::DdaLength, 0);
    EXPECT_EQ(lines::SignX, 0);
    EXPECT_EQ(lines::SignY, 0);
}

// What every Bresenham segment must be: from start to end inclusive, each
// pixel one step along one axis from the one before, none twice.
void ExpectStaircase(const Segment& s, const std::vector<Pixel>& pixels) {
    // front() and back() are undefined on an empty vector, so this has to stop the helper before
    // they are reached.
    ASSERT_FALSE(pixels.empty());
    // Every unit of x and of y costs one pixel, plus the start. (560, 50) to (565, 5) gives 5 + 45
    // + 1 = 51.
    EXPECT_EQ(pixels.size(),
              static_cast<std::size_t>(std::abs(s.x2 - s.x1) + std::abs(s.y2 - s.y1) + 1));
    EXPECT_EQ(pixels.front(), (Pixel{s.x1, s.y1, screen::LightBlue}));
    EXPECT_EQ(pixels.back(), (Pixel{s.x2, s.y2, screen::LightBlue}));
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        // A sum of 1 rules out both a diagonal move, which would give 2, and a repeated pixel,
        // which would give 0.
        EXPECT_EQ(std::abs(pixels[i].x - pixels[i - 1].x) + std::abs(pixels[i].y - pixels[i - 1].y),
                  1)
            << "pixel " << i;
        EXPECT_EQ(pixels[i].colour, screen::LightBlue);
    }
    // Neighbour checks alone would miss a path that comes back to an earlier pixel.
    EXPECT_EQ(testsupport::DistinctPoints(pixels).size(), pixels.size());
}

std::vector<Point> FirstPoints(const std::vector<Pixel>& pixels, std::size_t count) {
    auto points = testsupport::PointsOf(pixels);
    // Without the min, resize would pad a short list with default points. A short list instead
    // fails on its size in ElementsAre.
    points.resize(std::min(count, points.size()));
    return points;
}

std::vector<Point> LastPoints(const std::vector<Pixel>& pixels, std::size_t count) {
    const auto points = testsupport::PointsOf(pixels);
    // The min keeps the start iterator inside the vector when fewer than count points exist.
    return {points.end() - static_cast<std::ptrdiff_t>(std::min(count, points.size())),
            points.end()};
}

TEST(BresenhamLine, AnySegmentIsAFourConnectedStaircaseFromStartToEnd) {
    // In the first eight segments x never decreases. The last six add leftward lines, a downward
    // vertical and a single point.
    const std::vector<Segment> segments = {
        {540, 50, 540, 5},   {560, 50, 565, 5},  {580, 50, 590, 5},    {540, 95, 590, 95},
        {530, 90, 560, 60},  {485, 35, 500, 85}, {460, 125, 510, 115}, {530, 115, 580, 125},
        {10, 10, 3, 20},     {20, 5, 2, 1},      {7, 7, 7, 30},        {40, 40, 12, 40},
        {100, 100, 80, 120}, {5, 5, 5, 5}};
    for (const auto& s : segments) {
        SCOPED_TRACE(testing::Message()
                     << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", " << s.y2 << ")");
        ExpectStaircase(s, BresenhamPixels(s));
    }
}

TEST(BresenhamLine, PanelSegmentsTakeTheirMinorStepsWhereExpected) {
    auto pixels = BresenhamPixels({540, 50, 540, 5});
    // The count is 46, not the 45 of DdaLine on a segment of this size, because the end point is
    // plotted too.
    EXPECT_EQ(pixels, StraightRun(540, 50, 0, -1, 46, screen::LightBlue));
    // Interchange is 1 when the y span is the larger, so y advances on every pass and x only when
    // the error term allows.
    EXPECT_EQ(lines::Interchange, 1);
    EXPECT_EQ(lines::DirX, 0);

    // x steps at y = 46, 37, 28, 19 and 10.
    pixels = BresenhamPixels({560, 50, 565, 5});
    // The error term starts at 2 x 5 - 45 = -35 and gains 10 a pass, reaching 5 at y = 46, where x
    // steps. The step takes off 90, so the next one comes nine rows later, at 37.
    EXPECT_EQ(lines::Interchange, 1);
    std::vector<int> x_steps_at;
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        if (pixels[i].x != pixels[i - 1].x) {
            // An x step leaves y alone, so this is the row shared by the pixels before and after
            // it.
            x_steps_at.push_back(pixels[i].y);
        }
    }
    EXPECT_EQ(x_steps_at, (std::vector<int>{46, 37, 28, 19, 10}));
    EXPECT_THAT(FirstPoints(pixels, 6),
                testing::ElementsAre(Point{560, 50}, Point{560, 49}, Point{560, 48}, Point{560, 47},
                                     Point{560, 46}, Point{561, 46}));

    pixels = BresenhamPixels({580, 50, 590, 5});
    // Spans of 10 and 45 give 10 + 45 + 1 pixels. The error term runs -25, -5, 15, so the first x
    // step falls on the third row, y = 48.
    EXPECT_EQ(pixels.size(), 56U);
    EXPECT_THAT(FirstPoints(pixels, 4), testing::ElementsAre(Point{580, 50}, Point{580, 49},
                                                             Point{580, 48}, Point{581, 48}));

    pixels = BresenhamPixels({540, 95, 590, 95});
    EXPECT_EQ(pixels, StraightRun(540, 95, 1, 0, 51, screen::LightBlue));
    EXPECT_EQ(lines::Interchange, 0);
    EXPECT_EQ(lines::DirY, 0);
    // With a y span of 0 the term starts at 2 x 0 - 50 and gains nothing on each pass, so it never
    // reaches the zero that triggers a y step.
    EXPECT_DOUBLE_EQ(lines::ErrorTerm, -50);

    pixels = BresenhamPixels({530, 90, 560, 60});
    // Equal spans are not exchanged. The term starts at 2 x 30 - 30 = 30, already non-negative, so
    // y moves before x on the first pass.
    EXPECT_EQ(lines::Interchange, 0);
    EXPECT_THAT(FirstPoints(pixels, 4), testing::ElementsAre(Point{530, 90}, Point{530, 89},
                                                             Point{531, 89}, Point{531, 88}));
    // Each pass ends with its x step, so the line arrives at its end point along x.
    EXPECT_THAT(LastPoints(pixels, 2), testing::ElementsAre(Point{559, 60}, Point{560, 60}));

    pixels = BresenhamPixels({485, 35, 500, 85});
    EXPECT_EQ(lines::Interchange, 1);
    EXPECT_THAT(FirstPoints(pixels, 3),
                testing::ElementsAre(Point{485, 35}, Point{485, 36}, Point{486, 36}));

    pixels = BresenhamPixels({460, 125, 510, 115});
    EXPECT_EQ(lines::Interchange, 0);
    EXPECT_THAT(FirstPoints(pixels, 4), testing::ElementsAre(Point{460, 125}, Point{461, 125},
                                                             Point{462, 125}, Point{462, 124}));

    pixels = BresenhamPixels({530, 115, 580, 125});
    EXPECT_THAT(FirstPoints(pixels, 4), testing::ElementsAre(Point{530, 115}, Point{531, 115},
                                                             Point{532, 115}, Point{532, 116}));
}

TEST(BresenhamLine, CoincidingEndPointsPlotTheOnePixel) {
    // There are no passes for a zero span, and the pixel comes from the final plot after the loop.
    EXPECT_EQ(BresenhamPixels({77, 66, 77, 66}), (std::vector<Pixel>{{77, 66, screen::LightBlue}}));
}

TEST(BresenhamLine, FortyFiveDegreesTakesTheMinorStepEveryPass) {
    const auto pixels = BresenhamPixels({10, 10, 30, 30});
    // 20 x steps, 20 y steps and the start pixel.
    EXPECT_EQ(pixels.size(), 41U);
    EXPECT_EQ(lines::Interchange, 0);
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        // y then x, alternately: (10, 10), (10, 11), (11, 11), ...
        const bool y_step = i % 2 == 1;
        EXPECT_EQ(pixels[i].y - pixels[i - 1].y, y_step ? 1 : 0) << "pixel " << i;
    }
}

TEST(DrawAxes, DrawsTheAxesAndArrowheadsInLightGreen) {
    // The whole call list is compared, not just the pixels, because the axes are made of Line
    // calls and the colour must be set before them. The argument 310 is the column of the vertical
    // axis, and the horizontal one reaches 100 to each side of it.
    const auto calls = testsupport::TracedCalls({.drives_dir = RASTERLAB_DRIVES_DIR},
                                                [] { lines::DrawAxes(310); });
    EXPECT_THAT(calls,
                testing::ElementsAre("SetColor(10)", "Line(210,100,410,100)", "Line(310,0,310,200)",
                                     "Line(305,10,310,0)", "Line(310,0,315,10)",
                                     "Line(400,95,410,100)", "Line(400,105,410,100)"));
}

}  // namespace
