#pragma once

// Text on an RGBA frame in the adapter's 8x8 glyphs, each glyph pixel a
// square of scale frame pixels. Texts are UTF-8; a character code page 866
// lacks shows as '?'.

#include <optional>
#include <string>
#include <string_view>

#include "driver_file.hpp"
#include "rgba_frame.hpp"

namespace screen::detail {

inline constexpr int GlyphWidth = 8;

// The text as code page 866 bytes, for the glyphs.
std::string GlyphCodes(std::string_view utf8);

// Width in frame pixels.
int FrameTextWidth(std::string_view utf8, int scale);

// Writes text with its top left corner at x, y; with a background, each
// glyph's whole cell is painted. Clipped to the frame (and to clip, if given).
void DrawFrameText(RgbaFrame& frame, const BitmapFont& font, int x, int y, std::string_view utf8,
                   int scale, RgbaPixel colour, std::optional<RgbaPixel> background = std::nullopt,
                   std::optional<FrameRect> clip = std::nullopt);

void FillFrameRect(RgbaFrame& frame, FrameRect rect, RgbaPixel colour);
// A rectangle's outline, thickness pixels inwards.
void OutlineFrameRect(RgbaFrame& frame, FrameRect rect, int thickness, RgbaPixel colour,
                      std::optional<FrameRect> clip = std::nullopt);

}  // namespace screen::detail
