#pragma once

// The presentation layer's output: the picture with its overlays, one RGBA
// pixel a 32-bit word whose bytes are red, green, blue, alpha in memory
// order (what a canvas's ImageData and SDL's RGBA32 take as they are).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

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

// A frame that remembers which of its rows were written since it was last
// asked to forget, so that a frame says which rows changed since the one
// shown before and only those are uploaded. Every write goes through set,
// fill, the writable row or the writable pixels (all rows), so whatever
// draws into a frame is counted without knowing of it.
class RgbaFrame {
  public:
    RgbaFrame() = default;
    RgbaFrame(int width, int height) { resize(width, height); }

    // Every pixel 0 at the new size, every row written.
    void resize(int width, int height) {
        grid_.resize(width, height);
        written_.assign(static_cast<std::size_t>(grid_.height()), 1);
    }

    [[nodiscard]] int width() const { return grid_.width(); }
    [[nodiscard]] int height() const { return grid_.height(); }
    [[nodiscard]] bool contains(int x, int y) const { return grid_.contains(x, y); }
    [[nodiscard]] RgbaPixel at(int x, int y) const { return grid_.at(x, y); }

    void set(int x, int y, RgbaPixel pixel) {
        if (grid_.contains(x, y)) {
            written_[static_cast<std::size_t>(y)] = 1;
            grid_.set(x, y, pixel);
        }
    }
    void fill(RgbaPixel pixel) {
        grid_.fill(pixel);
        mark_all();
    }

    [[nodiscard]] std::span<const RgbaPixel> pixels() const { return grid_.pixels(); }
    [[nodiscard]] std::span<RgbaPixel> pixels() {
        mark_all();
        return grid_.pixels();
    }
    [[nodiscard]] std::span<const RgbaPixel> row(int y) const { return grid_.row(y); }
    [[nodiscard]] std::span<RgbaPixel> row(int y) {
        written_[static_cast<std::size_t>(y)] = 1;
        return grid_.row(y);
    }

    // One flag a row: written since forget_writes.
    [[nodiscard]] std::span<const std::uint8_t> written() const { return written_; }
    void forget_writes() { std::fill(written_.begin(), written_.end(), std::uint8_t{0}); }

  private:
    void mark_all() { std::fill(written_.begin(), written_.end(), std::uint8_t{1}); }

    PixelGrid<RgbaPixel> grid_;
    std::vector<std::uint8_t> written_;
};

}  // namespace screen::detail
