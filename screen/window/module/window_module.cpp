// The window module's entry: what the graphics side looks up once it has
// loaded the module.

#include "window_module.hpp"

#include <type_traits>

#include "display.hpp"

// NOLINTNEXTLINE(readability-identifier-naming): a C entry, looked up by this name
extern "C" __attribute__((visibility("default"))) screen::detail::Display* rasterlab_open_window_v2(
    const char* program_name, screen::detail::BreakAction on_break) {
    // The program may have a C++ run time of its own: no exception crosses.
    try {
        return screen::detail::CreateWindowDisplay(program_name, on_break).release();
    } catch (...) {
        return nullptr;
    }
}

static_assert(std::is_same_v<decltype(rasterlab_open_window_v2), RasterlabOpenWindow>,
              "the entry as the loader calls it, named as WindowModuleEntry says");
