#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "backend.hpp"
#include "window_settings.hpp"

namespace screen::detail {

// The SDL2 window on the desktop the settings name, or nullptr when no
// window can be opened here, with why_not saying why in a few words (which
// display was tried, what it answered). Nothing is shown before open().
std::unique_ptr<Backend> CreateWindowBackend(std::string_view program_name, BackendHost host,
                                             const WindowSettings& settings, std::string& why_not);

}  // namespace screen::detail
