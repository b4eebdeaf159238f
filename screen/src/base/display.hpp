#pragma once

// How the graphics screen is shown: RASTERLAB_DISPLAY picks one of these.

#include <memory>
#include <string_view>

#include "framebuffer.hpp"
#include "keys.hpp"
#include "palette.hpp"

namespace screen::detail {

class Display {
  public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    Display(Display&&) = delete;
    Display& operator=(Display&&) = delete;
    virtual ~Display() = default;

    // False when there is no adapter to show graphics on.
    [[nodiscard]] virtual bool has_adapter() const = 0;
    // Graphics mode of this size begins; false if it cannot be shown.
    virtual bool open(int width, int height) = 0;
    // Graphics mode ends (CloseGraph); the window, if any, goes away.
    virtual void close() = 0;
    // Shows the screen now.
    virtual void present(const Framebuffer& fb, const Palette& palette) = 0;
    // Called while drawing, as often as a drawing call likes: shows the
    // screen at most about 60 times a second and never waits.
    virtual void drawing(const Framebuffer& fb, const Palette& palette) = 0;
    // Shows the screen and blocks, using no CPU, until the next key.
    virtual KeyEvent wait_key(const Framebuffer& fb, const Palette& palette) = 0;
};

// The display RASTERLAB_DISPLAY asks for (window, headless, none, auto).
std::unique_ptr<Display> CreateDisplay(std::string_view program_name);

// The SDL2 window; nullptr when no window can be opened here.
std::unique_ptr<Display> CreateWindowDisplay(std::string_view program_name);

}  // namespace screen::detail
