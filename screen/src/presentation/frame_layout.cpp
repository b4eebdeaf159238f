/*
 * Picks text sizes and divides a frame for the lecture view. LectureTextStyle searches fonts and
 * scales for a readable style, SmallerStyles lists fallbacks from a style down, and LectureLayout
 * turns a style's line height into the bottom band and shares the rest between picture and dock.
 * Nothing is stored or drawn here, but returned styles point at the caller's fonts, which must
 * outlive them.
 */
#include "frame_layout.hpp"

#include <algorithm>
#include <limits>

namespace screen::detail {
namespace {

// Blown-up 8x8 glyphs are blocky: 8x16 ones are taken up to this much larger.
constexpr double BlockyCost = 1.4;
constexpr int LinesAFrame = 48;

// Lets callers pass a null or partial 8x16 set: it is then passed over.
bool Usable(const BitmapFont* font) {
    return font != nullptr && font->has_all_glyphs();
}

}  // namespace

TextStyle LectureTextStyle(int frame_width, int frame_height, const BitmapFont& small,
                           const BitmapFont* tall) {
    const double least = std::max(8.0, static_cast<double>(frame_height) / LinesAFrame);
    // Stands when no candidate passes the tests below.
    TextStyle best = SquareText(small, 1);
    double best_cost = std::numeric_limits<double>::infinity();
    for (const BitmapFont* font : {&small, tall}) {
        if (font != &small && !Usable(font)) {
            continue;
        }
        for (int sy = 1; sy <= 8; ++sy) {
            for (int sx = 1; sx <= 6; ++sx) {
                const TextStyle style{font, sx, sy};
                const double height = style.glyph_height();
                const double shape = static_cast<double>(style.cell_width()) / height;
                // 80 columns at least, in a shape text is read in.
                if (height < least || shape < 0.45 || shape > 1.0 ||
                    style.cell_width() * 80 > std::max(frame_width, 640)) {
                    continue;
                }
                // At 1024x768 the least height is 16: 8x8 glyphs doubled cost 16 * 1.4 = 22.4,
                // 8x16 ones 16, so the latter win. Width adds no cost, so on a tie the narrower
                // style, tried first, stays.
                const double cost = height * (font == &small && sy > 1 ? BlockyCost : 1.0);
                if (cost < best_cost) {
                    best = style;
                    best_cost = cost;
                }
            }
        }
    }
    return best;
}

std::vector<TextStyle> SmallerStyles(const TextStyle& from, const BitmapFont& small,
                                     const BitmapFont* tall) {
    std::vector<TextStyle> styles{from};
    const auto add = [&](const TextStyle& style) {
        if (style.line_height() <= from.line_height() && style.cell_width() <= from.cell_width() &&
            std::find(styles.begin(), styles.end(), style) == styles.end()) {
            styles.push_back(style);
        }
    };
    if (Usable(tall)) {
        add(TextStyle{tall, 1, 1});
    }
    add(TextStyle{&small, 1, 2});
    add(TextStyle{&small, 1, 1});
    // The sort starts after from, which must stay first; add() let in nothing taller or wider.
    std::stable_sort(styles.begin() + 1, styles.end(), [](const TextStyle& a, const TextStyle& b) {
        return a.line_height() * a.cell_width() > b.line_height() * b.cell_width();
    });
    return styles;
}

LectureAreas LectureLayout(int frame_width, int frame_height, const TextStyle& style,
                           std::size_t band_lines, int dock_width) {
    LectureAreas areas;
    // Capped at half the frame, so that many lines cannot squeeze out the picture.
    const int band = std::min(frame_height / 2, static_cast<int>(band_lines) * style.line_height());
    areas.band = FrameRect{0, frame_height - band, frame_width, band};
    const int above = frame_height - band;
    // In a frame 1024 wide a dock asked to be 700 gets 614, leaving the picture 410.
    const int dock = std::clamp(dock_width, 0, frame_width * 3 / 5);
    areas.dock = FrameRect{frame_width - dock, 0, dock, dock > 0 ? above : 0};
    areas.picture = FrameRect{0, 0, frame_width - dock, above};
    return areas;
}

}  // namespace screen::detail
