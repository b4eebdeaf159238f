#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "display.hpp"
#include "sdl_window_display.hpp"
#include "window_scaling.hpp"

namespace screen::detail {

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): one thread
    return value != nullptr ? value : "";
}

// Without an explicit SDL_VIDEODRIVER only a desktop counts: a bare console's
// framebuffer driver is no place for a window.
bool OnDesktop() {
    const std::string_view driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    return !Environment("SDL_VIDEODRIVER").empty() || driver == "x11" || driver == "wayland";
}

}  // namespace

std::unique_ptr<Display> CreateWindowDisplay(std::string_view program_name, BreakAction on_break) {
    // SIGINT stays the program's: SDL would turn it into a quit event that
    // its event wait does not even wake for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A program waiting for Enter should not keep the desktop awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    if (!OnDesktop()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const WindowOptions options =
        ParseWindowOptions(Environment("RASTERLAB_SCALE"), Environment("RASTERLAB_ASPECT"));
    return std::make_unique<SdlWindowDisplay>(std::string(program_name), options, on_break);
}

}  // namespace screen::detail
