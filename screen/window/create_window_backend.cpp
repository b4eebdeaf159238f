#include "create_window_backend.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "sdl_backend.hpp"
#include "window_scaling.hpp"
#include "x11_connection.hpp"

namespace screen::detail {

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): one thread
    return value != nullptr ? value : "";
}

// The desktop SDL is about to try, for the line that says it failed.
std::string DisplayTried() {
    if (const auto driver = Environment("SDL_VIDEODRIVER"); !driver.empty()) {
        return "SDL_VIDEODRIVER=" + std::string(driver);
    }
    if (const auto wayland = Environment("WAYLAND_DISPLAY"); !wayland.empty()) {
        return "Wayland display " + std::string(wayland);
    }
    return "X display " + std::string(Environment("DISPLAY"));
}

// SDL's drivers that show nothing anyone sees and never deliver a key (the
// loader refuses them by name; this catches SDL falling back to one).
bool BlindDriver(std::string_view driver) {
    return driver == "dummy" || driver == "offscreen";
}

}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(std::string_view program_name, BackendHost host,
                                             std::string& why_not) {
    const std::string_view asked = Environment("SDL_VIDEODRIVER");
    // SIGINT stays the program's: SDL would turn it into a quit event that
    // its event wait does not even wake for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A program waiting for Enter should not keep the desktop awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Only the desktop the environment names is tried, so that a failure
    // has one cause to report (and Wayland's library no stray complaint).
    if (asked.empty() && Environment("WAYLAND_DISPLAY").empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why_not = "cannot open a window on " + DisplayTried() + ": " + SDL_GetError();
        return nullptr;
    }
    // Without an explicit SDL_VIDEODRIVER only a desktop counts: a bare
    // console's framebuffer driver is no place for a window.
    const std::string_view driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (BlindDriver(driver) || (asked.empty() && driver != "x11" && driver != "wayland")) {
        why_not = "SDL's video driver " + std::string(driver) + " is no desktop for a window";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    EndWithTheX11Connection(program_name);
    const std::string_view scale = Environment("RASTERLAB_SCALE");
    const std::string_view aspect = Environment("RASTERLAB_ASPECT");
    if (const std::string warnings = WindowOptionWarnings(scale, aspect); !warnings.empty()) {
        static_cast<void>(std::fputs(warnings.c_str(), stderr));
    }
    const WindowOptions options = ParseWindowOptions(scale, aspect);
    return std::make_unique<SdlBackend>(std::string(program_name), options, host);
}

}  // namespace screen::detail
