#pragma once

// The display seam: how the graphics screen is shown and where its keys come
// from. RASTERLAB_DISPLAY picks the backend; docs/architecture.md says what
// each call must do.

#include <memory>
#include <string>
#include <string_view>

#include "framebuffer.hpp"
#include "keys.hpp"
#include "palette.hpp"
#include "settings.hpp"

namespace screen::detail {

class Display {
  public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    Display(Display&&) = delete;
    Display& operator=(Display&&) = delete;
    virtual ~Display() = default;

    // Graphics mode of this size begins; false if it cannot be shown.
    virtual bool open(int width, int height) = 0;
    // Graphics mode ends; a window goes away. Open may follow again.
    virtual void close() = 0;
    // The picture changed, as often as a drawing call likes: show it at most
    // about 60 times a second and never wait.
    virtual void frame_changed(const Framebuffer& fb, const Palette& palette) = 0;
    // Show the picture now, then block, using no CPU, until the next key.
    virtual KeyEvent show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) = 0;
};

// What a backend does about Ctrl-Break, handed to it so that it need not
// know the run time. request marks a Break (the window closed, Ctrl+C in
// it); pending says whether one is marked, a terminal's SIGINT included.
struct BreakAction {
    void (*request)() = nullptr;
    bool (*pending)() = nullptr;
};

// The window's one entry: an SDL2 window as the settings ask (which desktop,
// its scaling, the pace), or nullptr when no window can be opened here, with
// why_not saying why in a few words (which display was tried, what it
// answered). Defined in the window module (window_module.hpp), which the
// graphics side loads to call it.
std::unique_ptr<Display> CreateWindowDisplay(std::string_view program_name, BreakAction on_break,
                                             const WindowSettings& settings, std::string& why_not);

}  // namespace screen::detail
