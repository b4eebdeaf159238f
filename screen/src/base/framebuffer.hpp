#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "screen/colours.hpp"

namespace screen::detail {

// The pixels of the graphics screen, one colour number a byte, row by row.
// Writes outside the screen are clipped away.
class Framebuffer {
  public:
    Framebuffer() = default;
    Framebuffer(int width, int height)
        : width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    [[nodiscard]] bool contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    void set(int x, int y, Colour colour) {
        if (contains(x, y)) {
            pixels_[index(x, y)] = colour;
        }
    }

    // Colour 0 outside the screen.
    [[nodiscard]] Colour at(int x, int y) const {
        return contains(x, y) ? pixels_[index(x, y)] : 0;
    }

    void fill(Colour colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

    [[nodiscard]] std::span<const Colour> pixels() const { return pixels_; }
    [[nodiscard]] std::span<const Colour> row(int y) const {
        return std::span<const Colour>(pixels_).subspan(index(0, y),
                                                        static_cast<std::size_t>(width_));
    }
    [[nodiscard]] std::span<Colour> row(int y) {
        return std::span<Colour>(pixels_).subspan(index(0, y), static_cast<std::size_t>(width_));
    }

  private:
    [[nodiscard]] std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> pixels_;
};

}  // namespace screen::detail
