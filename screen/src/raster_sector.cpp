// Filled elliptic sectors.
//
// The pixel rules, in coordinates with dx = x - centre x and dy = centre y - y
// (up is positive):
// - The ellipse is the set of pixels whose centres lie inside it:
//   dx² ry² + dy² rx² <= rx² ry², exactly, in integers, row by row.
// - The angle a degrees points at the ellipse point (rx cos a, ry sin a). Its
//   radius is a line from the centre to an edge pixel of the ellipse next to
//   that point, the one nearest the ideal radius.
// - A pixel is inside the sweep from start counter-clockwise to end when cross
//   products with the two radii, as drawn, say so. Pixels on a boundary belong
//   to both sectors that share it, so adjacent sectors leave no gap, and the
//   fill reaches the drawn radius without a hole.
// - The fill is every pixel inside both the ellipse and the sweep.
// - The arc is, within the sweep, the ellipse's edge: its pixels with a
//   neighbour (left, right, above, below) outside it, a closed 8-connected
//   curve lying on the fill's border. A thick arc is the band from the edge
//   of the ellipse one pixel smaller to the ellipse one pixel larger.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "raster.hpp"

namespace screen::detail {
namespace {

// Large enough for any sector the 16-bit interface can ask for, small enough
// that the exact ellipse test fits in 64 bits.
constexpr std::int64_t MaxRadius = 65534;

// The largest dx with dx² b² + dy² a² <= a² b², or -1 when row dy misses the
// ellipse with radii a, b (also for a negative radius: no ellipse at all).
std::int64_t HalfWidth(std::int64_t a, std::int64_t b, std::int64_t dy) {
    if (a < 0 || b < 0 || dy < -b || dy > b) {
        return -1;
    }
    if (b == 0) {
        return a;
    }
    const auto ua = static_cast<std::uint64_t>(a);
    const auto ub = static_cast<std::uint64_t>(b);
    const auto udy = static_cast<std::uint64_t>(dy < 0 ? -dy : dy);
    const std::uint64_t bound = ua * ua * (ub * ub - udy * udy);
    const auto fits = [bound, ub](std::uint64_t x) { return x * x * ub * ub <= bound; };
    auto x = static_cast<std::uint64_t>(
        std::sqrt(static_cast<double>(bound) / static_cast<double>(ub * ub)));
    x = std::min(x, ua);
    while (x > 0 && !fits(x)) {
        --x;
    }
    while (x < ua && fits(x + 1)) {
        ++x;
    }
    return static_cast<std::int64_t>(x);
}

// The half-width of row dy of the ellipse without its edge pixels.
std::int64_t InteriorHalfWidth(std::int64_t a, std::int64_t b, std::int64_t dy) {
    const std::int64_t own = HalfWidth(a, b, dy);
    if (own < 0) {
        return -1;
    }
    return std::min({own - 1, HalfWidth(a, b, dy - 1), HalfWidth(a, b, dy + 1)});
}

struct Offset {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

std::int64_t Cross(const Offset& a, const Offset& b) {
    return a.dx * b.dy - a.dy * b.dx;
}
std::int64_t Dot(const Offset& a, const Offset& b) {
    return a.dx * b.dx + a.dy * b.dy;
}

bool InEllipse(std::int64_t a, std::int64_t b, const Offset& p) {
    const std::int64_t half = HalfWidth(a, b, p.dy);
    return p.dx >= -half && p.dx <= half;
}

bool OnEdge(std::int64_t a, std::int64_t b, const Offset& p) {
    return InEllipse(a, b, p) &&
           (!InEllipse(a, b, {p.dx + 1, p.dy}) || !InEllipse(a, b, {p.dx - 1, p.dy}) ||
            !InEllipse(a, b, {p.dx, p.dy + 1}) || !InEllipse(a, b, {p.dx, p.dy - 1}));
}

struct Direction {
    double x = 0;
    double y = 0;
};

// cos and sin of a whole number of degrees in [0, 360), exact on the axes so
// that a sector ending at 90 degrees ends exactly on the vertical.
Direction UnitDirection(int degrees) {
    switch (degrees) {
        case 0:
            return {1, 0};
        case 90:
            return {0, 1};
        case 180:
            return {-1, 0};
        case 270:
            return {0, -1};
        default: {
            const double radians = degrees * std::numbers::pi / 180.0;
            return {std::cos(radians), std::sin(radians)};
        }
    }
}

// The end of the radius at an angle: of the ellipse's pixels around the arc
// point, an edge pixel, the one nearest the ideal radius. Cutting both
// coordinates towards the centre always lands inside the ellipse.
Offset RadiusEnd(int degrees, std::int64_t rx, std::int64_t ry) {
    const Direction unit = UnitDirection(degrees);
    const Direction point{unit.x * static_cast<double>(rx), unit.y * static_cast<double>(ry)};
    // Proportional to the distance from the ideal radius.
    const auto off_radius = [&point](const Offset& c) {
        return std::abs(static_cast<double>(c.dy) * point.x - static_cast<double>(c.dx) * point.y);
    };
    const auto whole = [](double v) { return static_cast<std::int64_t>(v); };
    Offset best{whole(std::trunc(point.x)), whole(std::trunc(point.y))};
    bool best_on_edge = OnEdge(rx, ry, best);
    for (const double x : {std::floor(point.x), std::ceil(point.x)}) {
        for (const double y : {std::floor(point.y), std::ceil(point.y)}) {
            const Offset c{whole(x), whole(y)};
            if (!InEllipse(rx, ry, c)) {
                continue;
            }
            const bool on_edge = OnEdge(rx, ry, c);
            if ((on_edge && !best_on_edge) ||
                (on_edge == best_on_edge && off_radius(c) < off_radius(best))) {
                best = c;
                best_on_edge = on_edge;
            }
        }
    }
    return best;
}

// The boundary of the sweep on one side: the radius line itself, so that the
// fill meets the drawn radius exactly. A radius of no length (a zero radius)
// falls back to the ideal direction.
Offset BoundaryDirection(int degrees, const Offset& radius_end) {
    if (radius_end.dx != 0 || radius_end.dy != 0) {
        return radius_end;
    }
    constexpr double Scale = 1 << 20;
    const Direction unit = UnitDirection(degrees);
    return {std::llround(unit.x * Scale), std::llround(unit.y * Scale)};
}

// The start angle in [0, 360) and the length of the counter-clockwise sweep
// to the end angle: 0 for equal angles, 360 for a whole turn or more.
struct Sweep {
    int start = 0;
    int length = 0;
    [[nodiscard]] int end() const { return (start + length) % 360; }
};

Sweep NormalizeSweep(int start, int end) {
    const int difference = end - start;
    const int length = difference >= 360 ? 360 : ((difference % 360) + 360) % 360;
    return {((start % 360) + 360) % 360, length};
}

// Pixels between two boundary directions, counter-clockwise from start to
// end, both boundaries included.
class AngularRange {
  public:
    AngularRange(const Offset& start, const Offset& end, int length)
        : start_(start), end_(end), whole_(length >= 360) {
        // Whether the sweep passes half a turn follows the boundaries as
        // drawn; equal directions keep what the angles asked for.
        const std::int64_t turn = Cross(start, end);
        wide_ = turn < 0 || (turn == 0 && Dot(start, end) > 0 && length > 180);
    }

    [[nodiscard]] bool contains(std::int64_t dx, std::int64_t dy) const {
        if (whole_) {
            return true;
        }
        const Offset p{dx, dy};
        const std::int64_t from_start = Cross(start_, p);
        const std::int64_t from_end = Cross(end_, p);
        if (wide_) {
            return from_start >= 0 || from_end <= 0;
        }
        if (from_start == 0 && from_end == 0) {
            // On the line of both boundaries: only their own side of the
            // centre, not the opposite ray.
            return Dot(start_, p) >= 0 || Dot(end_, p) >= 0;
        }
        return from_start >= 0 && from_end <= 0;
    }

  private:
    Offset start_;
    Offset end_;
    bool whole_;
    bool wide_ = false;
};

struct Ring {
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    std::int64_t rx = 0;
    std::int64_t ry = 0;
};

// Calls paint(x, y) for each on-screen pixel of each row whose offset from the
// centre satisfies inside(dx, dy), between half-widths from inner (exclusive)
// to outer (inclusive), as given by widths(dy).
template <typename Widths, typename Paint>
void ForEachRowSpan(const Framebuffer& fb, const Ring& ring, std::int64_t reach,
                    const AngularRange& range, Widths widths, Paint paint) {
    const std::int64_t top = std::max<std::int64_t>(ring.cy - reach, 0);
    const std::int64_t bottom = std::min<std::int64_t>(ring.cy + reach, fb.height() - 1);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const std::int64_t dy = ring.cy - y;
        const auto [inner, outer] = widths(dy);
        const std::int64_t left = std::max<std::int64_t>(ring.cx - outer, 0);
        const std::int64_t right = std::min<std::int64_t>(ring.cx + outer, fb.width() - 1);
        for (std::int64_t x = left; x <= right; ++x) {
            const std::int64_t dx = x - ring.cx;
            if ((dx > inner || dx < -inner) && range.contains(dx, dy)) {
                paint(static_cast<int>(x), static_cast<int>(y));
            }
        }
    }
}

struct Span {
    std::int64_t inner = -1;
    std::int64_t outer = -1;
};

void FillInside(Framebuffer& fb, const Ring& ring, const AngularRange& range,
                const FillPatternType& pattern, Colour fill_colour) {
    ForEachRowSpan(
        fb, ring, ring.ry, range,
        [&ring](std::int64_t dy) {
            return Span{-1, HalfWidth(ring.rx, ring.ry, dy)};
        },
        [&fb, &pattern, fill_colour](int x, int y) {
            const bool set = ((pattern[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1) != 0;
            fb.set(x, y, set ? fill_colour : Colour{0});
        });
}

void OutlineArc(Framebuffer& fb, const Ring& ring, std::int64_t half_width,
                const AngularRange& range, Colour colour) {
    ForEachRowSpan(
        fb, ring, ring.ry + half_width, range,
        [&ring, half_width](std::int64_t dy) {
            return Span{InteriorHalfWidth(ring.rx - half_width, ring.ry - half_width, dy),
                        HalfWidth(ring.rx + half_width, ring.ry + half_width, dy)};
        },
        [&fb, colour](int x, int y) { fb.set(x, y, colour); });
}

void DrawRadius(Framebuffer& fb, const Ring& ring, const Offset& end, Colour colour,
                int thickness) {
    DrawLine(fb, static_cast<int>(ring.cx), static_cast<int>(ring.cy),
             static_cast<int>(ring.cx + end.dx), static_cast<int>(ring.cy - end.dy), colour,
             thickness);
}

}  // namespace

void DrawSector(Framebuffer& fb, const SectorShape& shape, const FillPatternType& pattern,
                Colour fill_colour, Colour outline_colour, int thickness) {
    const Ring ring{shape.x, shape.y, std::clamp<std::int64_t>(shape.x_radius, 0, MaxRadius),
                    std::clamp<std::int64_t>(shape.y_radius, 0, MaxRadius)};
    const Sweep sweep = NormalizeSweep(shape.start, shape.end);
    const Offset start_end = RadiusEnd(sweep.start, ring.rx, ring.ry);
    const Offset end_end = RadiusEnd(sweep.end(), ring.rx, ring.ry);
    if (sweep.length > 0) {
        const AngularRange range(BoundaryDirection(sweep.start, start_end),
                                 BoundaryDirection(sweep.end(), end_end), sweep.length);
        FillInside(fb, ring, range, pattern, fill_colour);
        OutlineArc(fb, ring, thickness >= 3 ? 1 : 0, range, outline_colour);
    }
    DrawRadius(fb, ring, start_end, outline_colour, thickness);
    DrawRadius(fb, ring, end_end, outline_colour, thickness);
}

}  // namespace screen::detail
