#pragma once

#include <memory>
#include <string_view>

#include "display.hpp"

namespace screen::detail {

// The display RASTERLAB_DISPLAY asks for: window, headless (an off-screen
// framebuffer, keys from standard input), none, or auto (a window if one
// can be opened here). nullptr when there is none: no adapter to show
// graphics on.
std::unique_ptr<Display> CreateDisplay(std::string_view program_name);

}  // namespace screen::detail
