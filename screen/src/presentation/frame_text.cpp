#include "frame_text.hpp"

#include <algorithm>

#include "screen/cp866.hpp"

namespace screen::detail {
namespace {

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
    return static_cast<int>(GlyphCodes(utf8).size()) * GlyphWidth * scale;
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
    const int t = std::max(1, std::min({thickness, rect.width, rect.height}));
    const FrameRect sides[] = {
        {rect.x, rect.y, rect.width, t},
        {rect.x, rect.y + rect.height - t, rect.width, t},
        {rect.x, rect.y, t, rect.height},
        {rect.x + rect.width - t, rect.y, t, rect.height},
    };
    for (const auto& side : sides) {
        FillFrameRect(frame, Intersect(side, bounds), colour);
    }
}

void DrawFrameText(RgbaFrame& frame, const BitmapFont& font, int x, int y, std::string_view utf8,
                   int scale, RgbaPixel colour, std::optional<RgbaPixel> background,
                   std::optional<FrameRect> clip) {
    const FrameRect bounds = clip ? Intersect(*clip, Whole(frame)) : Whole(frame);
    const int s = std::max(1, scale);
    const bool glyphs =
        font.height > 0 && font.rows.size() == 256U * static_cast<std::size_t>(font.height);
    const int height = std::max(font.height, 1);
    int left = x;
    for (const char c : GlyphCodes(utf8)) {
        if (background) {
            FillFrameRect(frame, Intersect(FrameRect{left, y, GlyphWidth * s, height * s}, bounds),
                          *background);
        }
        if (glyphs) {
            const auto rows = font.glyph(static_cast<std::uint8_t>(c));
            for (int gy = 0; gy < font.height; ++gy) {
                for (int gx = 0; gx < GlyphWidth; ++gx) {
                    if ((rows[static_cast<std::size_t>(gy)] &
                         (0x80U >> static_cast<unsigned>(gx))) != 0) {
                        FillFrameRect(frame,
                                      Intersect(FrameRect{left + gx * s, y + gy * s, s, s}, bounds),
                                      colour);
                    }
                }
            }
        }
        left += GlyphWidth * s;
    }
}

}  // namespace screen::detail
