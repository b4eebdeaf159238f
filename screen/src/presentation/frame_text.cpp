/*
 * Measures, shortens and paints text as bitmap glyphs, and fills and outlines rectangles. Text
 * goes through GlyphCodes both for counting and for drawing, so a measured width agrees with what
 * is painted. All painting ends in FillFrameRect, which cuts to the frame; outlines and glyphs are
 * cut to an optional clip before that.
 */
#include "frame_text.hpp"

#include <algorithm>

#include "screen/cp866.hpp"

namespace screen::detail {
namespace {

// Where the two do not meet, width or height comes out as 0, not negative.
FrameRect Intersect(FrameRect a, FrameRect b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return FrameRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

FrameRect Whole(const RgbaFrame& frame) {
    return FrameRect{0, 0, frame.width(), frame.height()};
}

}  // namespace

// Gives one byte for each decoding step, '?' standing in for what cannot be decoded or mapped, so
// the result's size is the character count. The loop relies on DecodeUtf8 moving pos on.
std::string GlyphCodes(std::string_view utf8) {
    std::string codes;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto c = cp866::DecodeUtf8(utf8, pos);
        const auto code = c ? cp866::FromUnicode(*c) : std::nullopt;
        codes.push_back(static_cast<char>(code.value_or('?')));
    }
    return codes;
}

int FrameTextWidth(std::string_view utf8, int scale) {
    return static_cast<int>(TextLength(utf8)) * GlyphWidth * scale;
}

std::size_t TextLength(std::string_view utf8) {
    return GlyphCodes(utf8).size();
}

// Seven letters "abcdefg" in 5 columns become "abcd~". Whole UTF-8 sequences are copied, so none
// is split.
std::string FitText(std::string_view utf8, std::size_t columns) {
    if (TextLength(utf8) <= columns) {
        return std::string(utf8);
    }
    std::string fitted;
    std::size_t pos = 0;
    // Written as kept + 1 < columns because columns - 1 would wrap round at 0 columns.
    for (std::size_t kept = 0; kept + 1 < columns && pos < utf8.size(); ++kept) {
        const std::size_t start = pos;
        static_cast<void>(cp866::DecodeUtf8(utf8, pos));
        fitted.append(utf8.substr(start, pos - start));
    }
    if (columns > 0) {
        fitted.push_back('~');
    }
    return fitted;
}

void FillFrameRect(RgbaFrame& frame, FrameRect rect, RgbaPixel colour) {
    const FrameRect r = Intersect(rect, Whole(frame));
    for (int y = r.y; y < r.y + r.height; ++y) {
        const auto row =
            frame.row(y).subspan(static_cast<std::size_t>(r.x), static_cast<std::size_t>(r.width));
        std::fill(row.begin(), row.end(), colour);
    }
}

void OutlineFrameRect(RgbaFrame& frame, FrameRect rect, int thickness, RgbaPixel colour,
                      std::optional<FrameRect> clip) {
    const FrameRect bounds = clip ? Intersect(*clip, Whole(frame)) : Whole(frame);
    // No thicker than the rectangle itself, or a side would spill out past the opposite edge.
    const int t = std::max(1, std::min({thickness, rect.width, rect.height}));
    const FrameRect sides[] = {
        {rect.x, rect.y, rect.width, t},
        {rect.x, rect.y + rect.height - t, rect.width, t},
        {rect.x, rect.y, t, rect.height},
        {rect.x + rect.width - t, rect.y, t, rect.height},
    };
    // Each side is clipped by itself. Clipping the rectangle first would draw a false edge along
    // the clip's border.
    for (const auto& side : sides) {
        FillFrameRect(frame, Intersect(side, bounds), colour);
    }
}

void DrawFrameText(RgbaFrame& frame, const BitmapFont& font, int x, int y, std::string_view utf8,
                   int scale, RgbaPixel colour, std::optional<RgbaPixel> background,
                   std::optional<FrameRect> clip) {
    DrawFrameText(frame, SquareText(font, scale), x, y, utf8, colour, background, clip);
}

void DrawFrameText(RgbaFrame& frame, const TextStyle& style, int x, int y, std::string_view utf8,
                   RgbaPixel colour, std::optional<RgbaPixel> background,
                   std::optional<FrameRect> clip) {
    if (style.font == nullptr) {
        return;
    }
    const BitmapFont& font = *style.font;
    const FrameRect bounds = clip ? Intersect(*clip, Whole(frame)) : Whole(frame);
    const int sx = std::max(1, style.scale_x);
    const int sy = std::max(1, style.scale_y);
    // A font without 256 full glyphs still gets its background cells and its advance, only no ink.
    const bool glyphs =
        font.height > 0 && font.rows.size() == 256U * static_cast<std::size_t>(font.height);
    const int height = std::max(font.height, 1);
    int left = x;
    // The cast to an unsigned byte below matters: codes from 128 up may be negative as char.
    for (const char c : GlyphCodes(utf8)) {
        if (background) {
            FillFrameRect(frame,
                          Intersect(FrameRect{left, y, GlyphWidth * sx, height * sy}, bounds),
                          *background);
        }
        if (glyphs) {
            const auto rows = font.glyph(static_cast<std::uint8_t>(c));
            for (int gy = 0; gy < font.height; ++gy) {
                for (int gx = 0; gx < GlyphWidth; ++gx) {
                    // The high bit is the leftmost pixel: gx 2 tests 0x20 and paints at left + 2 *
                    // sx.
                    if ((rows[static_cast<std::size_t>(gy)] &
                         (0x80U >> static_cast<unsigned>(gx))) != 0) {
                        FillFrameRect(
                            frame,
                            Intersect(FrameRect{left + gx * sx, y + gy * sy, sx, sy}, bounds),
                            colour);
                    }
                }
            }
        }
        left += GlyphWidth * sx;
    }
}

}  // namespace screen::detail
