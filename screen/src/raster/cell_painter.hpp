#pragma once

// Character cells on the graphics screen: 8 pixels wide, as high as the
// console font's glyphs; the text area is the grid's 25 rows from y = 0.

#include <cstdint>

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "screen/colours.hpp"

namespace screen::detail {

inline constexpr int CellWidth = 8;

// Paints the whole cell at column, row (1-based): the glyph's pixels in
// colour, the rest colour 0. A font without a full set of glyphs paints
// the cell blank.
void PaintCell(Framebuffer& screen, const BitmapFont& font, int column, int row, std::uint8_t code,
               Colour colour);

// Moves the text area's pixel rows (rows cells of cell_height from y = 0)
// up by one cell; the last row of cells becomes colour 0. Pixels below the
// text area are left alone.
void ScrollTextArea(Framebuffer& screen, int cell_height, int rows);

}  // namespace screen::detail
