// make_stroke_font OUTPUT ROMAN.jhf CYRILLIC.jhf
//
// Writes LITT.CHR, the SmallFont: printable ASCII from a single-stroke
// Hershey roman, and the Russian letters of code page 866 from the Hershey
// Cyrillic. Hershey capitals are 21 units tall (y -12 at the cap line, 9 on
// the baseline); scaled by 9/21 a capital's strokes cover 10 pixel rows at
// text size 4, where one font unit is one pixel.

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "hershey_font.hpp"
#include "stroke_font.hpp"

namespace {

using rasterlab::fontdata::HersheyGlyph;
using rasterlab::fontdata::HersheyPoint;
using screen::detail::StrokeFont;
using screen::detail::StrokeGlyph;
using screen::detail::StrokeMove;

constexpr double Scale = 9.0 / 21.0;
constexpr int CapLine = -12;
constexpr int HersheyBaseline = 9;
constexpr int LowestDescender = 16;  // g, j, p, q, y

// Where each code page 866 letter А..Я (0x80..0x9F) and а..я (0xA0..0xAF,
// 0xE0..0xEF) sits in the Hershey Cyrillic, which follows the ASCII layout
// by sound (A А, B Б, V В, ...) and puts the rest on punctuation. -1: the
// file has no such glyph (capital Й, made from И and the breve of й).
constexpr std::array<int, 32> CapitalAt = {33, 34, 54, 39, 36, 59, 40, 58, 41, -1, 43,
                                           44, 45, 46, 47, 48, 50, 51, 52, 57, 38, 56,
                                           64, 42, 49, 55, 61, 4,  63, 35, 53, 62};
constexpr std::array<int, 32> SmallAt = {65, 66, 86, 71, 68, 91, 72, 90, 73, 69, 75,
                                         76, 77, 78, 79, 80, 82, 83, 84, 89, 70, 88,
                                         5,  74, 81, 87, 92, 6,  94, 67, 85, 93};
constexpr int CapitalI = 8;   // И in the tables above
constexpr int CapitalShortI = 9;
constexpr int SmallShortI = 9;
constexpr int CapitalIe = 5;  // Е
constexpr int XHeight = -5;   // top of the Hershey Cyrillic's small letters

std::int8_t Unit(double value) { return static_cast<std::int8_t>(std::lround(value * Scale)); }

// The glyph in font units: x from the glyph's left extent, y from the cap
// line. Points that rounding merges are dropped, but a stroke that shrinks
// to one point still marks it (a dot).
StrokeGlyph Convert(const HersheyGlyph& source) {
    StrokeGlyph glyph;
    glyph.present = true;
    glyph.advance = static_cast<std::uint8_t>(Unit(source.right - source.left));
    for (const auto& stroke : source.strokes) {
        const auto at = [&](const HersheyPoint& p) {
            return StrokeMove{Unit(p.x - source.left), Unit(p.y - CapLine), false};
        };
        StrokeMove pen = at(stroke.front());
        glyph.moves.push_back(pen);
        const std::size_t stroke_start = glyph.moves.size();
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            StrokeMove next = at(stroke[i]);
            next.draw = true;
            if (next.x != pen.x || next.y != pen.y) {
                glyph.moves.push_back(next);
                pen = next;
            }
        }
        if (glyph.moves.size() == stroke_start) {
            glyph.moves.push_back({pen.x, pen.y, true});
        }
    }
    return glyph;
}

HersheyGlyph WithStrokes(HersheyGlyph base, const std::vector<std::vector<HersheyPoint>>& extra) {
    base.strokes.insert(base.strokes.end(), extra.begin(), extra.end());
    return base;
}

// Strokes lying wholly above a line, moved up by lift units: an accent.
std::vector<std::vector<HersheyPoint>> AccentOf(const HersheyGlyph& glyph, int above, int lift) {
    std::vector<std::vector<HersheyPoint>> accent;
    for (const auto& stroke : glyph.strokes) {
        bool high = true;
        for (const auto& p : stroke) {
            high = high && p.y < above;
        }
        if (high) {
            auto& moved = accent.emplace_back(stroke);
            for (auto& p : moved) {
                p.y -= lift;
            }
        }
    }
    return accent;
}

std::vector<std::vector<HersheyPoint>> Diaeresis(int y) {
    return {{{-4, y}, {-3, y}, {-3, y + 1}, {-4, y + 1}, {-4, y}},
            {{3, y}, {4, y}, {4, y + 1}, {3, y + 1}, {3, y}}};
}

std::optional<std::vector<HersheyGlyph>> Load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in.is_open()) {
        text << in.rdbuf();
    }
    if (!in.is_open() || !in) {
        std::fprintf(stderr, "make_stroke_font: cannot read %s\n", path);
        return std::nullopt;
    }
    std::string error;
    auto glyphs = rasterlab::fontdata::ParseJhf(text.str(), error);
    if (!glyphs || glyphs->size() < 96) {
        std::fprintf(stderr, "make_stroke_font: %s: %s\n", path,
                     glyphs ? "fewer than 96 glyphs" : error.c_str());
        return std::nullopt;
    }
    return glyphs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_stroke_font OUTPUT ROMAN.jhf CYRILLIC.jhf\n");
        return 2;
    }
    const auto roman = Load(argv[2]);
    const auto cyrillic = Load(argv[3]);
    if (!roman || !cyrillic) {
        return 1;
    }

    StrokeFont font;
    font.baseline = static_cast<std::uint8_t>(Unit(HersheyBaseline - CapLine));
    font.height = static_cast<std::uint8_t>(Unit(LowestDescender - CapLine));
    for (std::size_t code = 32; code < 127; ++code) {
        font.glyphs.at(code) = Convert(roman->at(code - 32));
    }

    const auto& glyphs = *cyrillic;
    const auto letter = [&](const std::array<int, 32>& table, int i) -> HersheyGlyph {
        return glyphs.at(static_cast<std::size_t>(table.at(static_cast<std::size_t>(i))));
    };
    for (int i = 0; i < 32; ++i) {
        HersheyGlyph capital = i == CapitalShortI
                                   ? WithStrokes(letter(CapitalAt, CapitalI),
                                                 AccentOf(letter(SmallAt, SmallShortI), XHeight, 5))
                                   : letter(CapitalAt, i);
        font.glyphs.at(0x80 + static_cast<std::size_t>(i)) = Convert(capital);
        const std::size_t small = i < 16 ? 0xA0 + static_cast<std::size_t>(i)
                                         : 0xE0 + static_cast<std::size_t>(i - 16);
        font.glyphs.at(small) = Convert(letter(SmallAt, i));
    }
    font.glyphs.at(0xF0) = Convert(WithStrokes(letter(CapitalAt, CapitalIe), Diaeresis(-16)));
    font.glyphs.at(0xF1) = Convert(WithStrokes(letter(SmallAt, CapitalIe), Diaeresis(-10)));

    const auto bytes = screen::detail::SerializeStrokeFont(font);
    if (!screen::detail::ParseStrokeFont(bytes)) {
        std::fprintf(stderr, "make_stroke_font: the written font does not parse back\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_stroke_font: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
