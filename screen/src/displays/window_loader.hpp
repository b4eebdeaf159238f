#pragma once

// Opens the window (the browser's canvas in the web build) and the watched
// session on it, loading the window's module only now.

#include <memory>
#include <string>
#include <string_view>

#include "display.hpp"
#include "settings.hpp"

namespace screen::detail {

// The watched session on a window, or nullptr when there is no desktop to
// open it on, the module cannot be loaded, or the module finds no window
// to open; why_not then says why in a few words.
std::unique_ptr<Display> OpenWindowDisplay(std::string_view program_name, const Settings& settings,
                                           std::string& why_not);

}  // namespace screen::detail
