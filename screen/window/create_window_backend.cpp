#include "create_window_backend.hpp"

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "sdl_backend.hpp"
#include "window_scaling.hpp"
#include "x11_connection.hpp"

namespace screen::detail {

namespace {

// The desktop SDL is about to try, for the line that says it failed.
std::string DisplayTried(const WindowSettings& settings) {
    if (*settings.video_driver != '\0') {
        return "SDL_VIDEODRIVER=" + std::string(settings.video_driver);
    }
    if (*settings.wayland_display != '\0') {
        return "Wayland display " + std::string(settings.wayland_display);
    }
    return "X display " + std::string(settings.x11_display);
}

// SDL's drivers that show nothing anyone sees and never deliver a key (the
// loader refuses them by name; this catches SDL falling back to one).
bool BlindDriver(std::string_view driver) {
    return driver == "dummy" || driver == "offscreen";
}

}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(std::string_view program_name, BackendHost host,
                                             const WindowSettings& settings, std::string& why_not) {
    const std::string_view asked = settings.video_driver;
    // SIGINT stays the program's: SDL would turn it into a quit event that
    // its event wait does not even wake for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A program waiting for Enter should not keep the desktop awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Only the desktop the environment names is tried, so that a failure
    // has one cause to report (and Wayland's library no stray complaint).
    if (asked.empty() && *settings.wayland_display == '\0') {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why_not = "cannot open a window on " + DisplayTried(settings) + ": " + SDL_GetError();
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
    const WindowOptions options{settings.scale, settings.aspect,
                                settings.layout == LayoutMode::Lecture};
    return std::make_unique<SdlBackend>(std::string(program_name), options, host);
}

}  // namespace screen::detail
