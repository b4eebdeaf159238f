#pragma once

// Reads an indexed PNG back, for tests that compare snapshots, and an RGB
// one, for pictures as a window showed them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/xwd_image.hpp"

namespace testsupport {

struct IndexedImage {
    int width = 0;
    int height = 0;
    int bit_depth = 0;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> pixels;  // one index a pixel, row by row

    [[nodiscard]] std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// nullopt if the file is missing, not a PNG or not palette-indexed.
std::optional<IndexedImage> ReadIndexedPng(const std::string& path);

// nullopt if the file is missing, not a PNG or not 8-bit RGB.
std::optional<RgbImage> ReadRgbPng(const std::string& path);

}  // namespace testsupport
