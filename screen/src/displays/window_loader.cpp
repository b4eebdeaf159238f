#include "window_loader.hpp"

#include <array>
#include <optional>
#include <string>

#include "backend.hpp"
#include "interrupt_wait.hpp"
#include "key_table.hpp"
#include "runtime.hpp"
#include "watched_session.hpp"

#if RASTERLAB_WITH_WINDOW
#include <dlfcn.h>

#include "program_directory.hpp"
#include "window_module.hpp"
#endif
#if RASTERLAB_WITH_CANVAS
#include "canvas_backend.hpp"
#endif

namespace screen::detail {
namespace {

#if RASTERLAB_WITH_WINDOW || RASTERLAB_WITH_CANVAS

// A backend's waits on a descriptor, cut short by Ctrl-Break.
bool WaitReadableUnlessBreak(int fd, int timeout_ms) {
    return timeout_ms < 0 ? WaitReadable(fd, BreakRequested)
                          : WaitReadableFor(fd, BreakRequested, timeout_ms);
}

constexpr BackendHost Host{BreakRequested, WaitReadableUnlessBreak};

// What the settings say of watching the run.
ViewSettings ViewOf(const Settings& settings) {
    return ViewSettings{.speed = settings.speed,
                        .layout = settings.layout,
                        .subtitles = settings.subtitles,
                        .square_pixels = settings.aspect == AspectMode::Square};
}

std::unique_ptr<Display> Watched(std::string_view program_name, std::unique_ptr<Backend> backend,
                                 Where keys_of, const Settings& settings) {
    return std::make_unique<WatchedSession>(std::string(program_name), std::move(backend), keys_of,
                                            BreakAction{RequestBreak, BreakRequested},
                                            ViewOf(settings));
}

#endif

#if RASTERLAB_WITH_WINDOW

// SDL's drivers that show nothing anyone sees and never deliver a key: a
// program waiting for Enter there would wait forever.
bool BlindDriver(std::string_view driver) {
    return driver == "dummy" || driver == "offscreen";
}

#endif

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(std::string_view program_name, const Settings& settings,
                                           std::string& why_not) {
#if RASTERLAB_WITH_WINDOW
    // Nothing to connect to: the module, and SDL with it, is not even loaded.
    const WindowSettings window = settings.window();
    const std::string_view driver = window.video_driver;
    if (driver.empty() && *window.x11_display == '\0' && *window.wayland_display == '\0') {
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
    // Loaded for the rest of the run: the backend's code and SDL's live in it.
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
    std::unique_ptr<Backend> backend(
        open(std::string(program_name).c_str(), Host, &window, why.data(), why.size()));
    if (!backend) {
        why_not = why.data();
        return nullptr;
    }
    return Watched(program_name, std::move(backend), Window, settings);
#elif RASTERLAB_WITH_CANVAS
    // The browser build links its display, the page's canvas, in.
    auto backend = CreateCanvasBackend(Host, why_not);
    return backend ? Watched(program_name, std::move(backend), Page, settings) : nullptr;
#else
    static_cast<void>(program_name);
    static_cast<void>(settings);
    why_not = "this build has no window (RASTERLAB_WINDOW=OFF)";
    return nullptr;
#endif
}

}  // namespace screen::detail
