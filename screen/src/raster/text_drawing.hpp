#pragma once

// OutTextXY's pixels: the bitmap or a stroke font, left to right, or turned
// a quarter to read from bottom to top.

#include <string_view>

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "stroke_font.hpp"

namespace screen::detail {

// Exactly one of bitmap and stroke is set. Vertical text has the top left
// corner of its box at (x, y) and starts at the bottom.
struct TextFace {
    const BitmapFont* bitmap = nullptr;
    const StrokeFont* stroke = nullptr;
    int size = 1;
    bool vertical = false;
};

void DrawText(Framebuffer& fb, int x, int y, std::string_view text, const TextFace& face,
              Colour colour);

}  // namespace screen::detail
