#pragma once

// The console painted on the graphics screen: each byte paints its cell at
// the cursor, which then moves on as on a teletype.

#include <cstdint>
#include <string_view>

#include "console_grid.hpp"
#include "driver_file.hpp"
#include "framebuffer.hpp"

namespace screen::detail {

class GraphicsConsole {
  public:
    GraphicsConsole(Framebuffer& screen, const BitmapFont& font, ConsoleGrid& grid)
        : screen_(screen), font_(font), grid_(grid) {}

    // CR, LF, BS and BEL move the cursor as a teletype's would; every other
    // byte, control codes too, shows its glyph.
    void write(std::string_view cp866);
    // One glyph at the cursor, which then advances.
    void put(std::uint8_t code);
    void line_end();
    // Takes back the cell before the cursor: the cursor moves onto it and
    // it is painted blank.
    void erase_back();

  private:
    void scroll_if(bool needed);

    Framebuffer& screen_;
    const BitmapFont& font_;
    ConsoleGrid& grid_;
};

}  // namespace screen::detail
