#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "framebuffer.hpp"
#include "raster.hpp"

namespace screen::detail {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

PixelSet Lit(const Framebuffer& fb) {
    PixelSet lit;
    for (int y = 0; y < fb.height(); ++y) {
        for (int x = 0; x < fb.width(); ++x) {
            if (fb.at(x, y) != 0) {
                lit.emplace(x, y);
            }
        }
    }
    return lit;
}

PixelSet LineOn(int width, int height, int x1, int y1, int x2, int y2, int thickness) {
    Framebuffer fb(width, height);
    DrawLine(fb, x1, y1, x2, y2, 15, thickness);
    return Lit(fb);
}

// Every line between two points of a small grid: both ends set, exactly one
// pixel per step along the major axis, each within half a pixel of the ideal
// line, and the reverse line sets the same pixels.
TEST(DrawLine, ThinLinesFollowTheIdealLineAndAreSymmetric) {
    constexpr int Grid = 9;
    for (int x1 = 0; x1 < Grid; ++x1) {
        for (int y1 = 0; y1 < Grid; ++y1) {
            for (int x2 = 0; x2 < Grid; ++x2) {
                for (int y2 = 0; y2 < Grid; ++y2) {
                    const PixelSet line = LineOn(Grid, Grid, x1, y1, x2, y2, 1);
                    SCOPED_TRACE(::testing::Message()
                                 << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")");
                    ASSERT_EQ(line, LineOn(Grid, Grid, x2, y2, x1, y1, 1));
                    ASSERT_TRUE(line.contains({x1, y1}));
                    ASSERT_TRUE(line.contains({x2, y2}));
                    const int dx = x2 - x1;
                    const int dy = y2 - y1;
                    const bool x_major = std::abs(dx) >= std::abs(dy);
                    ASSERT_EQ(line.size(),
                              static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy)) + 1));
                    for (const auto& [x, y] : line) {
                        if (dx == 0 && dy == 0) {
                            break;
                        }
                        const double ideal = x_major ? y1 + dy * (x - x1) / static_cast<double>(dx)
                                                     : x1 + dx * (y - y1) / static_cast<double>(dy);
                        ASSERT_LE(std::abs((x_major ? y : x) - ideal), 0.5) << x << "," << y;
                    }
                }
            }
        }
    }
}

// A half step goes away from the end with the smaller coordinate along the
// major axis, whichever end the line is drawn from.
TEST(DrawLine, HalfwayStepsGoTheSameWayWhicheverEndStarts) {
    const PixelSet along_x{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
    EXPECT_EQ(LineOn(8, 8, 0, 0, 4, 2, 1), along_x);
    EXPECT_EQ(LineOn(8, 8, 4, 2, 0, 0, 1), along_x);
    const PixelSet along_y{{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}};
    EXPECT_EQ(LineOn(8, 8, 0, 0, 2, 4, 1), along_y);
    EXPECT_EQ(LineOn(8, 8, 2, 4, 0, 0, 1), along_y);
}

TEST(DrawLine, ThickLinesWidenAcrossTheMajorAxis) {
    struct Case {
        int x1, y1, x2, y2;
        PixelSet expected;
    };
    const Case cases[] = {
        {2, 3, 4, 3, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}},
        {3, 2, 3, 3, {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}},
        // A diagonal counts as running along x, so it widens vertically.
        {1, 1, 2, 2, {{1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}}},
        {5, 5, 5, 5, {{5, 4}, {5, 5}, {5, 6}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineOn(8, 8, c.x1, c.y1, c.x2, c.y2, 3), c.expected)
            << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    }
}

// A line that runs far off the screen sets exactly the pixels the same line
// sets inside a screen large enough to hold it.
TEST(DrawLine, ClippingKeepsTheVisiblePixelsOfTheWholeLine) {
    struct Case {
        int x1, y1, x2, y2, thickness;
    };
    const Case cases[] = {
        {-700, -300, 900, 350, 1}, {-700, -300, 900, 350, 3}, {10, -900, 30, 600, 1},
        {-2000, 20, 2000, 25, 3},  {900, 400, -800, -350, 1},
    };
    constexpr int Width = 64;
    constexpr int Height = 48;
    constexpr int Shift = 2100;  // puts every case inside the large screen
    for (const Case& c : cases) {
        const PixelSet big =
            LineOn(4300, 3100, c.x1 + Shift, c.y1 + Shift, c.x2 + Shift, c.y2 + Shift, c.thickness);
        PixelSet window;
        for (const auto& [x, y] : big) {
            if (x >= Shift && x < Shift + Width && y >= Shift && y < Shift + Height) {
                window.emplace(x - Shift, y - Shift);
            }
        }
        EXPECT_FALSE(window.empty());
        EXPECT_EQ(LineOn(Width, Height, c.x1, c.y1, c.x2, c.y2, c.thickness), window)
            << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    }
    EXPECT_TRUE(LineOn(Width, Height, -50, -10, -5, -30000, 3).empty());
}

}  // namespace
}  // namespace screen::detail
