/*
 * Paints bytes as glyphs at the grid's cursor and scrolls the picture by one text row whenever a
 * cursor movement reports that it went past the last row.
 */
#include "graphics_console.hpp"

#include "cell_painter.hpp"

namespace screen::detail {

void GraphicsConsole::write(std::string_view cp866) {
    for (const char c : cp866) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (IsTeletypeControl(byte)) {
            scroll_if(ApplyTeletypeControl(grid_, byte));
        } else {
            put(byte);
        }
    }
}

void GraphicsConsole::put(std::uint8_t code) {
    // Painted first, because advance moves the cursor off this cell; a glyph at column 80 of row
    // 25 scrolls the screen at once.
    PaintCell(screen_, font_, grid_.column(), grid_.row(), code, grid_.colour());
    scroll_if(grid_.advance());
}

void GraphicsConsole::line_end() {
    scroll_if(grid_.line_end());
}

void GraphicsConsole::erase_back() {
    if (grid_.back_across_rows()) {
        PaintCell(screen_, font_, grid_.column(), grid_.row(), ' ', grid_.colour());
    }
}

void GraphicsConsole::scroll_if(bool needed) {
    if (needed) {
        ScrollTextArea(screen_, font_.height, ConsoleGrid::Rows);
    }
}

}  // namespace screen::detail
