// Until the SDL window lands: no window can be opened, so "window" and
// "auto" find no adapter. The window's own code replaces this file.

#include "display.hpp"

namespace screen::detail {

std::unique_ptr<Display> CreateWindowDisplay(std::string_view /*program_name*/) {
    return nullptr;
}

}  // namespace screen::detail
