#pragma once

// Text on an RGBA frame in the adapter's 8x8 glyphs, each glyph pixel a
// square of scale frame pixels. Texts are UTF-8; a character code page 866
// lacks shows as '?'.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "driver_file.hpp"
#include "rgba_frame.hpp"

namespace screen::detail {

inline constexpr int GlyphWidth = 8;

// How text is written: in which of the adapter's glyph sets (8x8, or 8x16
// where there is room), each glyph pixel scale_x frame pixels wide and
// scale_y high.
struct TextStyle {
    const BitmapFont* font = nullptr;
    int scale_x = 1;
    int scale_y = 1;

    [[nodiscard]] int cell_width() const { return GlyphWidth * scale_x; }
    [[nodiscard]] int glyph_height() const {
        return std::max(1, font != nullptr ? font->height : GlyphWidth) * scale_y;
    }
    // A line: a glyph and a glyph pixel of room above and below it.
    [[nodiscard]] int line_height() const { return glyph_height() + 2 * scale_y; }
    // Left free at each end of a line.
    [[nodiscard]] int margin() const { return 2 * scale_x; }
    // The characters a line of this width holds, within its margins.
    [[nodiscard]] std::size_t columns(int width) const {
        return static_cast<std::size_t>(std::max(0, (width - 2 * margin()) / cell_width()));
    }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Square glyph pixels of the 8x8 set.
inline TextStyle SquareText(const BitmapFont& font, int scale) {
    return TextStyle{&font, std::max(1, scale), std::max(1, scale)};
}

// The text as code page 866 bytes, for the glyphs.
std::string GlyphCodes(std::string_view utf8);

// Width in frame pixels.
int FrameTextWidth(std::string_view utf8, int scale);
// Characters, as the glyphs count them (a UTF-8 sequence is one).
std::size_t TextLength(std::string_view utf8);
// The text in at most columns characters: longer, it ends in "~".
std::string FitText(std::string_view utf8, std::size_t columns);

// Writes text with its top left corner at x, y; with a background, each
// glyph's whole cell is painted. Clipped to the frame (and to clip, if given).
void DrawFrameText(RgbaFrame& frame, const BitmapFont& font, int x, int y, std::string_view utf8,
                   int scale, RgbaPixel colour, std::optional<RgbaPixel> background = std::nullopt,
                   std::optional<FrameRect> clip = std::nullopt);
void DrawFrameText(RgbaFrame& frame, const TextStyle& style, int x, int y, std::string_view utf8,
                   RgbaPixel colour, std::optional<RgbaPixel> background = std::nullopt,
                   std::optional<FrameRect> clip = std::nullopt);

void FillFrameRect(RgbaFrame& frame, FrameRect rect, RgbaPixel colour);
// A rectangle's outline, thickness pixels inwards.
void OutlineFrameRect(RgbaFrame& frame, FrameRect rect, int thickness, RgbaPixel colour,
                      std::optional<FrameRect> clip = std::nullopt);

}  // namespace screen::detail
