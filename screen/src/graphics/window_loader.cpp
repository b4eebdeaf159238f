#include "window_loader.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "window_module.hpp"

#if RASTERLAB_WITH_WINDOW
#include <dlfcn.h>

#include "program_prefix.hpp"
#endif
#if RASTERLAB_WITH_WINDOW || RASTERLAB_WITH_CANVAS
#include "runtime.hpp"
#endif

namespace screen::detail {
namespace {

[[maybe_unused]] void SayNoWindow(bool asked_for, const char* why) {
    if (asked_for) {
        static_cast<void>(std::fprintf(stderr, "rasterlab: no window: %s\n", why));
    }
}

#if RASTERLAB_WITH_WINDOW

bool Set(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): one thread
    return value != nullptr && *value != '\0';
}

// Nothing to connect to: the module, and SDL with it, is not even loaded.
bool DesktopReachable() {
    return Set("SDL_VIDEODRIVER") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

#endif

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(std::string_view program_name, bool asked_for) {
#if RASTERLAB_WITH_WINDOW
    if (!DesktopReachable()) {
        return nullptr;
    }
    const auto prefix = ProgramPrefix();
    if (!prefix) {
        SayNoWindow(asked_for, "the running program cannot be found in /proc");
        return nullptr;
    }
    const std::string path = (*prefix / WindowModulePath).string();
    // Loaded for the rest of the run: the display's code and SDL's live in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        SayNoWindow(asked_for, dlerror());
        return nullptr;
    }
    auto* open = reinterpret_cast<RasterlabOpenWindow*>(dlsym(module, WindowModuleEntry));
    if (open == nullptr) {
        const std::string why = path + " is not this build's window module";
        SayNoWindow(asked_for, why.c_str());
        dlclose(module);
        return nullptr;
    }
    return std::unique_ptr<Display>(
        open(std::string(program_name).c_str(), BreakAction{RequestBreak, BreakRequested}));
#elif RASTERLAB_WITH_CANVAS
    // The browser build links its display, the page's canvas, in.
    static_cast<void>(asked_for);
    return CreateWindowDisplay(program_name, BreakAction{RequestBreak, BreakRequested});
#else
    static_cast<void>(program_name);
    SayNoWindow(asked_for, "this build has none (RASTERLAB_WINDOW=OFF)");
    return nullptr;
#endif
}

}  // namespace screen::detail
