#pragma once

// The text cursor on the console's 80 by 25 grid and the colour of the text
// written next. Rows and columns count from 1.

#include <cstdint>

#include "screen/colours.hpp"

namespace screen::detail {

class ConsoleGrid {
  public:
    static constexpr int Columns = 80;
    static constexpr int Rows = 25;

    [[nodiscard]] int column() const { return column_; }
    [[nodiscard]] int row() const { return row_; }
    [[nodiscard]] Colour colour() const { return colour_; }

    // Only the 16 colours count: the blink bit is not shown.
    void set_colour(Colour colour) { colour_ = static_cast<Colour>(colour & 15U); }

    // False, and the cursor stays, for a position outside the grid.
    bool move_to(int column, int row);
    void home() { move_to(1, 1); }

    // The movements below return true when the cursor went past the last
    // row: the caller scrolls the grid up one row, the cursor stays on the
    // last row.

    // Past the cell just written: from the last column to column 1 of the
    // next row.
    [[nodiscard]] bool advance();
    // Column 1 of the next row.
    [[nodiscard]] bool line_end();
    // The next row, same column (a line feed).
    [[nodiscard]] bool line_feed();
    void carriage_return() { column_ = 1; }
    // One column left, not past column 1 (a backspace on a teletype).
    void back_in_row();
    // The cell before the cursor, from column 1 to the last column of the
    // row above; false at the top left corner, where the cursor stays.
    bool back_across_rows();

  private:
    [[nodiscard]] bool next_row();

    int column_ = 1;
    int row_ = 1;
    Colour colour_ = LightGray;
};

// Bytes that move the cursor instead of showing a glyph: CR, LF, BS and BEL
// (which does nothing), as a teletype treats them.
[[nodiscard]] constexpr bool IsTeletypeControl(std::uint8_t byte) {
    return byte == '\r' || byte == '\n' || byte == '\b' || byte == '\a';
}

// Moves the cursor for a teletype control byte; true when the grid scrolls.
[[nodiscard]] bool ApplyTeletypeControl(ConsoleGrid& grid, std::uint8_t byte);

}  // namespace screen::detail
