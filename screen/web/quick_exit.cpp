// Emscripten's C library declares at_quick_exit and quick_exit but does not
// link them in. The terminal's safety nets register with at_quick_exit (a
// lost X display ends a native program by quick_exit), so the browser build
// has them here, as the C standard has them: the handlers run last first,
// then the program ends without the atexit handlers.

#include <array>
#include <cstddef>
#include <cstdlib>

namespace {

// The standard guarantees room for at least 32.
constexpr std::size_t MostHandlers = 32;
std::array<void (*)(), MostHandlers> handlers{};
std::size_t handler_count = 0;

}  // namespace

extern "C" int at_quick_exit(void (*handler)()) {
    if (handler_count == handlers.size()) {
        return -1;
    }
    handlers.at(handler_count++) = handler;
    return 0;
}

extern "C" void quick_exit(int status) {
    while (handler_count > 0) {
        handlers.at(--handler_count)();
    }
    std::_Exit(status);
}
