#pragma once

// The character cells of a graphics-screen snapshot: what text painted
// with DirectVideo off left in each 8-pixel-wide cell.

#include <cstdint>
#include <set>
#include <vector>

#include "support/png_file.hpp"

namespace testsupport {

// The colours in the cell at 1-based (column, row), cells cell_height high.
inline std::set<std::uint8_t> CellColours(const IndexedImage& image, int column, int row,
                                          int cell_height) {
    std::set<std::uint8_t> colours;
    for (int y = (row - 1) * cell_height; y < row * cell_height; ++y) {
        for (int x = (column - 1) * 8; x < column * 8; ++x) {
            colours.insert(image.at(x, y));
        }
    }
    return colours;
}

// The cell's pixels, row by row, for comparing two cells.
inline std::vector<std::uint8_t> CellPixels(const IndexedImage& image, int column, int row,
                                            int cell_height) {
    std::vector<std::uint8_t> pixels;
    for (int y = (row - 1) * cell_height; y < row * cell_height; ++y) {
        for (int x = (column - 1) * 8; x < column * 8; ++x) {
            pixels.push_back(image.at(x, y));
        }
    }
    return pixels;
}

}  // namespace testsupport
