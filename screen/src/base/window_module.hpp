#pragma once

// The window is a module of its own (SDL2 and the desktop's libraries with
// it), loaded only when a window is really to be opened, so that a headless
// run maps none of them. This is the whole of what the program and the
// module know of each other: one entry with C linkage, found by name, that
// calls CreateWindowDisplay.

#include "display.hpp"

namespace screen::detail {

// The entry's name carries the version of this seam: a module built against
// another one is not found instead of being called wrongly.
inline constexpr const char* WindowModuleEntry = "rasterlab_open_window_v2";

// Where the module lies, relative to the prefix that holds the program's bin/.
inline constexpr const char* WindowModulePath = "lib/rasterlab/window.so";

}  // namespace screen::detail

extern "C" {
// A window display for the program, or nullptr when no window can be opened
// here. The caller owns the display and keeps the module loaded while it lives.
using RasterlabOpenWindow = screen::detail::Display*(const char* program_name,
                                                     screen::detail::BreakAction on_break);
}
