// The window module's entry: what the graphics side looks up once it has
// loaded the module.

#include "window_module.hpp"

#include <cstdio>
#include <string>
#include <type_traits>

#include "display.hpp"

// NOLINTNEXTLINE(readability-identifier-naming): a C entry, looked up by this name
extern "C" __attribute__((visibility("default"))) screen::detail::Display* rasterlab_open_window_v4(
    const char* program_name, screen::detail::BreakAction on_break,
    const screen::detail::WindowSettings* settings, char* why_not, std::size_t why_not_size) {
    // The program may have a C++ run time of its own: no exception crosses.
    std::string why;
    screen::detail::Display* display = nullptr;
    try {
        display =
            screen::detail::CreateWindowDisplay(program_name, on_break, *settings, why).release();
    } catch (...) {
        why = "the window could not be set up";
    }
    if (display == nullptr && why_not != nullptr && why_not_size > 0) {
        static_cast<void>(std::snprintf(why_not, why_not_size, "%s", why.c_str()));
    }
    return display;
}

static_assert(std::is_same_v<decltype(rasterlab_open_window_v4), RasterlabOpenWindow>,
              "the entry as the loader calls it, named as WindowModuleEntry says");
