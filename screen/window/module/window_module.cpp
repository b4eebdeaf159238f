// The window module's entry: what the program looks up once it has loaded
// the module.

#include "window_module.hpp"

#include <cstdio>
#include <string>
#include <type_traits>

#include "create_window_backend.hpp"

// NOLINTNEXTLINE(readability-identifier-naming): a C entry, looked up by this name
extern "C" __attribute__((visibility("default"))) screen::detail::Backend* rasterlab_open_window_v5(
    const char* program_name, screen::detail::BackendHost host,
    const screen::detail::WindowSettings* settings, char* why_not, std::size_t why_not_size) {
    // The program has a C++ run time of its own: no exception crosses.
    std::string why;
    screen::detail::Backend* backend = nullptr;
    try {
        backend = screen::detail::CreateWindowBackend(program_name, host, *settings, why).release();
    } catch (...) {
        why = "the window could not be set up";
    }
    if (backend == nullptr && why_not != nullptr && why_not_size > 0) {
        static_cast<void>(std::snprintf(why_not, why_not_size, "%s", why.c_str()));
    }
    return backend;
}

static_assert(std::is_same_v<decltype(rasterlab_open_window_v5), RasterlabOpenWindow>,
              "the entry as the loader calls it, named as WindowModuleEntry says");
