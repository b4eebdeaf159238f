#pragma once

// Opens the window through its module, loading the module only now.

#include <memory>
#include <string_view>

#include "display.hpp"

namespace screen::detail {

// The window display, or nullptr when there is no desktop to open it on or
// the module cannot be loaded. When the window was asked for by name
// (RASTERLAB_DISPLAY=window), a module that cannot be loaded is reported on
// standard error; `auto` moves on quietly.
std::unique_ptr<Display> OpenWindowDisplay(std::string_view program_name, bool asked_for);

}  // namespace screen::detail
