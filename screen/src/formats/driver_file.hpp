#pragma once

// EGAVGA.BGI: this project's description of the 16-colour adapter: its
// modes, its palette and its character generator (the code page 866 glyphs
// in 8x8, 8x14 and 8x16). The file is outside input: ParseDriver checks
// every length, offset and the checksum and never reads out of bounds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "palette.hpp"

namespace screen::detail {

// 256 glyphs of 8 pixels by height rows; a row is one byte, the high bit the
// leftmost pixel.
struct BitmapFont {
    static constexpr std::size_t GlyphCount = 256;

    int height = 0;
    std::vector<std::uint8_t> rows;  // GlyphCount * height bytes

    // Whether glyph() may be asked for every code.
    [[nodiscard]] bool has_all_glyphs() const {
        return height > 0 && rows.size() >= GlyphCount * static_cast<std::size_t>(height);
    }

    [[nodiscard]] std::span<const std::uint8_t> glyph(std::uint8_t code) const {
        return std::span<const std::uint8_t>(rows).subspan(
            static_cast<std::size_t>(code) * static_cast<std::size_t>(height),
            static_cast<std::size_t>(height));
    }
    friend bool operator==(const BitmapFont&, const BitmapFont&) = default;
};

struct ModeInfo {
    std::int16_t mode = 0;  // VGALo, VGAMed, VGAHi
    int width = 0;
    int height = 0;
    friend bool operator==(const ModeInfo&, const ModeInfo&) = default;
};

struct DriverData {
    std::vector<ModeInfo> modes;  // best mode last
    Palette palette{};            // the colours each number shows at start
    BitmapFont font8;             // DefaultFont of OutTextXY
    BitmapFont font14;            // console cells in 350-line modes
    BitmapFont font16;            // console cells in 480-line modes
    friend bool operator==(const DriverData&, const DriverData&) = default;
};

// nullopt for any malformed file (the caller reports it as an invalid driver).
std::optional<DriverData> ParseDriver(std::span<const std::uint8_t> bytes);

// The file form of a driver description; ParseDriver(SerializeDriver(d)) == d.
std::vector<std::uint8_t> SerializeDriver(const DriverData& driver);

}  // namespace screen::detail
