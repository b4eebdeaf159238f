#pragma once

// A picture as a grid of pixels, row by row, as the screen's colour numbers
// (Framebuffer) and the presentation's RGBA frames hold it. Reads outside
// the grid give 0; writes there are clipped away.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace screen::detail {

template <typename Pixel>
class PixelGrid {
  public:
    PixelGrid() = default;
    PixelGrid(int width, int height) { resize(width, height); }

    // Every pixel 0 at the new size; a negative width or height is none.
    void resize(int width, int height) {
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                       Pixel{});
    }

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    [[nodiscard]] bool contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    void set(int x, int y, Pixel pixel) {
        if (contains(x, y)) {
            pixels_[index(x, y)] = pixel;
        }
    }

    [[nodiscard]] Pixel at(int x, int y) const {
        return contains(x, y) ? pixels_[index(x, y)] : Pixel{};
    }

    void fill(Pixel pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

    [[nodiscard]] std::span<const Pixel> pixels() const { return pixels_; }
    [[nodiscard]] std::span<Pixel> pixels() { return pixels_; }
    [[nodiscard]] std::span<const Pixel> row(int y) const {
        return std::span<const Pixel>(pixels_).subspan(index(0, y),
                                                       static_cast<std::size_t>(width_));
    }
    [[nodiscard]] std::span<Pixel> row(int y) {
        return std::span<Pixel>(pixels_).subspan(index(0, y), static_cast<std::size_t>(width_));
    }

  private:
    [[nodiscard]] std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace screen::detail
