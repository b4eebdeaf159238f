#pragma once

// The presentation layer's output: the picture with its overlays, one RGBA
// pixel a 32-bit word whose bytes are red, green, blue, alpha in memory
// order (what a canvas's ImageData and SDL's RGBA32 take as they are).

#include <bit>
#include <cstdint>

#include "palette.hpp"
#include "pixel_grid.hpp"

namespace screen::detail {

using RgbaPixel = std::uint32_t;

// Shifts by the byte order rather than std::bit_cast, which the browser
// build's C++ library lacks.
constexpr unsigned RgbaShift(unsigned byte) {
    constexpr unsigned Bits = 8;
    return std::endian::native == std::endian::little ? byte * Bits : (3 - byte) * Bits;
}

constexpr RgbaPixel PackRgba(Rgb colour, std::uint8_t alpha = 0xFF) {
    return RgbaPixel{colour.r} << RgbaShift(0) | RgbaPixel{colour.g} << RgbaShift(1) |
           RgbaPixel{colour.b} << RgbaShift(2) | RgbaPixel{alpha} << RgbaShift(3);
}

constexpr Rgb UnpackRgb(RgbaPixel pixel) {
    constexpr RgbaPixel Byte = 0xFF;
    return Rgb{static_cast<std::uint8_t>(pixel >> RgbaShift(0) & Byte),
               static_cast<std::uint8_t>(pixel >> RgbaShift(1) & Byte),
               static_cast<std::uint8_t>(pixel >> RgbaShift(2) & Byte)};
}

struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    [[nodiscard]] bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

using RgbaFrame = PixelGrid<RgbaPixel>;

}  // namespace screen::detail
