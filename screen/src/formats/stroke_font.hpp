#pragma once

// LITT.CHR: this project's stroke font for SmallFont. Each glyph is a list
// of pen moves; the file is outside input and ParseStrokeFont checks it all.
//
// Coordinates are font units: x rightwards from the glyph's left edge, y
// downwards from the font's top line (the y given to OutTextXY). At text
// size s one unit is s/4 pixels, so size 4 draws the font at its own size.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace screen::detail {

struct StrokeMove {
    std::int8_t x = 0;
    std::int8_t y = 0;
    bool draw = false;  // false: move the pen up to (x, y); true: draw a line to it
    friend bool operator==(const StrokeMove&, const StrokeMove&) = default;
};

struct StrokeGlyph {
    bool present = false;
    std::uint8_t advance = 0;  // width in units, spacing included
    std::vector<StrokeMove> moves;
    friend bool operator==(const StrokeGlyph&, const StrokeGlyph&) = default;
};

struct StrokeFont {
    std::uint8_t height = 0;                // units from the top line to the lowest descender
    std::uint8_t baseline = 0;              // units from the top line to the baseline
    std::array<StrokeGlyph, 256> glyphs{};  // by code page 866 code
    friend bool operator==(const StrokeFont&, const StrokeFont&) = default;
};

std::optional<StrokeFont> ParseStrokeFont(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> SerializeStrokeFont(const StrokeFont& font);

}  // namespace screen::detail
