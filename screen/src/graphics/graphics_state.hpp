#pragma once

// The one graphics state the classic graphics calls imply: whether graphics
// mode is on, its screen and palette, the drawing settings, the loaded driver
// and fonts, the last result code, and the display the screen is shown on.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "display.hpp"
#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "palette.hpp"
#include "screen/vocabulary.hpp"
#include "stroke_font.hpp"

namespace screen::detail {

struct LineSettings {
    std::uint16_t style = SolidLn;
    std::uint16_t pattern = 0xFFFF;
    int thickness = 1;  // 1 or 3 pixels
};

struct FillSettings {
    FillPatternType pattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Colour colour = White;
};

struct TextSettings {
    std::uint16_t font = DefaultFont;
    std::uint16_t direction = HorizDir;
    int size = 1;
};

struct GraphicsState {
    bool active = false;
    Framebuffer fb;
    Palette palette{};  // as shown now: SetBkColor changes entry 0 to a colour of the driver's
    Colour colour = White;
    LineSettings line;
    FillSettings fill;
    TextSettings text;
    DriverData driver;
    std::optional<std::filesystem::path> driver_directory;    // where the driver was found
    std::array<std::optional<StrokeFont>, 5> stroke_fonts{};  // by font number, once loaded
    std::string font_file_name = "LITT.CHR";                  // the last font file looked for
    std::unique_ptr<Display> display;
    std::int16_t result = grOk;
    unsigned pixels_since_shown = 0;
};

// Defined in graphics_state.cpp; inline access keeps PutPixel's fast path a
// few instructions long.
extern GraphicsState graphics_state;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// "BGI Error: Graphics not initialized (use InitGraph)" and exit code 1.
[[noreturn]] void GraphicsNotInitialized();

inline GraphicsState& ActiveGraphics() {
    if (!graphics_state.active) {
        GraphicsNotInitialized();
    }
    return graphics_state;
}

// A drawing call changed the screen: the display may show it now (it
// limits itself to about 60 frames a second and never waits).
inline void ScreenChanged(GraphicsState& state) {
    state.pixels_since_shown = 0;
    state.display->frame_changed(state.fb, state.palette);
}

// PutPixel tells the display only every so many pixels: a virtual call per
// pixel would cost more than the pixel.
inline constexpr unsigned PixelsPerShow = 1024;

inline void PixelChanged(GraphicsState& state) {
    if (++state.pixels_since_shown >= PixelsPerShow) {
        ScreenChanged(state);
    }
}

// Ends graphics mode: final snapshot, display closed, console told.
void LeaveGraphicsMode(GraphicsState& state);

}  // namespace screen::detail
