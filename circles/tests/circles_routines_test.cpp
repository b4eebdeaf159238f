// The two circle routines against the pixels they must plot, read back from
// the trace of their PutPixel calls.

#include "circles_routines.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "support/traced_drawing.hpp"

namespace {

using testsupport::Pixel;
using testsupport::Point;

// The circle routines take no arguments: they read their inputs from variables in namespace
// circles and leave their results there. The caller must therefore set those variables first, and
// a test can inspect them once this returns.
std::vector<Pixel> Drawn(void (*routine)()) {
    return testsupport::PutPixels(
        testsupport::TracedCalls({.drives_dir = RASTERLAB_DRIVES_DIR}, [&] { routine(); }));
}

// With centre (50,150), radius 40 spans x 10 to 90 and y 110 to 190, the bounds the first test
// checks. PointX and PointY are left alone on purpose: the negative radius test presets them
// before calling this.
std::vector<Pixel> ParamPixels(std::int16_t radius) {
    circles::Radius = radius;
    circles::CentreX = 50;
    circles::CentreY = 150;
    return Drawn(circles::ParamCircle);
}

// The 150 given to CentreXY must stay equal to the 150 that Offsets subtracts. A non-zero start_y
// moves the start of the walk without changing the pass count, which depends on the radius alone.
std::vector<Pixel> BresenhamPixels(std::int16_t radius, std::int16_t start_y = 0) {
    circles::Radius = radius;
    circles::PointX = 0;
    circles::PointY = start_y;
    circles::CentreXY = 150;
    return Drawn(circles::BresenhamCircle);
}

// The offsets after each step, read from the second call of each Plot4
// (CentreXY + OffsetX, CentreXY + OffsetY); checks each call's mirror image.
std::vector<Point> Offsets(const std::vector<Pixel>& pixels) {
    // EXPECT and not ASSERT, since gtest's fatal assertions need a function returning void. The
    // loop bound i + 3 then keeps an incomplete last group from being read past the end.
    EXPECT_EQ(pixels.size() % 4, 0U);
    std::vector<Point> offsets;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // For example, a second pixel of (151,190) gives the offsets (1,40), and its three images
        // must be (149,190), (151,110) and (149,110).
        const int x = pixels[i + 1].x - 150;
        const int y = pixels[i + 1].y - 150;
        EXPECT_EQ(pixels[i], (Pixel{150 - x, 150 + y, screen::Yellow}));
        EXPECT_EQ(pixels[i + 1].colour, screen::Yellow);
        EXPECT_EQ(pixels[i + 2], (Pixel{150 + x, 150 - y, screen::Yellow}));
        EXPECT_EQ(pixels[i + 3], (Pixel{150 - x, 150 - y, screen::Yellow}));
        offsets.push_back({x, y});
    }
    return offsets;
}

TEST(ParamCircle, RadiusFortyTracesTheCircleManyTimesOverThreeHundredTwentyPixels) {
    const auto pixels = ParamPixels(40);
    // 25,120 passes with a 40-bit Real; a double's accumulated angle stays
    // below the bound one pass longer.
    ASSERT_EQ(pixels.size(), 25121U);
    EXPECT_THAT(
        testsupport::PointsOf(pixels),
        testing::AllOf(testing::Each(testing::Field(
                           &Point::x, testing::AllOf(testing::Ge(10), testing::Le(90)))),
                       testing::Each(testing::Field(
                           &Point::y, testing::AllOf(testing::Ge(110), testing::Le(190))))));
    EXPECT_THAT(pixels, testing::Each(testing::Field(&Pixel::colour, screen::LightRed)));
    // The angle grows by 0.01 a pass. At 0.01 the height 40 * sin is about 0.4 and still lands on
    // row 150; at 0.02 it is about 0.8 and lands on row 151.
    EXPECT_EQ(pixels[0], (Pixel{90, 150, screen::LightRed}));
    EXPECT_EQ(pixels[1], (Pixel{90, 150, screen::LightRed}));
    EXPECT_EQ(pixels[2], (Pixel{90, 151, screen::LightRed}));
    // The last pass is at an angle near 251.2, about 0.13 short of 40 full turns (251.33), so the
    // height is about -5 and the row 145.
    EXPECT_EQ(pixels.back(), (Pixel{90, 145, screen::LightRed}));
    EXPECT_EQ(pixels[pixels.size() - 2], (Pixel{90, 145, screen::LightRed}));
    EXPECT_EQ(testsupport::DistinctPoints(pixels).size(), 320U);
    // The first turn, the 629 passes below 2 pi, sets 298 of them.
    const std::vector<Pixel> first_turn(pixels.begin(), pixels.begin() + 629);
    // The other 22 pixels come from later turns: 0.01 does not divide 2 pi evenly, so each turn
    // samples slightly different angles.
    EXPECT_EQ(testsupport::DistinctPoints(first_turn).size(), 298U);
    EXPECT_EQ(circles::PointX, 90);
    EXPECT_EQ(circles::PointY, 145);
    EXPECT_GT(circles::Angle, circles::AngleLimit);
}

TEST(ParamCircle, RadiusZeroPlotsTheCentreOnce) {
    EXPECT_EQ(ParamPixels(0), (std::vector<Pixel>{{50, 150, screen::LightRed}}));
}

// The point is preset to values no pass would leave here, so finding them unchanged shows that the
// loop body never ran.
TEST(ParamCircle, NegativeRadiusPlotsNothingAndKeepsThePoint) {
    circles::PointX = 12;
    circles::PointY = 34;
    EXPECT_THAT(ParamPixels(-3), testing::IsEmpty());
    EXPECT_EQ(circles::PointX, 12);
    EXPECT_EQ(circles::PointY, 34);
}

TEST(BresenhamCircle, RadiusFortyWalksFiftyEightStepsToJustPastTheAxis) {
    const auto pixels = BresenhamPixels(40);
    ASSERT_EQ(pixels.size(), 232U);
    // Six of the 232 calls repeat a pixel: the step (40,0) plots two pixels twice, and (40,-1)
    // plots the same four as (40,1).
    EXPECT_EQ(testsupport::DistinctPoints(pixels).size(), 226U);
    EXPECT_EQ(Offsets(pixels),
              (std::vector<Point>{
                  {1, 40},  {2, 40},  {3, 40},  {4, 40},  {5, 40},  {6, 40},  {7, 39},  {8, 39},
                  {9, 39},  {10, 39}, {11, 38}, {12, 38}, {13, 38}, {14, 37}, {15, 37}, {16, 37},
                  {17, 36}, {18, 36}, {19, 35}, {20, 35}, {21, 34}, {22, 33}, {23, 33}, {24, 32},
                  {25, 31}, {26, 30}, {27, 30}, {28, 29}, {29, 28}, {30, 27}, {30, 26}, {31, 25},
                  {32, 24}, {33, 23}, {33, 22}, {34, 21}, {35, 20}, {35, 19}, {36, 18}, {36, 17},
                  {37, 16}, {37, 15}, {37, 14}, {38, 13}, {38, 12}, {38, 11}, {39, 10}, {39, 9},
                  {39, 8},  {39, 7},  {40, 6},  {40, 5},  {40, 4},  {40, 3},  {40, 2},  {40, 1},
                  {40, 0},  {40, -1}}));
    EXPECT_EQ(circles::OffsetX, 40);
    EXPECT_EQ(circles::OffsetY, -1);
    EXPECT_EQ(circles::Delta, 85);
    EXPECT_EQ(circles::Sigma, 83);
    // 54 is Radius + 14. The 54 passes make 58 steps because four of them step twice, as the next
    // test shows.
    EXPECT_EQ(circles::Pass, 54);

    // The start offsets are never plotted: top and bottom stay unset.
    const auto points = testsupport::DistinctPoints(pixels);
    EXPECT_FALSE(points.contains({150, 110}));
    EXPECT_FALSE(points.contains({150, 190}));
    EXPECT_TRUE(points.contains({149, 110}));
    EXPECT_TRUE(points.contains({151, 190}));
}

// The walk does not depend on the pass count, which is Radius + 14, and it
// starts from (0, PointY + Radius): Radius 40 - d with PointY d walks the
// radius-40 circle for 54 - d passes. The offsets then say how many steps
// the passes made.
TEST(BresenhamCircle, SomePassesMakeSeveralSteps) {
    const auto offsets = Offsets(BresenhamPixels(40));
    std::vector<std::size_t> steps_after;  // steps made by the first n passes
    for (std::int16_t passes = 1; passes <= 54; ++passes) {
        // Radius and PointY add up to 40 each time, so the walk is the same and only its length
        // changes: passes 1 uses Radius -13 and PointY 53, passes 54 uses Radius 40 and PointY 0.
        const auto pixels = BresenhamPixels(static_cast<std::int16_t>(passes - 14),
                                            static_cast<std::int16_t>(54 - passes));
        ASSERT_EQ(circles::Pass, passes);
        ASSERT_FALSE(pixels.empty());
        // The last offsets plotted are the ones left in the variables, so no step goes unplotted
        // and plotted groups can be counted as steps.
        ASSERT_EQ(Offsets(pixels).back(), (Point{circles::OffsetX, circles::OffsetY}));
        steps_after.push_back(pixels.size() / 4);
    }
    std::vector<int> several;
    for (std::size_t pass = 1; pass <= 54; ++pass) {
        // steps_after[n - 1] belongs to n passes, so the pass before is at pass - 2. Pass 1 has
        // none, and the unsigned index would wrap round.
        const std::size_t before = pass == 1 ? 0 : steps_after[pass - 2];
        const std::size_t steps = steps_after[pass - 1] - before;
        if (steps != 1) {
            several.push_back(static_cast<int>(pass));
            EXPECT_EQ(steps, 2U) << "pass " << pass;
        }
    }
    EXPECT_EQ(several, (std::vector<int>{23, 26, 30, 33}));
    EXPECT_EQ(steps_after.back(), offsets.size());
}

TEST(BresenhamCircle, RadiusTwentyNinePassEighteenMakesThreeSteps) {
    // 17 and 18 passes of the radius-29 walk (see above).
    const auto after17 = Offsets(BresenhamPixels(3, 26));
    // 3 + 26 and 4 + 25 both start the walk at 29, while 3 + 14 and 4 + 14 give 17 and 18 passes.
    const auto after18 = Offsets(BresenhamPixels(4, 25));
    ASSERT_EQ(after18.size(), after17.size() + 3);
    const Point before = after17.back();
    // Horizontal in block A, diagonal in B, diagonal in C.
    EXPECT_EQ(after18[after17.size()], (Point{before.x + 1, before.y}));
    EXPECT_EQ(after18[after17.size() + 1], (Point{before.x + 2, before.y - 1}));
    EXPECT_EQ(after18[after17.size() + 2], (Point{before.x + 3, before.y - 2}));
}

TEST(BresenhamCircle, WhereOtherRadiiEnd) {
    for (std::int16_t radius = 41; radius <= 44; ++radius) {
        const auto offsets = Offsets(BresenhamPixels(radius));
        ASSERT_FALSE(offsets.empty());
        EXPECT_EQ(offsets.back(), (Point{radius, 0})) << "radius " << radius;
    }
    // Radius 50 runs out of passes at the offsets (50,3). Its images reach rows 147 and 153, so
    // columns 100 and 200 stay unset on the five rows between. CentreXY is still 150 from the
    // calls above.
    testsupport::TracedCalls({.drives_dir = RASTERLAB_DRIVES_DIR}, [&] {
        circles::Radius = 50;
        circles::PointX = 0;
        circles::PointY = 0;
        circles::BresenhamCircle();
        for (std::int16_t y = 148; y <= 152; ++y) {
            EXPECT_EQ(screen::GetPixel(100, y), 0) << "y " << y;
            EXPECT_EQ(screen::GetPixel(200, y), 0) << "y " << y;
        }
        EXPECT_EQ(screen::GetPixel(100, 147), screen::Yellow);
    });
    EXPECT_EQ(circles::OffsetX, 50);
    EXPECT_EQ(circles::OffsetY, 3);
    EXPECT_EQ(circles::Pass, 64);
}

TEST(BresenhamCircle, RadiusZeroStepsDownFourteenTimes) {
    const auto pixels = BresenhamPixels(0);
    // Radius 0 leaves 14 passes of one step each, and 14 * 4 is 56. With OffsetX at 0 the left and
    // right images coincide, so only 28 distinct pixels remain.
    ASSERT_EQ(pixels.size(), 56U);
    std::vector<Point> expected;
    for (int y = 1; y <= 14; ++y) {
        expected.push_back({0, -y});
    }
    EXPECT_EQ(Offsets(pixels), expected);
    std::set<Point> column;
    for (int y = 136; y <= 164; ++y) {
        if (y != 150) {
            column.insert({150, y});
        }
    }
    EXPECT_EQ(testsupport::DistinctPoints(pixels), column);
}

TEST(BresenhamCircle, NoPassWhenRadiusPlusFourteenIsBelowOne) {
    // 99 is a marker: -15 + 14 is below 1, so the loop must not even assign Pass. The start
    // offsets are still set, OffsetY to 5 - 15 = -10.
    circles::Pass = 99;
    EXPECT_THAT(BresenhamPixels(-15, 5), testing::IsEmpty());
    EXPECT_EQ(circles::OffsetX, 0);
    EXPECT_EQ(circles::OffsetY, -10);
    EXPECT_EQ(circles::Delta, 22);
    EXPECT_EQ(circles::Pass, 99);
}

}  // namespace
