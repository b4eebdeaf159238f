#pragma once

// The geometry of an elliptic sector: rows of its ellipse, the ends of its
// radii and the angular range between them. Offsets are from the centre
// with y upwards.

#include <array>
#include <cstdint>

namespace screen::detail::sector_geometry {

// Large enough for any sector the 16-bit interface can ask for, small enough
// that the exact ellipse test fits in 64 bits.
inline constexpr std::int64_t MaxRadius = 65534;

struct Offset {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

// Pixels dx from lo to hi, both included; empty when lo > hi.
struct Interval {
    std::int64_t lo = 0;
    std::int64_t hi = -1;
};

inline Interval Intersect(const Interval& a, const Interval& b) {
    return {a.lo > b.lo ? a.lo : b.lo, a.hi < b.hi ? a.hi : b.hi};
}

// The largest dx with dx² b² + dy² a² <= a² b², or -1 when row dy misses the
// ellipse with radii a, b (also for a negative radius: no ellipse at all).
std::int64_t HalfWidth(std::int64_t a, std::int64_t b, std::int64_t dy);

// The half-width of row dy of the ellipse without its edge pixels, those
// with a neighbour (left, right, above, below) outside it.
std::int64_t InteriorHalfWidth(std::int64_t a, std::int64_t b, std::int64_t dy);

// The end of the radius at an angle: of the ellipse's pixels around the arc
// point (rx cos a, ry sin a), an edge pixel, the one nearest the ideal radius.
Offset RadiusEnd(int degrees, std::int64_t rx, std::int64_t ry);

// The start angle in [0, 360) and the length of the counter-clockwise sweep
// to the end angle: 0 for equal angles, 360 for a whole turn or more.
struct Sweep {
    int start = 0;
    int length = 0;
    [[nodiscard]] int end() const { return (start + length) % 360; }
};

Sweep NormalizeSweep(int start, int end);

// Pixels between the two radii as drawn, counter-clockwise from the one at
// start to the one at end, both included.
class AngularRange {
  public:
    AngularRange(const Sweep& sweep, const Offset& start_end, const Offset& end_end);

    // The pixels of row dy in the range: at most two intervals.
    [[nodiscard]] std::array<Interval, 2> row(std::int64_t dy) const;

  private:
    Offset start_;
    Offset end_;
    bool whole_ = false;
    bool wide_ = false;  // more than half a turn: either side of a boundary
    bool ray_ = false;   // both boundaries the same: only the pixels on it
};

}  // namespace screen::detail::sector_geometry
