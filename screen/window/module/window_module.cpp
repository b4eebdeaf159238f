// The window module's entry, and the run-time calls the window makes,
// answered by the program that loaded the module: its Ctrl-Break flag is
// the one its signal handler sets.

#include <type_traits>

#include "display.hpp"
#include "runtime.hpp"
#include "window_module.hpp"

namespace screen::detail {
namespace {

const WindowHost* loaded_by = nullptr;

}  // namespace

bool BreakRequested() {
    return loaded_by->break_requested();
}

void RequestBreak() {
    loaded_by->request_break();
}

}  // namespace screen::detail

extern "C" __attribute__((visibility("default"))) screen::detail::Display* rasterlab_open_window_v1(
    const screen::detail::WindowHost* host, const char* program_name) {
    screen::detail::loaded_by = host;
    // The program may have a C++ run time of its own: no exception crosses.
    try {
        return screen::detail::CreateWindowDisplay(program_name).release();
    } catch (...) {
        return nullptr;
    }
}

static_assert(std::is_same_v<decltype(rasterlab_open_window_v1), RasterlabOpenWindow>,
              "the entry as the loader calls it, named as WindowModuleEntry says");
