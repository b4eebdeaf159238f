/*
 * Draws sectors into small framebuffers and compares the pixels with results worked out
 * independently from distances, angles and exact integer ellipse arithmetic. A typical test draws
 * through Sector or calls DrawSector directly, then ForEachPixel turns screen positions into
 * offsets from the centre with y up, and the geometry helpers say which colour belongs there. Two
 * flood fills judge shape instead of position: one counts connected pieces of a colour, the other
 * finds background shut in by a drawing. Colour 0 serves as background throughout, so fills and
 * outlines must be non-zero. The bands next to arcs and radii are often checked loosely or
 * skipped, because rounding decides those pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "framebuffer.hpp"
#include "raster.hpp"
#include "sector_geometry.hpp"

namespace screen::detail {
namespace {

// Every bit is set, so each interior pixel is expected to take the fill colour and any 0 left
// inside counts as a gap.
constexpr FillPatternType Solid = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// No bit is set, so the interior stays at colour 0 and the outline can be examined alone.
constexpr FillPatternType Empty = {};
// Fill and Outline must differ from each other and from 0, or the colour counts and the background
// search could not tell them apart.
constexpr Colour Fill = 2;
constexpr Colour Outline = 15;

// Offsets from the centre with y up, as the angles count them.
struct Offset {
    int dx;
    int dy;
};

double Radius(Offset o) {
    return std::hypot(o.dx, o.dy);
}

// Angle in degrees, [0, 360).
double Angle(Offset o) {
    // atan2 gives -180 to 180 degrees, so the lower half comes out negative and is shifted by a
    // turn: offset (0, -5) gives -90, returned as 270. The centre itself gives 0.
    const double degrees = std::atan2(o.dy, o.dx) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// Distance of the offset from the ray at the given angle.
double DistanceFromRay(Offset o, double degrees) {
    const double r = degrees * std::numbers::pi / 180.0;
    // This is the length of the offset's projection on the ray's direction. When it is negative
    // the pixel lies behind the centre, and the nearest point of the ray is the centre itself. For
    // the ray at 0 degrees, (3, 4) is 4 away, but (-3, 4) is 5 away.
    const double along = o.dx * std::cos(r) + o.dy * std::sin(r);
    if (along < 0) {
        return Radius(o);
    }
    // The cross product with the unit direction gives the perpendicular distance to the ray.
    return std::abs(o.dy * std::cos(r) - o.dx * std::sin(r));
}

// Calls check for each pixel of the screen, flipping y: with the centre at (60, 60), pixel (60,
// 20) becomes offset (0, 40). An ASSERT inside a check returns from that one call only, so the
// scan goes on and later pixels can report failures too. The check must return void for ASSERT to
// compile.
template <typename Check>
void ForEachPixel(const Framebuffer& fb, int cx, int cy, Check check) {
    for (int y = 0; y < fb.height(); ++y) {
        for (int x = 0; x < fb.width(); ++x) {
            check(Offset{x - cx, cy - y}, fb.at(x, y));
        }
    }
}

std::size_t CountColour(const Framebuffer& fb, Colour colour) {
    std::size_t count = 0;
    for (const Colour c : fb.pixels()) {
        count += c == colour ? 1U : 0U;
    }
    return count;
}

// Number of 8-connected components of the pixels in the colour.
int Components(const Framebuffer& fb, Colour colour) {
    // A pixel is marked when it is queued, not when it is taken out, so none enters the queue
    // twice.
    std::vector<bool> seen(fb.pixels().size(), false);
    const auto index = [&fb](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width()) +
               static_cast<std::size_t>(x);
    };
    int components = 0;
    for (int y = 0; y < fb.height(); ++y) {
        for (int x = 0; x < fb.width(); ++x) {
            if (fb.at(x, y) != colour || seen[index(x, y)]) {
                continue;
            }
            // An unseen pixel in the colour starts a new component; the flood below marks
            // everything connected to it before the scan moves on.
            ++components;
            std::queue<std::pair<int, int>> todo;
            todo.emplace(x, y);
            seen[index(x, y)] = true;
            while (!todo.empty()) {
                const auto [px, py] = todo.front();
                todo.pop();
                for (int ny = py - 1; ny <= py + 1; ++ny) {
                    for (int nx = px - 1; nx <= px + 1; ++nx) {
                        // The bounds test has to come first, as the neighbours of a border pixel
                        // may lie off the screen, where index would give a wrong or out-of-range
                        // position.
                        if (fb.contains(nx, ny) && fb.at(nx, ny) == colour &&
                            !seen[index(nx, ny)]) {
                            seen[index(nx, ny)] = true;
                            todo.emplace(nx, ny);
                        }
                    }
                }
            }
        }
    }
    return components;
}

// Colour 0 pixels that cannot be reached from the screen's border through
// other colour 0 pixels (4-connected): holes inside a drawn shape.
std::size_t EnclosedBackground(const Framebuffer& fb) {
    std::vector<bool> reached(fb.pixels().size(), false);
    const auto index = [&fb](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width()) +
               static_cast<std::size_t>(x);
    };
    std::queue<std::pair<int, int>> todo;
    // Queues a pixel only if it is on the screen, background and not yet reached. Callers can
    // therefore pass corners twice or step off the edge without checking.
    const auto visit = [&](int x, int y) {
        if (fb.contains(x, y) && fb.at(x, y) == 0 && !reached[index(x, y)]) {
            reached[index(x, y)] = true;
            todo.emplace(x, y);
        }
    };
    for (int x = 0; x < fb.width(); ++x) {
        visit(x, 0);
        visit(x, fb.height() - 1);
    }
    for (int y = 0; y < fb.height(); ++y) {
        visit(0, y);
        visit(fb.width() - 1, y);
    }
    // Steps go in four directions only, so the flood cannot slip diagonally between two outline
    // pixels that touch at a corner. That makes an 8-connected outline count as closed.
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop();
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    std::size_t enclosed = 0;
    for (int y = 0; y < fb.height(); ++y) {
        for (int x = 0; x < fb.width(); ++x) {
            enclosed += fb.at(x, y) == 0 && !reached[index(x, y)] ? 1U : 0U;
        }
    }
    return enclosed;
}

// The centre (60, 60) leaves at least 19 pixels around a radius of 40, so the screen's border
// stays background, which EnclosedBackground needs to start its flood from. Both radii are equal
// here; ellipses are drawn by direct calls to DrawSector.
Framebuffer Sector(int start, int end, int radius, int thickness,
                   const FillPatternType& pattern = Solid) {
    Framebuffer fb(120, 120);
    DrawSector(fb, {60, 60, start, end, radius, radius}, pattern, Fill, Outline, thickness);
    return fb;
}

TEST(DrawSector, QuarterCoversTheUpperRightQuadrant) {
    for (const int thickness : {1, 3}) {
        SCOPED_TRACE(thickness);
        const Framebuffer fb = Sector(0, 90, 40, thickness);
        ForEachPixel(fb, 60, 60, [thickness](Offset o, Colour c) {
            const bool in_quadrant = o.dx >= 0 && o.dy >= 0;
            const double r = Radius(o);
            // Two pixels in from both radii and the arc is clear of the outline even at thickness
            // 3, which reaches one pixel to each side, so only the fill is accepted here.
            if (in_quadrant && o.dx >= 2 && o.dy >= 2 && r <= 38) {
                ASSERT_EQ(c, Fill) << o.dx << "," << o.dy;
            } else if (in_quadrant && r <= 40) {
                ASSERT_TRUE(c == Fill || c == Outline) << o.dx << "," << o.dy;
            } else if (thickness == 1 || r > 41.5) {
                ASSERT_EQ(c, 0) << o.dx << "," << o.dy;
            } else {
                // A thick outline spreads one pixel past the radii and the arc.
                ASSERT_TRUE(c == 0 || (c == Outline && (o.dx >= -1 && o.dy >= -1)))
                    << o.dx << "," << o.dy;
            }
        });
        // Both radii and the arc, up to the ends.
        for (int k = 0; k <= 40; ++k) {
            EXPECT_EQ(fb.at(60 + k, 60), Outline) << k;
            EXPECT_EQ(fb.at(60, 60 - k), Outline) << k;
        }
        // Truncation moves the arc point towards the centre, so the tested pixel stays inside the
        // circle: at 45 degrees 40 * cos is 28.28, giving 28 on both axes.
        for (const double degrees : {0.0, 10.0, 45.0, 80.0, 90.0}) {
            const double a = degrees * std::numbers::pi / 180.0;
            const int x = 60 + static_cast<int>(std::trunc(40 * std::cos(a)));
            const int y = 60 - static_cast<int>(std::trunc(40 * std::sin(a)));
            EXPECT_EQ(fb.at(x, y), Outline) << degrees;
        }
    }
}

TEST(DrawSector, ThickArcIsThreePixelsAcross) {
    const Framebuffer fb = Sector(0, 360, 40, 3);
    ForEachPixel(fb, 60, 60, [](Offset o, Colour c) {
        const double r = Radius(o);
        // The ranges leave gaps, from 37.5 to 39 and from 41 to 42, where rounding decides whether
        // a pixel belongs to the arc.
        if (r > 39 && r <= 41) {
            ASSERT_EQ(c, Outline) << o.dx << "," << o.dy;
        } else if (r > 42) {
            // A whole turn still has its radius at 0 degrees drawn, three pixels wide, so the fill
            // is only required more than 1.5 pixels away from that ray.
            ASSERT_EQ(c, 0) << o.dx << "," << o.dy;
        } else if (r < 37.5 && DistanceFromRay(o, 0) > 1.5) {
            ASSERT_EQ(c, Fill) << o.dx << "," << o.dy;
        }
    });
}

// Sectors of every kind: thin outlines are one closed 8-connected curve, the
// fill leaves no hole and never crosses the outline.
TEST(DrawSector, OutlineIsClosedAndEncloses) {
    struct Case {
        int start, end;
    };
    // Among the cases are a sweep through 0 (350 to 10), an end beyond a whole turn (300 to 390),
    // a one degree sliver and sweeps of half a turn or more.
    const Case cases[] = {{0, 90},    {0, 36},    {36, 90},   {90, 216},  {216, 270},
                          {270, 360}, {216, 360}, {10, 350},  {350, 10},  {1, 2},
                          {45, 225},  {0, 180},   {123, 301}, {300, 390}, {0, 360}};
    for (const int radius : {5, 17, 40}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.start << "-" << c.end << " r" << radius);
            const Framebuffer outline = Sector(c.start, c.end, radius, 1, Empty);
            const Framebuffer filled = Sector(c.start, c.end, radius, 1);
            // More than one component would mean a gap where the arc should meet a radius, or a
            // break along either.
            EXPECT_EQ(Components(outline, Outline), 1);
            EXPECT_EQ(EnclosedBackground(filled), 0U);
            // Unfilled, everything the fill would paint is shut in.
            EXPECT_EQ(EnclosedBackground(outline), CountColour(filled, Fill));
            ForEachPixel(filled, 60, 60, [radius](Offset o, Colour colour) {
                // At thickness 1 the outline has no spread, so nothing may be painted beyond the
                // radius itself.
                if (Radius(o) > radius) {
                    ASSERT_EQ(colour, 0) << o.dx << "," << o.dy;
                }
            });
        }
    }
}

// Angles are whole degrees; the start belongs to the sector and the end to the next one, as
// ExpectedFill reads them.
struct ChartSector {
    int start;
    int end;
    Colour fill;
};

// Each ring covers 0 to 360 without a gap, every end being the next start. ExpectedFill and
// DistanceFromBoundaries rely on that.
constexpr ChartSector OuterRing[] = {{0, 90, 3}, {90, 216, 10}, {216, 360, 13}};
constexpr ChartSector InnerDisc[] = {
    {0, 36, 2}, {36, 90, 4}, {90, 216, 1}, {216, 270, 6}, {270, 360, 14}};

// Taking the ring as a reference to auto keeps the array's length, so one function serves both the
// three and the five sector ring. An angle of exactly 90 gets the second sector's colour. The 0 at
// the end is not reached for angles from Angle, since the rings cover the whole turn.
Colour ExpectedFill(double angle, const auto& ring) {
    for (const ChartSector& s : ring) {
        if (angle >= s.start && angle < s.end) {
            return s.fill;
        }
    }
    return 0;
}

double DistanceFromBoundaries(Offset o, const auto& ring) {
    double nearest = 1e9;
    for (const ChartSector& s : ring) {
        // Looking at the starts is enough: each end is another sector's start, and 360 is the same
        // ray as 0.
        nearest = std::min(nearest, DistanceFromRay(o, s.start));
    }
    return nearest;
}

// The pie chart's two rings: every pixel inside is coloured, each lies in its
// own sector's colour away from the boundaries, the shared radii are outline.
TEST(DrawSector, PieChartHasNoGapsAndSharedRadiiAreOutline) {
    constexpr int Cx = 319;
    constexpr int Cy = 239;
    Framebuffer fb(640, 480);
    // The larger ring must be drawn first. Its sectors are filled right to the centre, so drawn
    // second they would cover the inner disc.
    for (const ChartSector& s : OuterRing) {
        DrawSector(fb, {Cx, Cy, s.start, s.end, 100, 100}, Solid, s.fill, Outline, 3);
    }
    for (const ChartSector& s : InnerDisc) {
        DrawSector(fb, {Cx, Cy, s.start, s.end, 80, 80}, Solid, s.fill, Outline, 1);
    }
    ForEachPixel(fb, Cx, Cy, [](Offset o, Colour c) {
        const double r = Radius(o);
        const double angle = Angle(o);
        // Radii up to 78 lie inside the thin arc at 80, and 81 to 97.5 lies between that arc and
        // the three pixel arc at 100. Close to a boundary any colour but 0 passes, since either
        // neighbour or the outline may own the pixel. The margin is 2 in the outer ring because
        // its radii are three pixels wide.
        if (r <= 78) {
            if (DistanceFromBoundaries(o, InnerDisc) > 1.0) {
                ASSERT_EQ(c, ExpectedFill(angle, InnerDisc)) << o.dx << "," << o.dy;
            } else {
                ASSERT_NE(c, 0) << o.dx << "," << o.dy;
            }
        } else if (r > 81 && r < 97.5) {
            if (DistanceFromBoundaries(o, OuterRing) > 2.0) {
                ASSERT_EQ(c, ExpectedFill(angle, OuterRing)) << o.dx << "," << o.dy;
            } else {
                ASSERT_NE(c, 0) << o.dx << "," << o.dy;
            }
        } else if (r > 99 && r <= 101) {
            ASSERT_EQ(c, Outline) << o.dx << "," << o.dy;
        } else if (r > 102) {
            ASSERT_EQ(c, 0) << o.dx << "," << o.dy;
        }
    });
    // The boundaries on the axes are outline all the way.
    for (int k = 0; k <= 100; ++k) {
        EXPECT_EQ(fb.at(Cx + k, Cy), Outline) << k;
        EXPECT_EQ(fb.at(Cx, Cy - k), Outline) << k;
    }
    // The boundary at 270 degrees exists in the inner disc only, so it ends at 80, while those at
    // 0 and 90 belong to both rings and run to 100.
    for (int k = 0; k <= 80; ++k) {
        EXPECT_EQ(fb.at(Cx, Cy + k), Outline) << k;
    }
    // The 36 degree boundary: an outline pixel in each column it crosses,
    // within a pixel of the ideal radius.
    for (int dx = 1; dx <= 60; ++dx) {
        const double ideal = dx * std::tan(36 * std::numbers::pi / 180);
        bool found = false;
        // For dx = 10 the ideal height is 7.27, so rows 6 to 9 are tried and the distance test
        // keeps 7 and 8. Any outline pixel among those will do.
        for (int dy = static_cast<int>(ideal) - 1; dy <= static_cast<int>(ideal) + 2; ++dy) {
            found = found || (std::abs(dy - ideal) <= 1.0 && fb.at(Cx + dx, Cy - dy) == Outline);
        }
        EXPECT_TRUE(found) << dx;
    }
}

// Equal angles mean no sweep at all, unlike 0 to 360, which is a whole turn. What remains is one
// radius of 31 pixels: the centre and 30 steps.
TEST(DrawSector, EqualAnglesDrawOnlyTheRadius) {
    const Framebuffer fb = Sector(90, 90, 30, 1);
    EXPECT_EQ(CountColour(fb, Fill), 0U);
    EXPECT_EQ(CountColour(fb, Outline), 31U);
    for (int k = 0; k <= 30; ++k) {
        EXPECT_EQ(fb.at(60, 60 - k), Outline) << k;
    }
}

TEST(DrawSector, AnglesCountModuloAWholeTurn) {
    struct Case {
        int start, end, same_start, same_end;
    };
    // Each pair of angles is reduced by 360 where it exceeds a turn, such as 370 to 460 becoming
    // 10 to 100, and the two screens must match pixel for pixel.
    const Case cases[] = {{216, 361, 216, 1}, {300, 390, 300, 30}, {370, 460, 10, 100}};
    for (const Case& c : cases) {
        Framebuffer wrapped = Sector(c.start, c.end, 40, 1);
        Framebuffer plain = Sector(c.same_start, c.same_end, 40, 1);
        EXPECT_TRUE(std::ranges::equal(wrapped.pixels(), plain.pixels()))
            << c.start << "-" << c.end;
    }
    // 216 to 361 sweeps through 0: the fill reaches just past 3 o'clock.
    const Framebuffer fb = Sector(216, 361, 40, 1);
    const auto at_angle = [&fb](double degrees, double r) {
        const double a = degrees * std::numbers::pi / 180.0;
        return fb.at(60 + static_cast<int>(std::lround(r * std::cos(a))),
                     60 - static_cast<int>(std::lround(r * std::sin(a))));
    };
    EXPECT_EQ(at_angle(300, 30), Fill);
    EXPECT_EQ(at_angle(359, 30), Fill);
    // 5 degrees lies past the end at 361, which is 1 degree, and 200 lies before the start at 216,
    // so both stay background.
    EXPECT_EQ(at_angle(5, 30), 0);
    EXPECT_EQ(at_angle(200, 30), 0);
    // At a radius where one degree shows, 361 reaches past 360.
    Framebuffer large(640, 480);
    Framebuffer to_360(640, 480);
    DrawSector(large, {320, 240, 216, 361, 200, 200}, Solid, Fill, Outline, 1);
    DrawSector(to_360, {320, 240, 216, 360, 200, 200}, Solid, Fill, Outline, 1);
    // This pixel is at offset (190, 2), an angle of about 0.6 degrees. At that column the 1 degree
    // radius is about 3.3 pixels up, so the pixel falls between the two radii when the sweep ends
    // at 361 and outside it when the sweep ends at 360.
    EXPECT_EQ(large.at(510, 238), Fill);
    EXPECT_EQ(to_360.at(510, 238), 0);
}

TEST(DrawSector, ZeroRadiiDrawAPointOrASegment) {
    Framebuffer point(20, 20);
    DrawSector(point, {10, 10, 0, 90, 0, 0}, Solid, Fill, Outline, 1);
    EXPECT_EQ(CountColour(point, Outline), 1U);
    EXPECT_EQ(point.at(10, 10), Outline);

    Framebuffer segment(20, 20);
    DrawSector(segment, {10, 10, 0, 90, 0, 6}, Solid, Fill, Outline, 1);
    // With no width the shape collapses to a vertical run of 7 pixels, the centre and 6 above it.
    // Either colour is accepted, but no pixel outside the run may be painted.
    EXPECT_EQ(CountColour(segment, Outline) + CountColour(segment, Fill), 7U);
    for (int k = 0; k <= 6; ++k) {
        EXPECT_NE(segment.at(10, 10 - k), 0) << k;
    }
}

// The largest dx with dx² b² <= a² (b² - dy²), found by halving; both
// sides fit in 64 bits unsigned up to the largest radius. -1 when the row
// misses the ellipse.
std::int64_t ExactHalfWidth(std::int64_t a, std::int64_t b, std::int64_t dy) {
    // This check also keeps the subtraction below from wrapping, as dy² can then not exceed b².
    if (a < 0 || b < 0 || dy < -b || dy > b) {
        return -1;
    }
    const auto u = [](std::int64_t v) { return static_cast<std::uint64_t>(v < 0 ? -v : v); };
    const std::uint64_t room = u(a) * u(a) * (u(b) * u(b) - u(dy) * u(dy));
    const auto fits = [&](std::int64_t x) { return u(x) * u(x) * u(b) * u(b) <= room; };
    // With b = 0 both sides of the comparison are 0 and every x would fit, so the half width is a
    // itself.
    if (b == 0) {
        return a;
    }
    // The loop keeps lo fitting and hi not fitting until they are neighbours. As mid stays below
    // hi it is at most a, so a + 1 is never squared. For a = b = 5 and dy = 3 the room is 400: 3
    // and 4 fit (225 and 400), 5 does not (625), and the result is 4.
    std::int64_t lo = 0;      // fits
    std::int64_t hi = a + 1;  // does not
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

// Rows of ellipses up to the largest radius a sector takes, among them one
// where a floating-point square root alone is a pixel short.
TEST(SectorGeometry, HalfWidthIsExactForEveryRadius) {
    using sector_geometry::HalfWidth;
    constexpr std::int64_t Max = sector_geometry::MaxRadius;
    const std::vector<std::pair<std::int64_t, std::int64_t>> radii = {
        {40, 40}, {40, 12}, {1, 1},         {2897, Max}, {Max, Max},
        {Max, 1}, {1, Max}, {40000, 65533}, {7, 0}};
    for (const auto& [a, b] : radii) {
        // The rows b + 1 and -b - 1 miss the ellipse and must give -1. For small b some rows
        // repeat or fall outside as well, which does no harm, since both functions are asked the
        // same question.
        std::vector<std::int64_t> rows = {0, 1, -1, b, -b, b - 1, b + 1, -b - 1, b / 2, b / 3};
        for (std::int64_t dy = 2; dy < std::min<std::int64_t>(b, 200); ++dy) {
            rows.push_back(dy);
        }
        for (const std::int64_t dy : rows) {
            ASSERT_EQ(HalfWidth(a, b, dy), ExactHalfWidth(a, b, dy))
                << a << " x " << b << ", row " << dy;
        }
    }
    // A negative radius leaves no row to hit, so even the centre row gives -1.
    EXPECT_EQ(HalfWidth(-1, 5, 0), -1);
    EXPECT_EQ(HalfWidth(5, -1, 0), -1);
}

// Whether the pixel at this offset lies inside the ellipse: its centre
// within it, exactly, dx² ry² + dy² rx² <= rx² ry².
bool InsideEllipse(Offset o, long long rx, long long ry) {
    const long long dx = o.dx;
    const long long dy = o.dy;
    // Whole numbers avoid any rounding at the edge. With radii 40 and 12, offset (20, 10) gives
    // 217600 against 230400 and is inside, while (20, 11) gives 251200 and is outside.
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

// An edge pixel is inside and has at least one of its four direct neighbours outside. With radii
// 40 and 12, (20, 10) is one because (20, 11) is outside.
bool OnEllipseEdge(Offset o, long long rx, long long ry) {
    return InsideEllipse(o, rx, ry) &&
           (!InsideEllipse({o.dx + 1, o.dy}, rx, ry) || !InsideEllipse({o.dx - 1, o.dy}, rx, ry) ||
            !InsideEllipse({o.dx, o.dy + 1}, rx, ry) || !InsideEllipse({o.dx, o.dy - 1}, rx, ry));
}

// A whole turn is every pixel inside the ellipse and nothing else: its edge
// pixels outlined, and so the radius at 0 degrees, the rest filled.
TEST(DrawSector, AWholeTurnIsExactlyThePixelsInsideTheEllipse) {
    for (const auto& [rx, ry] : {std::pair{40, 40}, std::pair{40, 12}, std::pair{7, 3},
                                 std::pair{3, 7}, std::pair{1, 1}, std::pair{100, 80}}) {
        SCOPED_TRACE(testing::Message() << rx << " x " << ry);
        Framebuffer fb(240, 200);
        DrawSector(fb, {120, 100, 0, 360, rx, ry}, Solid, Fill, Outline, 1);
        ForEachPixel(fb, 120, 100, [rx = rx, ry = ry](Offset o, Colour c) {
            // The radius at 0 degrees is drawn even for a whole turn, so its pixels are outline
            // although most of them lie in the interior.
            const bool on_radius = o.dy == 0 && o.dx >= 0 && o.dx <= rx;
            const Colour want = !InsideEllipse(o, rx, ry)               ? 0
                                : OnEllipseEdge(o, rx, ry) || on_radius ? Outline
                                                                        : Fill;
            ASSERT_EQ(c, want) << o.dx << "," << o.dy;
        });
    }
}

// The radius at every whole degree ends on an edge pixel of the ellipse, one
// of the four around the arc point (rx cos a, ry sin a).
TEST(DrawSector, EveryRadiusEndsOnTheEdgeNextToItsArcPoint) {
    for (const auto& [rx, ry] : {std::pair{30, 30}, std::pair{40, 12}, std::pair{100, 80}}) {
        for (int degrees = 0; degrees < 360; ++degrees) {
            SCOPED_TRACE(testing::Message() << rx << " x " << ry << " at " << degrees);
            Framebuffer fb(240, 200);
            // Start and end are equal, so only the radius is drawn and its far end can be found
            // without an arc in the way.
            DrawSector(fb, {120, 100, degrees, degrees, rx, ry}, Solid, Fill, Outline, 1);
            Offset end{0, 0};
            ForEachPixel(fb, 120, 100, [&end](Offset o, Colour c) {
                // Keeps the painted pixel farthest from the centre, which is the radius's outer
                // end.
                if (c != 0 && o.dx * o.dx + o.dy * o.dy > end.dx * end.dx + end.dy * end.dy) {
                    end = o;
                }
            });
            const double a = degrees * std::numbers::pi / 180.0;
            EXPECT_TRUE(OnEllipseEdge(end, rx, ry)) << end.dx << "," << end.dy;
            // Less than one pixel off on each axis leaves the grid points around the arc point.
            // For a circle of 30 at 45 degrees that point is (21.2, 21.2), and of the four pixels
            // around it only (21, 21) is inside the circle.
            EXPECT_LT(std::abs(end.dx - rx * std::cos(a)), 1.0) << end.dx;
            EXPECT_LT(std::abs(end.dy - ry * std::sin(a)), 1.0) << end.dy;
        }
    }
}

TEST(DrawSector, EllipseUsesBothRadii) {
    Framebuffer fb(100, 60);
    DrawSector(fb, {50, 30, 0, 360, 40, 12}, Solid, Fill, Outline, 1);
    // Each outline pixel tested lies exactly one radius from the centre (50, 30), such as 50 + 40
    // across and 30 - 12 up, and its partner one step further out must be background.
    EXPECT_EQ(fb.at(90, 30), Outline);
    EXPECT_EQ(fb.at(91, 30), 0);
    EXPECT_EQ(fb.at(10, 30), Outline);
    EXPECT_EQ(fb.at(50, 18), Outline);
    EXPECT_EQ(fb.at(50, 17), 0);
    EXPECT_EQ(fb.at(50, 42), Outline);
    EXPECT_EQ(fb.at(50, 43), 0);
    EXPECT_EQ(fb.at(70, 25), Fill);
}

TEST(DrawSector, PatternIsAnchoredToTheScreen) {
    constexpr FillPatternType Pattern = {0x80, 0x41, 0x22, 0x14, 0x0F, 0xF0, 0x03, 0xC8};
    Framebuffer fb(120, 120);
    // Neither coordinate of the centre is a multiple of 8, so a pattern counted from the centre
    // instead of the screen's corner would come out shifted and fail.
    constexpr int Cx = 61;
    constexpr int Cy = 53;
    DrawSector(fb, {Cx, Cy, 0, 360, 40, 40}, Pattern, Fill, Outline, 1);
    int checked = 0;
    for (int y = 0; y < fb.height(); ++y) {
        for (int x = 0; x < fb.width(); ++x) {
            // Leaves out the arc and the rows around the radius at 0 degrees, where the outline
            // hides the pattern.
            if (std::hypot(x - Cx, y - Cy) < 38 && std::abs(Cy - y) > 1) {
                // The row picks a byte by y % 8 and the highest bit is the leftmost pixel. At y =
                // 50 the byte is 0x22: x = 50 reads bit 5, which is set, and x = 51 reads bit 4,
                // which is clear.
                const bool bit =
                    ((Pattern[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1) != 0;
                ASSERT_EQ(fb.at(x, y), bit ? Fill : 0) << x << "," << y;
                ++checked;
            }
        }
    }
    // Guards against the filter skipping nearly everything: a circle of 38 holds about 4500
    // pixels, less some 225 in the three rows left out.
    EXPECT_GT(checked, 4000);
}

TEST(DrawSector, ClipsAtTheScreenEdges) {
    Framebuffer fb(50, 40);
    // The centre is off the screen to the left and below, and the sector reaches in as far as x =
    // 40.
    DrawSector(fb, {-20, 45, 0, 90, 60, 60}, Solid, Fill, Outline, 3);
    // The arc lies far beyond the screen, so the whole screen is interior: each pixel must become
    // fill or part of the radius, and none may stay 0.
    DrawSector(fb, {25, 20, 0, 360, 65535, 65535}, Solid, Fill, Outline, 3);
    EXPECT_EQ(CountColour(fb, 0), 0U);
}

}  // namespace
}  // namespace screen::detail
