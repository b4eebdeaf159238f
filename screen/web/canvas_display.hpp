#pragma once

// The browser display: frames go to the page's canvas, keys come from the
// page's event queue (site/screen.js). Waiting returns to the browser
// through Asyncify, so the page stays alive while the program waits.

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

#include "display.hpp"

namespace screen::detail {

class CanvasDisplay final : public Display {
  public:
    explicit CanvasDisplay(BreakAction on_break) : on_break_(on_break) {}

    bool open(int width, int height) override;
    void close() override;
    void frame_changed(const Framebuffer& fb, const Palette& palette) override;
    KeyEvent show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) override;

  private:
    using Clock = std::chrono::steady_clock;

    void present(const Framebuffer& fb, const Palette& palette);
    // Takes the page's queued events into keys_.
    void take_events();
    void buffer_key(KeyEvent key);

    BreakAction on_break_;
    std::vector<std::uint32_t> rgba_;  // the frame handed to the page
    std::deque<KeyEvent> keys_;        // typed ahead, as in a PC's keyboard buffer
    Clock::time_point next_present_{};
    unsigned drawing_calls_ = 0;
    bool open_ = false;
};

// Whether the page has a canvas for the program: false when it runs
// without one (under Node.js, say).
[[nodiscard]] bool PageHasCanvas();

}  // namespace screen::detail
