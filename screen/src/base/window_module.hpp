#pragma once

// The window is a module of its own (SDL2 and the desktop's libraries with
// it), loaded only when a window is really to be opened, so that a headless
// run maps none of them. This is the whole of what the program and the
// module know of each other: one entry with C linkage, found by name, that
// calls CreateWindowDisplay. The module lies at LIBDIR/rasterlab/window.so,
// found from the program's directory (cmake/Layout.cmake).

#include <cstddef>

#include "display.hpp"

namespace screen::detail {

// The entry's name carries the version of this seam: a module built against
// another one is not found instead of being called wrongly.
inline constexpr const char* WindowModuleEntry = "rasterlab_open_window_v4";

// Room for the module's few words on why no window opened.
inline constexpr std::size_t WindowWhyNotSize = 512;

}  // namespace screen::detail

extern "C" {
// A window display for the program, with the settings the program read (plain
// data, outliving the display), or nullptr when no window can be opened
// here, why_not (why_not_size bytes) then holding why, NUL-terminated. The
// caller owns the display and keeps the module loaded while it lives.
using RasterlabOpenWindow = screen::detail::Display*(const char* program_name,
                                                     screen::detail::BreakAction on_break,
                                                     const screen::detail::WindowSettings* settings,
                                                     char* why_not, std::size_t why_not_size);
}
