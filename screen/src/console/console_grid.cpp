/*
 * Keeps the text cursor inside the 80 by 25 grid; advance, line_end and line_feed take a new row
 * through next_row, whose true result tells the caller that the row stayed at 25 and its screen
 * has to scroll.
 */
#include "console_grid.hpp"

namespace screen::detail {

bool ConsoleGrid::move_to(int column, int row) {
    if (column < 1 || column > Columns || row < 1 || row > Rows) {
        return false;
    }
    column_ = column;
    row_ = row;
    return true;
}

bool ConsoleGrid::next_row() {
    if (row_ == Rows) {
        return true;
    }
    ++row_;
    return false;
}

bool ConsoleGrid::advance() {
    if (column_ < Columns) {
        ++column_;
        return false;
    }
    // From column 80 of row 3 this gives column 1 of row 4 and false; from column 80 of row 25,
    // column 1 of row 25 and true.
    column_ = 1;
    return next_row();
}

bool ConsoleGrid::line_end() {
    column_ = 1;
    return next_row();
}

bool ConsoleGrid::line_feed() {
    return next_row();
}

void ConsoleGrid::back_in_row() {
    if (column_ > 1) {
        --column_;
    }
}

bool ConsoleGrid::back_across_rows() {
    if (column_ > 1) {
        --column_;
        return true;
    }
    if (row_ > 1) {
        --row_;
        column_ = Columns;
        return true;
    }
    return false;
}

bool ApplyTeletypeControl(ConsoleGrid& grid, std::uint8_t byte) {
    switch (byte) {
        case '\n':
            return grid.line_feed();
        case '\r':
            grid.carriage_return();
            return false;
        case '\b':
            grid.back_in_row();
            return false;
        default:
            return false;
    }
}

}  // namespace screen::detail
