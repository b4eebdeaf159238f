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

// How the watched session lays out its frame: the picture filling it with
// the views over it, or the lecture's picture zoomed to the part being
// drawn with its table and source docked beside it.
enum class LayoutMode : std::uint8_t { Classic, Lecture };

struct WindowSettings {
    const char* x11_display = "";      // DISPLAY
    const char* wayland_display = "";  // WAYLAND_DISPLAY
    const char* video_driver = "";     // SDL_VIDEODRIVER
    ScaleMode scale = ScaleMode::Sharp;
    AspectMode aspect = AspectMode::FourThree;
    // A lecture opens its window on the whole usable desktop.
    LayoutMode layout = LayoutMode::Classic;
};

}  // namespace screen::detail
