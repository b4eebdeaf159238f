#include "window_loader.hpp"

#include <array>
#include <string>

#include "window_module.hpp"

#if RASTERLAB_WITH_WINDOW
#include <dlfcn.h>

#include "program_directory.hpp"
#endif
#if RASTERLAB_WITH_WINDOW || RASTERLAB_WITH_CANVAS
#include "runtime.hpp"
#endif

namespace screen::detail {
namespace {

#if RASTERLAB_WITH_WINDOW

// SDL's drivers that show nothing anyone sees and never deliver a key: a
// program waiting for Enter there would wait forever.
bool BlindDriver(std::string_view driver) {
    return driver == "dummy" || driver == "offscreen";
}

#endif

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(std::string_view program_name,
                                           const WindowSettings& settings, std::string& why_not) {
#if RASTERLAB_WITH_WINDOW
    // Nothing to connect to: the module, and SDL with it, is not even loaded.
    const std::string_view driver = settings.video_driver;
    if (driver.empty() && *settings.x11_display == '\0' && *settings.wayland_display == '\0') {
        why_not = "no desktop for a window (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    }
    if (BlindDriver(driver)) {
        why_not = "SDL_VIDEODRIVER=" + std::string(driver) + " shows no window and gives no keys";
        return nullptr;
    }
    const auto path = FromProgramDirectory(RASTERLAB_WINDOW_MODULE_FROM_PROGRAMS);
    if (!path) {
        why_not = "the running program cannot be found in /proc, nor its window module";
        return nullptr;
    }
    // Loaded for the rest of the run: the display's code and SDL's live in it.
    void* module = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        why_not = std::string("the window module cannot be loaded: ") + dlerror();
        return nullptr;
    }
    auto* open = reinterpret_cast<RasterlabOpenWindow*>(dlsym(module, WindowModuleEntry));
    if (open == nullptr) {
        why_not = path->string() + " is not this build's window module";
        dlclose(module);
        return nullptr;
    }
    std::array<char, WindowWhyNotSize> why{};
    std::unique_ptr<Display> display(open(std::string(program_name).c_str(),
                                          BreakAction{RequestBreak, BreakRequested}, &settings,
                                          why.data(), why.size()));
    if (!display) {
        why_not = why.data();
    }
    return display;
#elif RASTERLAB_WITH_CANVAS
    // The browser build links its display, the page's canvas, in.
    return CreateWindowDisplay(program_name, BreakAction{RequestBreak, BreakRequested}, settings,
                               why_not);
#else
    static_cast<void>(program_name);
    static_cast<void>(settings);
    why_not = "this build has no window (RASTERLAB_WINDOW=OFF)";
    return nullptr;
#endif
}

}  // namespace screen::detail
