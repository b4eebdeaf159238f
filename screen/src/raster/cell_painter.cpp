/*
 * Paints and scrolls character cells directly in the framebuffer, turning 1-based cell positions
 * into pixel rows and columns.
 */
#include "cell_painter.hpp"

#include <algorithm>
#include <cstddef>

namespace screen::detail {

void PaintCell(Framebuffer& screen, const BitmapFont& font, int column, int row, std::uint8_t code,
               Colour colour) {
    if (font.height <= 0) {
        return;
    }
    const bool drawable = font.has_all_glyphs();
    // With glyphs 16 high, column 3, row 2 starts at pixel (16, 16).
    const int left = (column - 1) * CellWidth;
    const int top = (row - 1) * font.height;
    for (int y = 0; y < font.height; ++y) {
        const std::uint8_t bits = drawable ? font.glyph(code)[static_cast<std::size_t>(y)] : 0;
        for (int x = 0; x < CellWidth; ++x) {
            const bool set = (bits & (0x80U >> static_cast<unsigned>(x))) != 0;
            screen.set(left + x, top + y, set ? colour : Black);
        }
    }
}

void ScrollTextArea(Framebuffer& screen, int cell_height, int rows) {
    if (cell_height <= 0 || rows <= 0) {
        return;
    }
    const int bottom = std::min(cell_height * rows, screen.height());
    // Going from the top down, each row is read before it is overwritten.
    for (int y = 0; y + cell_height < bottom; ++y) {
        const auto from = screen.row(y + cell_height);
        std::copy(from.begin(), from.end(), screen.row(y).begin());
    }
    // With 25 rows of 16 on a screen at least 400 high, rows 0 to 383 were filled from below and
    // 384 to 399 are cleared.
    for (int y = std::max(0, bottom - cell_height); y < bottom; ++y) {
        const auto line = screen.row(y);
        std::fill(line.begin(), line.end(), Black);
    }
}

}  // namespace screen::detail
