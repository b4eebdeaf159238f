#include "sector_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace screen::detail::sector_geometry {
namespace {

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

// Farther than any pixel of a row.
constexpr std::int64_t Far = std::int64_t{1} << 40;

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

// The dx with k dx <= c: a half-line, everything or nothing.
Interval HalfPlaneRow(std::int64_t k, std::int64_t c) {
    if (k == 0) {
        return c >= 0 ? Interval{-Far, Far} : Interval{};
    }
    if (k > 0) {
        return {-Far, FloorDiv(c, k)};
    }
    return {-FloorDiv(-c, k), Far};
}

// Row dy of the pixels p with cross(boundary, p) >= 0, or <= 0.
Interval CounterClockwiseOf(const Offset& boundary, std::int64_t dy) {
    return HalfPlaneRow(boundary.dy, boundary.dx * dy);
}
Interval ClockwiseOf(const Offset& boundary, std::int64_t dy) {
    return HalfPlaneRow(-boundary.dy, -boundary.dx * dy);
}
// Row dy of the pixels p with dot(boundary, p) >= 0.
Interval AheadOf(const Offset& boundary, std::int64_t dy) {
    return HalfPlaneRow(-boundary.dx, boundary.dy * dy);
}

}  // namespace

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

std::int64_t InteriorHalfWidth(std::int64_t a, std::int64_t b, std::int64_t dy) {
    const std::int64_t own = HalfWidth(a, b, dy);
    if (own < 0) {
        return -1;
    }
    return std::min({own - 1, HalfWidth(a, b, dy - 1), HalfWidth(a, b, dy + 1)});
}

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

Sweep NormalizeSweep(int start, int end) {
    const int difference = end - start;
    const int length = difference >= 360 ? 360 : ((difference % 360) + 360) % 360;
    return {((start % 360) + 360) % 360, length};
}

AngularRange::AngularRange(const Sweep& sweep, const Offset& start_end, const Offset& end_end)
    : start_(BoundaryDirection(sweep.start, start_end)),
      end_(BoundaryDirection(sweep.end(), end_end)),
      whole_(sweep.length >= 360) {
    // Whether the sweep passes half a turn follows the boundaries as drawn;
    // boundaries drawn the same keep what the angles asked for.
    const std::int64_t turn = Cross(start_, end_);
    const bool same = turn == 0 && Dot(start_, end_) > 0;
    wide_ = turn < 0 || (same && sweep.length > 180);
    ray_ = same && !wide_;
}

std::array<Interval, 2> AngularRange::row(std::int64_t dy) const {
    if (whole_) {
        return {Interval{-Far, Far}, Interval{}};
    }
    const Interval after_start = CounterClockwiseOf(start_, dy);
    const Interval before_end = ClockwiseOf(end_, dy);
    if (wide_) {
        return {after_start, before_end};
    }
    const Interval between = Intersect(after_start, before_end);
    // On a ray the two half-planes leave the whole line: keep its own side.
    return {ray_ ? Intersect(between, AheadOf(start_, dy)) : between, Interval{}};
}

}  // namespace screen::detail::sector_geometry
