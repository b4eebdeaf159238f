#pragma once

// Reads a window dump in the X Window Dump format (what `xwd` writes), for
// tests that look at what a window shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace testsupport {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::array<std::uint8_t, 3>> pixels;  // row by row

    [[nodiscard]] std::array<std::uint8_t, 3> at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// nullopt unless the dump is a true-colour ZPixmap of 24 or 32 bits a pixel,
// complete and consistent.
std::optional<RgbImage> ParseXwd(std::string_view bytes);

}  // namespace testsupport
