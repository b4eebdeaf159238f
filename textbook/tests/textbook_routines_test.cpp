// The textbook routines against their whole pixel lists, worked out here
// from each method's definition in exact integer arithmetic (the parametric
// circle from its angles counted, not added up): segments in every octant
// and along the axes and diagonals, circles of radius 0, 1, 2, 40 and 170.

#include "textbook_routines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "support/traced_drawing.hpp"

namespace {

using testsupport::Pixel;

struct Segment {
    long x1;
    long y1;
    long x2;
    long y2;
};

void PrintTo(const Segment& s, std::ostream* out) {
    *out << "(" << s.x1 << "," << s.y1 << ") to (" << s.x2 << "," << s.y2 << ")";
}

std::vector<Pixel> Drawn(void (*routine)()) {
    return testsupport::PutPixels(
        testsupport::TracedCalls({.drives_dir = RASTERLAB_DRIVES_DIR}, [&] { routine(); }));
}

std::vector<Pixel> DrawnLine(void (*routine)(), const Segment& s) {
    textbook::X1 = static_cast<std::int16_t>(s.x1);
    textbook::Y1 = static_cast<std::int16_t>(s.y1);
    textbook::X2 = static_cast<std::int16_t>(s.x2);
    textbook::Y2 = static_cast<std::int16_t>(s.y2);
    return Drawn(routine);
}

// n / d rounded to the nearest integer, halves away from zero; d > 0.
int RoundQuotient(long n, long d) {
    return n >= 0 ? static_cast<int>((2 * n + d) / (2 * d))
                  : -static_cast<int>((-2 * n + d) / (2 * d));
}

// Twice the distance of n / d from the nearest half-way point between two
// integers is zero exactly when n / d is a tie for rounding.
bool IsTie(long n, long d) {
    return (2 * std::labs(n)) % (2 * d) == d;
}

long Steps(const Segment& s) {
    return std::max(std::labs(s.x2 - s.x1), std::labs(s.y2 - s.y1));
}

int Sign(long value) {
    if (value == 0) {
        return 0;
    }
    return value > 0 ? 1 : -1;
}

// The DDA's points: x1 + k (x2 - x1) / L and y1 + k (y2 - y1) / L for
// k = 0 .. L, L the larger distance, each rounded to the nearest pixel.
std::vector<Pixel> DdaPoints(const Segment& s) {
    const long steps = Steps(s);
    if (steps == 0) {
        return {{static_cast<int>(s.x1), static_cast<int>(s.y1), textbook::RealDdaColour}};
    }
    std::vector<Pixel> pixels;
    for (long k = 0; k <= steps; ++k) {
        pixels.push_back({RoundQuotient(s.x1 * steps + k * (s.x2 - s.x1), steps),
                          RoundQuotient(s.y1 * steps + k * (s.y2 - s.y1), steps),
                          textbook::RealDdaColour});
    }
    return pixels;
}

// The 8-connected line: one pixel for each step along the larger distance,
// the other coordinate the nearest to the exact line, a tie going on in the
// direction of travel.
std::vector<Pixel> EightConnected(const Segment& s) {
    const long dx = s.x2 - s.x1;
    const long dy = s.y2 - s.y1;
    const bool steep = std::labs(dy) > std::labs(dx);
    const long major = steep ? std::labs(dy) : std::labs(dx);
    const long minor = steep ? std::labs(dx) : std::labs(dy);
    const int major_dir = Sign(steep ? dy : dx);
    const int minor_dir = Sign(steep ? dx : dy);
    const int x1 = static_cast<int>(s.x1);
    const int y1 = static_cast<int>(s.y1);
    if (major == 0) {
        return {{x1, y1, textbook::EightWayColour}};
    }
    std::vector<Pixel> pixels;
    for (long k = 0; k <= major; ++k) {
        const int along = static_cast<int>(k) * major_dir;
        const int across = static_cast<int>((2 * k * minor + major) / (2 * major)) * minor_dir;
        pixels.push_back(steep ? Pixel{x1 + across, y1 + along, textbook::EightWayColour}
                               : Pixel{x1 + along, y1 + across, textbook::EightWayColour});
    }
    return pixels;
}

// From a centre, a segment into each octant, along each axis and diagonal
// in both directions, a long one, one with an exact half on the way, a
// point.
std::vector<Segment> Segments() {
    std::vector<Segment> segments;
    constexpr long Cx = 320;
    constexpr long Cy = 175;
    for (const auto& [dx, dy] : std::vector<std::pair<long, long>>{{40, 15},
                                                                   {15, 40},
                                                                   {-15, 40},
                                                                   {-40, 15},
                                                                   {-40, -15},
                                                                   {-15, -40},
                                                                   {15, -40},
                                                                   {40, -15},
                                                                   {37, 0},
                                                                   {-37, 0},
                                                                   {0, 23},
                                                                   {0, -23},
                                                                   {30, 30},
                                                                   {-30, 30},
                                                                   {-30, -30},
                                                                   {30, -30}}) {
        segments.push_back({Cx, Cy, Cx + dx, Cy + dy});
    }
    segments.push_back({0, 0, 639, 349});
    segments.push_back({639, 0, 0, 349});
    segments.push_back({100, 100, 108, 103});  // y = 101.5 at x = 104, going down
    segments.push_back({100, 103, 108, 100});  // and going up
    segments.push_back({320, 175, 320, 175});
    return segments;
}

class TextbookLineTest : public ::testing::TestWithParam<Segment> {};

TEST_P(TextbookLineTest, RealDdaPlotsTheRoundedPointsOfTheExactLineFromEndToEnd) {
    const Segment s = GetParam();
    const auto drawn = DrawnLine(textbook::RealDdaLine, s);
    const auto expected = DdaPoints(s);
    ASSERT_EQ(drawn.size(), expected.size());
    const long steps = Steps(s);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // An exact half may come out on either side: the point is reached
        // by adding the increments, whose sum may fall short of it.
        const long n = static_cast<long>(k);
        const bool x_tie = steps > 0 && IsTie(s.x1 * steps + n * (s.x2 - s.x1), steps);
        const bool y_tie = steps > 0 && IsTie(s.y1 * steps + n * (s.y2 - s.y1), steps);
        EXPECT_TRUE(x_tie ? std::abs(drawn[k].x - expected[k].x) <= 1 : drawn[k].x == expected[k].x)
            << "point " << k << ": x " << drawn[k].x << ", not " << expected[k].x;
        EXPECT_TRUE(y_tie ? std::abs(drawn[k].y - expected[k].y) <= 1 : drawn[k].y == expected[k].y)
            << "point " << k << ": y " << drawn[k].y << ", not " << expected[k].y;
        EXPECT_EQ(drawn[k].colour, textbook::RealDdaColour);
    }
    EXPECT_EQ(drawn.front(), expected.front()) << "the start point";
    EXPECT_EQ(drawn.back(), expected.back()) << "the end point";
}

TEST_P(TextbookLineTest, EightWayPlotsOnePixelForEachStepOfTheLargerDistance) {
    const Segment s = GetParam();
    EXPECT_EQ(DrawnLine(textbook::EightWayLine, s), EightConnected(s));
}

INSTANTIATE_TEST_SUITE_P(Octants, TextbookLineTest, ::testing::ValuesIn(Segments()));

TEST(TextbookLine, AnExactHalfIsRoundedAwayFromZeroByTheDdaAndStepsOnInTheEightWayLine) {
    // y = 101.5 at x = 104 on both segments, one going down, one going up.
    EXPECT_EQ(DrawnLine(textbook::RealDdaLine, {100, 100, 108, 103})[4].y, 102);
    EXPECT_EQ(DrawnLine(textbook::RealDdaLine, {100, 103, 108, 100})[4].y, 102);
    EXPECT_EQ(DrawnLine(textbook::EightWayLine, {100, 100, 108, 103})[4].y, 102);
    EXPECT_EQ(DrawnLine(textbook::EightWayLine, {100, 103, 108, 100})[4].y, 101);
}

// The circles around the middle of the 640x350 screen: radius 170 just fits.
constexpr int CircleX = 320;
constexpr int CircleY = 175;

std::vector<Pixel> DrawnCircle(void (*routine)(), int radius) {
    textbook::Radius = static_cast<std::int16_t>(radius);
    textbook::CentreX = CircleX;
    textbook::CentreY = CircleY;
    return Drawn(routine);
}

// The midpoint circle: from (0, R), each step one to the right, and one down
// too when the midpoint between the two candidates lies on or outside the
// circle, x^2 + (y - 1/2)^2 >= R^2 (here times four, in integers), until
// the point has crossed the diagonal. Each point with its eight images.
std::vector<Pixel> MidpointPoints(int radius) {
    std::vector<Pixel> pixels;
    const auto images = [&](int x, int y) {
        for (const auto& [px, py] : std::vector<std::pair<int, int>>{
                 {x, y}, {y, x}, {y, -x}, {x, -y}, {-x, -y}, {-y, -x}, {-y, x}, {-x, y}}) {
            pixels.push_back({CircleX + px, CircleY + py, textbook::MidpointColour});
        }
    };
    int x = 0;
    int y = radius;
    images(x, y);
    while (y > x) {
        if (4 * (x + 1) * (x + 1) + (2 * y - 1) * (2 * y - 1) >= 4 * radius * radius) {
            --y;
        }
        ++x;
        images(x, y);
    }
    return pixels;
}

// The parametric circle once round: the k-th angle is k / R, for as long
// as it is below 2 pi; radius 0 is the centre alone.
std::vector<Pixel> OneTurnPoints(int radius) {
    if (radius == 0) {
        return {{CircleX, CircleY, textbook::OneTurnColour}};
    }
    std::vector<Pixel> pixels;
    for (int k = 0; k / double(radius) < 2 * std::acos(-1.0); ++k) {
        const double angle = k / double(radius);
        pixels.push_back({CircleX + static_cast<int>(std::round(radius * std::cos(angle))),
                          CircleY + static_cast<int>(std::round(radius * std::sin(angle))),
                          textbook::OneTurnColour});
    }
    return pixels;
}

class TextbookCircleTest : public ::testing::TestWithParam<int> {};

TEST_P(TextbookCircleTest, MidpointFollowsTheMidpointTestWithEightWaySymmetry) {
    EXPECT_EQ(DrawnCircle(textbook::MidpointCircle, GetParam()), MidpointPoints(GetParam()));
}

TEST_P(TextbookCircleTest, OneTurnGoesRoundOnceInStepsOfOnePixel) {
    const int radius = GetParam();
    const auto drawn = DrawnCircle(textbook::OneTurnCircle, radius);
    EXPECT_EQ(drawn, OneTurnPoints(radius));
    // About 2 pi R points: once round, not forty times as the program's own.
    if (radius > 0) {
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(std::ceil(2 * std::acos(-1.0) * radius)));
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, TextbookCircleTest, ::testing::Values(0, 1, 2, 40, 170));

TEST(TextbookCircle, TheMidpointCircleIsEightConnectedAndClosed) {
    // Radius 40: every pixel has a neighbour on either side along the ring;
    // what the comparison table counts as no gaps.
    const auto drawn = DrawnCircle(textbook::MidpointCircle, 40);
    const auto set = testsupport::DistinctPoints(drawn);
    for (const auto& p : set) {
        int neighbours = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if ((dx != 0 || dy != 0) && set.contains({p.x + dx, p.y + dy})) {
                    ++neighbours;
                }
            }
        }
        EXPECT_GE(neighbours, 2) << "(" << p.x << "," << p.y << ")";
        const double distance = std::hypot(p.x - CircleX, p.y - CircleY);
        EXPECT_LE(std::abs(distance - 40), 0.5) << "(" << p.x << "," << p.y << ")";
    }
}

}  // namespace
