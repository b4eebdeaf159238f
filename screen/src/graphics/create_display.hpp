#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "display.hpp"
#include "settings.hpp"

namespace screen::detail {

// The display RASTERLAB_DISPLAY asks for: window, headless (an off-screen
// framebuffer, keys from standard input), none, or auto (a window if one
// can be opened here). nullptr when there is none: no adapter to show
// graphics on; why_not then says why, or is empty when none was asked for.
std::unique_ptr<Display> CreateDisplay(std::string_view program_name, const Settings& settings,
                                       std::string& why_not);

}  // namespace screen::detail
