#pragma once

// The pointer strokes of piestrokes: thick bars stamped along a segment.

#include <cstdint>

#include "screen/screen.hpp"

namespace pie {

// Walks from (X1, Y1) towards (X2, Y2) with running Real coordinates that
// start half a pixel ahead, stamping a 9-pixel brush at each rounded
// position: BrushKind 1 a vertical bar, 2 a horizontal bar, 3 a bar falling
// to the right; any other kind, or coinciding points, draws nothing.
void DrawStroke(std::int16_t X1, std::int16_t Y1, std::int16_t X2, std::int16_t Y2,
                std::uint8_t PenColour, std::uint8_t BrushKind);

// -1.0, 0.0 or 1.0.
screen::Real RealSign(screen::Real Value);

}  // namespace pie
