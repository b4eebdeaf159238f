#pragma once

// What the console needs of the graphics side.

#include <string_view>

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "keys.hpp"

namespace screen::detail {

[[nodiscard]] bool InGraphicsMode();

// The graphics screen; only in graphics mode.
Framebuffer& GraphicsScreen();

// The console's glyphs for the current mode: 8x14 in 350-line modes, 8x16
// in 480-line modes.
const BitmapFont& ConsoleFont();

// The console painted on the graphics screen.
void GraphicsScreenChanged();

// A wait for input begins (once per ReadLn, however many keys it takes):
// in graphics mode the screen is snapshotted.
void BeginWait();

// In graphics mode: present and wait for a key from the display. In text
// mode: the next key from standard input.
KeyEvent WaitForKey();

// The name of the running program (for snapshots and the window title).
std::string_view ProgramName();

}  // namespace screen::detail
