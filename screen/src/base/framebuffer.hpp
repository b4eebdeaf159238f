#pragma once

#include "pixel_grid.hpp"
#include "screen/colours.hpp"

namespace screen::detail {

// The pixels of the graphics screen, one colour number a byte, row by row.
// Writes outside the screen are clipped away; colour 0 is read there.
using Framebuffer = PixelGrid<Colour>;

}  // namespace screen::detail
