#pragma once

// Opens the window through its module, loading the module only now.

#include <memory>
#include <string>
#include <string_view>

#include "display.hpp"
#include "settings.hpp"

namespace screen::detail {

// The window display, or nullptr when there is no desktop to open it on,
// the module cannot be loaded, or the module finds no window to open;
// why_not then says why in a few words.
std::unique_ptr<Display> OpenWindowDisplay(std::string_view program_name,
                                           const WindowSettings& settings, std::string& why_not);

}  // namespace screen::detail
