// Lines: Bresenham's choice of pixels in closed form, so that only the part
// of a line that crosses the screen is walked.
//
// At step i along the major axis from the start point the minor coordinate
// moves by i * minor / major rounded, which is where the error term of
// Bresenham's loop puts it. Solid lines are walked from the end with the
// smaller coordinate on the major axis and round halves away from it, so a
// line and its reverse set the same pixels. A thick line is the one-pixel
// line with one more pixel on each side across the major axis.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "raster.hpp"

namespace screen::detail {

void DrawLineSteps(Framebuffer& fb, int x1, int y1, int x2, int y2, Colour colour, int thickness,
                   std::uint16_t pattern, LineTies ties) {
    const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const std::int64_t from_major = x_major ? x1 : y1;
    const std::int64_t from_minor = x_major ? y1 : x1;
    const std::int64_t to_major = x_major ? x2 : y2;
    const std::int64_t to_minor = x_major ? y2 : x2;
    const std::int64_t major = std::abs(to_major - from_major);
    const std::int64_t minor = std::abs(to_minor - from_minor);
    const std::int64_t minor_step = to_minor >= from_minor ? 1 : -1;
    const std::int64_t rounding = ties == LineTies::AwayFromStart ? major : major - 1;
    const std::int64_t limit = x_major ? fb.width() : fb.height();
    const std::int64_t first = std::max<std::int64_t>(std::min(from_major, to_major), 0);
    const std::int64_t last = std::min<std::int64_t>(std::max(from_major, to_major), limit - 1);
    const std::int64_t half_width = thickness >= 3 ? 1 : 0;
    const unsigned bits = pattern;
    const auto set = [&fb, colour, x_major](std::int64_t along, std::int64_t across) {
        const std::int64_t x = x_major ? along : across;
        const std::int64_t y = x_major ? across : along;
        if (x >= 0 && y >= 0 && x < fb.width() && y < fb.height()) {
            fb.set(static_cast<int>(x), static_cast<int>(y), colour);
        }
    };
    for (std::int64_t at = first; at <= last; ++at) {
        const std::int64_t i = std::abs(at - from_major);
        // Solid lines, nearly all of them, skip the bit test.
        if (bits != 0xFFFFU && ((bits >> (15U - static_cast<unsigned>(i % 16))) & 1U) == 0U) {
            continue;
        }
        // major == 0 only for a single point, where i == 0 too.
        const std::int64_t offset = major == 0 ? 0 : (2 * i * minor + rounding) / (2 * major);
        const std::int64_t across = from_minor + minor_step * offset;
        for (std::int64_t d = -half_width; d <= half_width; ++d) {
            set(at, across + d);
        }
    }
}

void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, Colour colour, int thickness) {
    const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
    if (x_major ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    DrawLineSteps(fb, x1, y1, x2, y2, colour, thickness, 0xFFFF, LineTies::AwayFromStart);
}

}  // namespace screen::detail
