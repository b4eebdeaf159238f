#pragma once

// The presentation layer's output: the picture with its overlays, one RGBA
// pixel a 32-bit word whose bytes are red, green, blue, alpha in memory
// order (what a canvas's ImageData and SDL's RGBA32 take as they are).

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "palette.hpp"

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

class RgbaFrame {
  public:
    RgbaFrame() = default;
    RgbaFrame(int width, int height) { resize(width, height); }

    void resize(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    }

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] std::span<const RgbaPixel> pixels() const { return pixels_; }
    [[nodiscard]] std::span<RgbaPixel> pixels() { return pixels_; }
    [[nodiscard]] std::span<RgbaPixel> row(int y) {
        return std::span<RgbaPixel>(pixels_).subspan(
            static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
            static_cast<std::size_t>(width_));
    }
    [[nodiscard]] RgbaPixel at(int x, int y) const {
        return contains(x, y) ? pixels_[index(x, y)] : 0;
    }
    [[nodiscard]] bool contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }
    void set(int x, int y, RgbaPixel pixel) {
        if (contains(x, y)) {
            pixels_[index(x, y)] = pixel;
        }
    }

  private:
    [[nodiscard]] std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<RgbaPixel> pixels_;
};

}  // namespace screen::detail
