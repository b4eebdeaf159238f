#pragma once

// The window is a module of its own (SDL2 and the desktop's libraries with
// it), loaded only when a window is really to be opened, so that a headless
// run maps none of them. This is the whole of what the program and the
// module know of each other: one entry with C linkage, found by name, that
// makes the window's backend (backend.hpp). The module holds the window's
// own code and nothing of the library's rooms: what else the window needs
// comes across the backend seam as plain data. It lies at
// LIBDIR/rasterlab/window.so, found from the program's directory
// (cmake/Layout.cmake).

#include <cstddef>

#include "backend.hpp"
#include "window_settings.hpp"

namespace screen::detail {

// The entry's name carries the version of this seam: a module built against
// another one is not found instead of being called wrongly.
inline constexpr const char* WindowModuleEntry = "rasterlab_open_window_v5";

// Room for the module's few words on why no window opened.
inline constexpr std::size_t WindowWhyNotSize = 512;

}  // namespace screen::detail

extern "C" {
// The window's backend, with the settings the program read (plain data,
// outliving the backend), or nullptr when no window can be opened here,
// why_not (why_not_size bytes) then holding why, NUL-terminated. The caller
// owns the backend (deleting it runs the module's own destructor) and keeps
// the module loaded while it lives.
using RasterlabOpenWindow = screen::detail::Backend*(const char* program_name,
                                                     screen::detail::BackendHost host,
                                                     const screen::detail::WindowSettings* settings,
                                                     char* why_not, std::size_t why_not_size);
}
