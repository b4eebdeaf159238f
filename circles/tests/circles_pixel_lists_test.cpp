// Each circle routine's whole ordered list of PutPixel calls, against the
// list worked out here from the routine's definition: radius 0, 1 and 2,
// the program's 40, the radii where the walk ends differently, large radii
// and circles past the screen's edges.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "circles_routines.hpp"
#include "support/traced_drawing.hpp"

namespace {

using testsupport::Pixel;

std::vector<Pixel> Drawn(void (*routine)()) {
    return testsupport::PutPixels(
        testsupport::TracedCalls({.drives_dir = RASTERLAB_DRIVES_DIR}, [&] { routine(); }));
}

struct ParamCase {
    int radius;
    int centre_x;
    int centre_y;
};

// The parametric circle: a pass for each angle 0, 0.01, 0.02, ... as long
// as it is at most radius x 6.28. The angle is summed in Real, one addition
// a pass, so that is how the passes are counted here too; each pass plots
// the centre plus the offsets radius cos and radius sin, each rounded half
// away from zero, here computed in long double.
std::vector<Pixel> ParamOracle(const ParamCase& c) {
    std::vector<Pixel> pixels;
    const screen::Real limit = screen::Real(c.radius) * 6.28;
    screen::Real angle = 0;
    while (angle <= limit) {
        const long double a = angle;
        pixels.push_back({c.centre_x + static_cast<int>(std::llround(c.radius * std::cos(a))),
                          c.centre_y + static_cast<int>(std::llround(c.radius * std::sin(a))),
                          screen::LightRed});
        angle += 0.01;
    }
    return pixels;
}

TEST(ParamCirclePixelList, EveryCallAsTheAnglesGiveIt) {
    const std::vector<ParamCase> cases = {
        {40, 50, 150},  // the program's
        {0, 50, 150},  {1, 50, 150},    {2, 50, 150},
        {-1, 50, 150}, {170, 320, 175},  // nearly the screen's height
        {60, 0, 0},                      // around the corner: three quarters off the screen
        {45, 630, 340}};
    for (const ParamCase& c : cases) {
        circles::Radius = static_cast<std::int16_t>(c.radius);
        circles::CentreX = static_cast<std::int16_t>(c.centre_x);
        circles::CentreY = static_cast<std::int16_t>(c.centre_y);
        EXPECT_EQ(testsupport::FirstDifference(Drawn(circles::ParamCircle), ParamOracle(c)), "")
            << "radius " << c.radius;
    }
    // The program's circle, as its figures have it in double.
    EXPECT_EQ(ParamOracle({40, 50, 150}).size(), 25121U);
}

struct WalkCase {
    int radius;
    int start_x = 0;  // PointX
    int start_y = 0;  // PointY
    int centre = 150;
};

// The Bresenham circle's walk, choosing each step from the squared
// distances of the candidate offsets (x + 1, y), (x + 1, y - 1) and
// (x, y - 1) from the centre, less the squared radius, worked out afresh
// at every step. The error term of the walk is always that of the diagonal
// candidate, taken against the radius of the start point: (start x + 1)² +
// (start y - 1)² less its first value 2 (1 - start y).
//
// A pass runs three tests in turn, each on the offsets the one before it
// left: below the circle (diagonal error < 0), the horizontal step unless
// the horizontal error outweighs the diagonal one (their sum > 0); beyond
// it (> 0), the diagonal step unless the vertical error outweighs it (their
// sum > 0), then the vertical one; on it (= 0), the diagonal step. After
// each step the four mirror images are plotted: lower left, lower right,
// upper right, upper left.
std::vector<Pixel> WalkOracle(const WalkCase& c) {
    const long long sx = c.start_x;
    const long long sy = c.start_y + c.radius;
    const long long radius_squared = (sx + 1) * (sx + 1) + (sy - 1) * (sy - 1) - 2 * (1 - sy);
    long long x = sx;
    long long y = sy;
    const auto error = [&radius_squared](long long px, long long py) {
        return px * px + py * py - radius_squared;
    };
    std::vector<Pixel> pixels;
    const auto step = [&](int dx, int dy) {
        x += dx;
        y += dy;
        const int left = static_cast<int>(c.centre - x);
        const int right = static_cast<int>(c.centre + x);
        const int below = static_cast<int>(c.centre + y);
        const int above = static_cast<int>(c.centre - y);
        for (const auto& [px, py] : {std::pair{left, below}, std::pair{right, below},
                                     std::pair{right, above}, std::pair{left, above}}) {
            pixels.push_back({px, py, screen::Yellow});
        }
    };
    for (int pass = 1; pass <= c.radius + 14; ++pass) {
        if (error(x + 1, y - 1) < 0) {
            if (error(x + 1, y) + error(x + 1, y - 1) <= 0) {
                step(1, 0);
            } else {
                step(1, -1);
            }
        }
        if (error(x + 1, y - 1) > 0) {
            if (error(x + 1, y - 1) + error(x, y - 1) <= 0) {
                step(1, -1);
            } else {
                step(0, -1);
            }
        }
        if (error(x + 1, y - 1) == 0) {
            step(1, -1);
        }
    }
    return pixels;
}

TEST(BresenhamCirclePixelList, EveryCallAsTheWalkOverTheSquaredDistancesGivesIt) {
    std::vector<WalkCase> cases = {{40},  // the program's
                                   {0},           {1},
                                   {2},           {3},
                                   {29},          {50},
                                   {100},         {-13},
                                   {-14},         {170, 0, 0, 175},  // nearly the screen's height
                                   {60, 0, 0, 0},                    // around the corner
                                   {20, 3, 0},    {20, 0, -5},
                                   {12, 4, 7}};  // start offsets
    for (int radius = 41; radius <= 44; ++radius) {
        cases.push_back({radius});
    }
    for (const WalkCase& c : cases) {
        circles::Radius = static_cast<std::int16_t>(c.radius);
        circles::PointX = static_cast<std::int16_t>(c.start_x);
        circles::PointY = static_cast<std::int16_t>(c.start_y);
        circles::CentreXY = static_cast<std::int16_t>(c.centre);
        EXPECT_EQ(testsupport::FirstDifference(Drawn(circles::BresenhamCircle), WalkOracle(c)), "")
            << "radius " << c.radius << " from (" << c.start_x << ", " << c.start_y << ")";
    }
    // The program's circle, as its figures have it: 58 steps.
    EXPECT_EQ(WalkOracle({40}).size(), 232U);
}

}  // namespace
