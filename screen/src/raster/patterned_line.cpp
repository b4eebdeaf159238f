#include "patterned_line.hpp"

#include "raster.hpp"
#include "screen/vocabulary.hpp"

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

// Halves round back toward the start point, as a step-by-step error-term walk
// from (x1, y1) does.
void DrawPatternedLine(Framebuffer& fb, int x1, int y1, int x2, int y2, Colour colour,
                       int thickness, std::uint16_t pattern) {
    DrawLineSteps(fb, x1, y1, x2, y2, colour, thickness, pattern, LineTies::TowardStart);
}

}  // namespace screen::detail
