#pragma once

// Dotted, dashed and user-pattern lines. Solid lines are DrawLine's.

#include <cstdint>

#include "framebuffer.hpp"

namespace screen::detail {

// The 16-bit pattern of a line style, the high bit first along the line.
std::uint16_t LinePatternBits(std::uint16_t style, std::uint16_t user_pattern);

// A line from (x1, y1) to (x2, y2) whose i-th pixel is set when bit 15 - i % 16
// of pattern is; thickness 3 repeats it one pixel to either side across the
// line's major direction.
void DrawPatternedLine(Framebuffer& fb, int x1, int y1, int x2, int y2, Colour colour,
                       int thickness, std::uint16_t pattern);

}  // namespace screen::detail
