#pragma once

// The display seam: how the graphics screen is shown and where its keys come
// from, as the graphics side sees it. RASTERLAB_DISPLAY picks the display;
// docs/architecture.md says what each call must do.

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

// What a display does about Ctrl-Break, handed to it so that it need not
// know the run time. request marks a Break (the window closed, Ctrl+C in
// it); pending says whether one is marked, a terminal's SIGINT included.
struct BreakAction {
    void (*request)() = nullptr;
    bool (*pending)() = nullptr;
};

// The display RASTERLAB_DISPLAY asks for, as the settings say: window,
// headless (an off-screen framebuffer, keys from standard input), none, or
// auto (a window if one can be opened here). nullptr when there is none: no
// adapter to show graphics on; why_not then says why, or is empty when none
// was asked for. Defined by the room that chooses and starts displays,
// above graphics.
std::unique_ptr<Display> CreateDisplay(std::string_view program_name, const Settings& settings,
                                       std::string& why_not);

}  // namespace screen::detail
