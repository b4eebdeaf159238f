/*
 * Turns a line style into a 16-bit pattern and draws lines with it by integer error stepping, both
 * end points included.
 */
#include "patterned_line.hpp"

#include <cstdlib>

#include "screen/graphics.hpp"

namespace screen::detail {

std::uint16_t LinePatternBits(std::uint16_t style, std::uint16_t user_pattern) {
    switch (style) {
        case DottedLn:
            return 0xCCCC;
        case CenterLn:
            return 0xFC78;
        case DashedLn:
            return 0xF8F8;
        case UserBitLn:
            return user_pattern;
        default:
            return 0xFFFF;
    }
}

void DrawPatternedLine(Framebuffer& fb, int x1, int y1, int x2, int y2, Colour colour,
                       int thickness, std::uint16_t pattern) {
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int step_x = x1 < x2 ? 1 : -1;
    const int step_y = y1 < y2 ? 1 : -1;
    const bool mostly_horizontal = dx >= dy;
    // Thickness 3 gives offsets -1 to 1 across the line's main direction; 1 gives the single
    // offset 0.
    const int half = thickness >= 3 ? 1 : 0;
    int x = x1;
    int y = y1;
    int error = dx - dy;
    for (unsigned i = 0;; ++i) {
        // The top bit belongs to the first pixel, and i also counts the pixels left out: 0xCCCC
        // sets pixels 0 and 1, skips 2 and 3, and repeats.
        if (((pattern >> (15U - i % 16U)) & 1U) != 0) {
            for (int offset = -half; offset <= half; ++offset) {
                if (mostly_horizontal) {
                    fb.set(x, y + offset, colour);
                } else {
                    fb.set(x + offset, y, colour);
                }
            }
        }
        // Tested after drawing, so a line whose ends coincide still gets its one pixel.
        if (x == x2 && y == y2) {
            break;
        }
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += step_x;
        }
        if (twice < dx) {
            error += dx;
            y += step_y;
        }
    }
}

}  // namespace screen::detail
