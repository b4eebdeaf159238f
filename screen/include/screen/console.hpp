#pragma once

// The text console: an 80 by 25 grid of cells, shown on the text screen
// (standard output) or, with DirectVideo false in graphics mode, painted
// onto the graphics screen at the text cursor. Every call is checked: a
// failed read or write ends the program with a run-time error.

#include <cstdint>
#include <string_view>

#include "screen/colours.hpp"

namespace screen {

// True: text goes to the text screen. False: in graphics mode each
// character paints its whole cell on the graphics screen.
inline bool DirectVideo = true;  // NOLINT(readability-identifier-naming): the classic name

// 1-based; a position outside the grid leaves the cursor where it is.
void GotoXY(int column, int row);
int WhereX();
int WhereY();

void TextColor(Colour colour);

// Writes code page 866 bytes at the cursor.
void Write(std::string_view text);
// A line end: the cursor goes to column 1 of the next row, scrolling the
// grid up one row on the last row.
void WriteLn();
void WriteLn(std::string_view text);

// Waits until Enter; what is typed meanwhile is echoed and discarded.
void ReadLn();

}  // namespace screen
