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
#include <cstdint>

#include "raster.hpp"
#include "sector_geometry.hpp"

namespace screen::detail {
namespace {

using sector_geometry::AngularRange;
using sector_geometry::HalfWidth;
using sector_geometry::InteriorHalfWidth;
using sector_geometry::Intersect;
using sector_geometry::Interval;
using sector_geometry::Offset;

struct Ring {
    std::int64_t cx = 0;
    std::int64_t cy = 0;
    std::int64_t rx = 0;
    std::int64_t ry = 0;
};

// Calls paint(y, left, right) for each on-screen run of pixels in the angular
// range whose offsets from the centre lie, in their row dy, beyond the
// half-width inner and up to the half-width outer that widths(dy) gives.
template <typename Widths, typename Paint>
void ForEachRun(const Framebuffer& fb, const Ring& ring, std::int64_t reach,
                const AngularRange& range, Widths widths, Paint paint) {
    const Interval on_screen{-ring.cx, fb.width() - 1 - ring.cx};
    const std::int64_t top = std::max<std::int64_t>(ring.cy - reach, 0);
    const std::int64_t bottom = std::min<std::int64_t>(ring.cy + reach, fb.height() - 1);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const std::int64_t dy = ring.cy - y;
        const auto [inner, outer] = widths(dy);
        const Interval radial[] = {
            inner < 0 ? Interval{-outer, outer} : Interval{-outer, -inner - 1},
            inner < 0 ? Interval{} : Interval{inner + 1, outer}};
        for (const Interval& angular : range.row(dy)) {
            for (const Interval& piece : radial) {
                const Interval run = Intersect(Intersect(angular, piece), on_screen);
                if (run.lo <= run.hi) {
                    paint(static_cast<int>(y), static_cast<int>(ring.cx + run.lo),
                          static_cast<int>(ring.cx + run.hi));
                }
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
    ForEachRun(
        fb, ring, ring.ry, range,
        [&ring](std::int64_t dy) {
            return Span{-1, HalfWidth(ring.rx, ring.ry, dy)};
        },
        [&fb, &pattern, fill_colour](int y, int left, int right) {
            const unsigned bits = pattern[static_cast<std::size_t>(y % 8)];
            const auto pixels = fb.row(y);
            for (int x = left; x <= right; ++x) {
                const bool set = ((bits >> (7 - x % 8)) & 1U) != 0;
                pixels[static_cast<std::size_t>(x)] = set ? fill_colour : Colour{0};
            }
        });
}

void OutlineArc(Framebuffer& fb, const Ring& ring, std::int64_t half_width,
                const AngularRange& range, Colour colour) {
    ForEachRun(
        fb, ring, ring.ry + half_width, range,
        [&ring, half_width](std::int64_t dy) {
            return Span{InteriorHalfWidth(ring.rx - half_width, ring.ry - half_width, dy),
                        HalfWidth(ring.rx + half_width, ring.ry + half_width, dy)};
        },
        [&fb, colour](int y, int left, int right) {
            const auto pixels = fb.row(y);
            std::fill(pixels.begin() + left, pixels.begin() + right + 1, colour);
        });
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
    using sector_geometry::MaxRadius;
    const Ring ring{shape.x, shape.y, std::clamp<std::int64_t>(shape.x_radius, 0, MaxRadius),
                    std::clamp<std::int64_t>(shape.y_radius, 0, MaxRadius)};
    const sector_geometry::Sweep sweep = sector_geometry::NormalizeSweep(shape.start, shape.end);
    const Offset start_end = sector_geometry::RadiusEnd(sweep.start, ring.rx, ring.ry);
    const Offset end_end = sector_geometry::RadiusEnd(sweep.end(), ring.rx, ring.ry);
    if (sweep.length > 0) {
        const AngularRange range(sweep, start_end, end_end);
        FillInside(fb, ring, range, pattern, fill_colour);
        OutlineArc(fb, ring, thickness >= 3 ? 1 : 0, range, outline_colour);
    }
    DrawRadius(fb, ring, start_end, outline_colour, thickness);
    DrawRadius(fb, ring, end_end, outline_colour, thickness);
}

}  // namespace screen::detail
