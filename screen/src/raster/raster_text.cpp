// Text in the bitmap font (DefaultFont) and in a stroke font (SmallFont).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "raster.hpp"

namespace screen::detail {
namespace {

// Keeps stroke coordinates of absurd text sizes where DrawLine's arithmetic
// is exact; such text is far off the screen anyway.
constexpr std::int64_t CoordinateLimit = std::int64_t{1} << 30;

void FillBlock(Framebuffer& fb, std::int64_t x, std::int64_t y, int size, Colour colour) {
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(x + size, fb.width());
    const std::int64_t bottom = std::min<std::int64_t>(y + size, fb.height());
    for (std::int64_t py = top; py < bottom; ++py) {
        for (std::int64_t px = left; px < right; ++px) {
            fb.set(static_cast<int>(px), static_cast<int>(py), colour);
        }
    }
}

void DrawGlyph(Framebuffer& fb, std::int64_t x, std::int64_t y, std::span<const std::uint8_t> rows,
               Colour colour, int size) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int bit = 0; bit < 8; ++bit) {
            if ((rows[row] & (0x80U >> static_cast<unsigned>(bit))) != 0) {
                FillBlock(fb, x + std::int64_t{bit} * size,
                          y + static_cast<std::int64_t>(row) * size, size, colour);
            }
        }
    }
}

// A font unit is size / 4 pixels; rounded half away from zero.
std::int64_t UnitsToPixels(std::int64_t units, int size) {
    const std::int64_t scaled = units * size;
    const std::int64_t rounded = scaled >= 0 ? (scaled + 2) / 4 : -((-scaled + 2) / 4);
    return std::clamp(rounded, -CoordinateLimit, CoordinateLimit);
}

// A code without a glyph takes the room of a space, or of half the font's
// height when there is no space either.
std::int64_t MissingGlyphAdvance(const StrokeFont& font) {
    const StrokeGlyph& space = font.glyphs[' '];
    return space.present ? space.advance : font.height / 2;
}

}  // namespace

void DrawBitmapText(Framebuffer& fb, int x, int y, std::string_view text, const BitmapFont& font,
                    Colour colour, int size) {
    size = std::max(size, 1);
    if (!font.has_all_glyphs()) {
        return;
    }
    std::int64_t left = x;
    for (const char c : text) {
        if (left >= fb.width()) {
            break;
        }
        DrawGlyph(fb, left, y, font.glyph(static_cast<std::uint8_t>(c)), colour, size);
        left += std::int64_t{8} * size;
    }
}

void DrawStrokeText(Framebuffer& fb, int x, int y, std::string_view text, const StrokeFont& font,
                    Colour colour, int size) {
    size = std::max(size, 1);
    // The pen's origin is kept in font units so that rounding never adds up
    // along the text.
    std::int64_t origin = 0;
    for (const char c : text) {
        const StrokeGlyph& glyph = font.glyphs[static_cast<std::uint8_t>(c)];
        if (!glyph.present) {
            origin += MissingGlyphAdvance(font);
            continue;
        }
        std::int64_t pen_x = x + UnitsToPixels(origin, size);
        std::int64_t pen_y = y;
        for (const StrokeMove& move : glyph.moves) {
            const std::int64_t to_x = x + UnitsToPixels(origin + move.x, size);
            const std::int64_t to_y = y + UnitsToPixels(move.y, size);
            if (move.draw) {
                DrawLine(fb, static_cast<int>(pen_x), static_cast<int>(pen_y),
                         static_cast<int>(to_x), static_cast<int>(to_y), colour, 1);
            }
            pen_x = to_x;
            pen_y = to_y;
        }
        origin += glyph.advance;
    }
}

}  // namespace screen::detail
