#pragma once

// What the window needs of the run's settings, handed across its module's
// entry (window_module.hpp), so plain data only. The settings room fills it
// in; the texts point into the settings it comes from, which live as long
// as the program.

#include <cstdint>

namespace screen::detail {

enum class ScaleMode : std::uint8_t {
    Sharp,    // whole-factor enlargement, then a smooth fit to the window
    Integer,  // whole factors only, letterboxed
};

enum class AspectMode : std::uint8_t {
    FourThree,  // every mode fills a 4:3 picture
    Square,     // one screen pixel is square
};

struct WindowSettings {
    const char* x11_display = "";      // DISPLAY
    const char* wayland_display = "";  // WAYLAND_DISPLAY
    const char* video_driver = "";     // SDL_VIDEODRIVER
    ScaleMode scale = ScaleMode::Sharp;
    AspectMode aspect = AspectMode::FourThree;
};

}  // namespace screen::detail
