// Lines: Bresenham's choice of pixels in closed form, so that only the part
// of a line that crosses the screen is walked.
//
// A line is always walked from the end with the smaller coordinate on its
// major axis; a line and its reverse therefore set the same pixels. At step i
// along the major axis the minor coordinate moves by i * minor / major
// rounded, halves away from the start point (the error term of Bresenham's
// loop, stepping when it reaches one half). A thick line is the one-pixel
// line with one more pixel on each side across the major axis.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "raster.hpp"

namespace screen::detail {
namespace {

struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Walks the major axis [from.major, to.major] (from.major <= to.major),
// restricted to [0, limit), calling plot(major, minor) for each pixel.
template <typename Plot>
void WalkMajorAxis(std::int64_t from_major, std::int64_t from_minor, std::int64_t to_major,
                   std::int64_t to_minor, std::int64_t limit, Plot plot) {
    const std::int64_t major = to_major - from_major;
    const std::int64_t minor = std::abs(to_minor - from_minor);
    const std::int64_t step = to_minor >= from_minor ? 1 : -1;
    const std::int64_t first = std::max<std::int64_t>(from_major, 0);
    const std::int64_t last = std::min<std::int64_t>(to_major, limit - 1);
    for (std::int64_t at = first; at <= last; ++at) {
        const std::int64_t i = at - from_major;
        // major == 0 only for a single point, where i == 0 too.
        const std::int64_t offset = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
        plot(at, from_minor + step * offset);
    }
}

}  // namespace

void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, Colour colour, int thickness) {
    Point from{x1, y1};
    Point to{x2, y2};
    const int half_width = thickness >= 3 ? 1 : 0;
    const auto set = [&fb, colour](std::int64_t x, std::int64_t y) {
        if (x >= 0 && y >= 0 && x < fb.width() && y < fb.height()) {
            fb.set(static_cast<int>(x), static_cast<int>(y), colour);
        }
    };
    const bool x_major = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    if (x_major) {
        if (from.x > to.x) {
            std::swap(from, to);
        }
        WalkMajorAxis(from.x, from.y, to.x, to.y, fb.width(),
                      [&set, half_width](std::int64_t x, std::int64_t y) {
                          for (std::int64_t d = -half_width; d <= half_width; ++d) {
                              set(x, y + d);
                          }
                      });
    } else {
        if (from.y > to.y) {
            std::swap(from, to);
        }
        WalkMajorAxis(from.y, from.x, to.y, to.x, fb.height(),
                      [&set, half_width](std::int64_t y, std::int64_t x) {
                          for (std::int64_t d = -half_width; d <= half_width; ++d) {
                              set(x + d, y);
                          }
                      });
    }
}

}  // namespace screen::detail
