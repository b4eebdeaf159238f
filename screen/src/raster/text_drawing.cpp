#include "text_drawing.hpp"

#include <algorithm>

#include "raster.hpp"

namespace screen::detail {
namespace {

// The pixels text may cover when drawn with its top left corner at (0, 0).
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;    // exclusive
    int bottom = 0;   // exclusive
    int advance = 0;  // the width the text takes along its line
};

Box BitmapBox(std::string_view text, const BitmapFont& font, int size) {
    const int width = static_cast<int>(text.size()) * 8 * size;
    return Box{0, 0, width, font.height * size, width};
}

// Font units are size/4 pixels; a pen of a few pixels' slack covers what
// the stroke rules may add around the moves.
Box StrokeBox(std::string_view text, const StrokeFont& font, int size) {
    int units_left = 0;
    int units_right = 0;
    int units_top = 0;
    int units_bottom = font.height;
    int pen = 0;
    for (const char c : text) {
        const auto& glyph = font.glyphs[static_cast<unsigned char>(c)];
        for (const auto& move : glyph.moves) {
            units_left = std::min(units_left, pen + move.x);
            units_right = std::max(units_right, pen + move.x);
            units_top = std::min(units_top, static_cast<int>(move.y));
            units_bottom = std::max(units_bottom, static_cast<int>(move.y));
        }
        pen += glyph.advance;
    }
    const auto pixels = [size](int units) { return units * size / 4; };
    constexpr int Slack = 4;
    return Box{pixels(units_left) - Slack, pixels(units_top) - Slack,
               pixels(std::max(units_right, pen)) + Slack, pixels(units_bottom) + Slack,
               std::max(1, pixels(pen))};
}

void DrawAcross(Framebuffer& fb, int x, int y, std::string_view text, const TextFace& face,
                Colour colour) {
    if (face.bitmap != nullptr) {
        DrawBitmapText(fb, x, y, text, *face.bitmap, colour, face.size);
    } else {
        DrawStrokeText(fb, x, y, text, *face.stroke, colour, face.size);
    }
}

}  // namespace

void DrawText(Framebuffer& fb, int x, int y, std::string_view text, const TextFace& face,
              Colour colour) {
    if (!face.vertical) {
        DrawAcross(fb, x, y, text, face, colour);
        return;
    }
    // Drawn across on a scratch screen, then turned a quarter counter-clockwise.
    const Box box = face.bitmap != nullptr ? BitmapBox(text, *face.bitmap, face.size)
                                           : StrokeBox(text, *face.stroke, face.size);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    constexpr Colour Untouched = 0xFF;
    Framebuffer scratch(width, height);
    scratch.fill(Untouched);
    DrawAcross(scratch, -box.left, -box.top, text, face, colour);
    for (int sy = 0; sy < height; ++sy) {
        const auto row = scratch.row(sy);
        for (int sx = 0; sx < width; ++sx) {
            const Colour pixel = row[static_cast<std::size_t>(sx)];
            if (pixel != Untouched) {
                fb.set(x + sy + box.top, y + box.advance - 1 - (sx + box.left), pixel);
            }
        }
    }
}

}  // namespace screen::detail
