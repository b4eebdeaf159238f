#pragma once

// The browser display: the presentation layer's frames go to the page's
// canvas, keys and the watching controls, the pointer and the wheel come
// from the page's event queue (site/screen.js). Waiting returns to the
// browser through Asyncify, so the page stays alive while the program
// waits or keeps its pace.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display.hpp"
#include "presenter.hpp"
#include "watch_overlay.hpp"
#include "watched_display.hpp"

namespace screen::detail {

class CanvasDisplay final : public Display, public WatchedDisplay {
  public:
    // speed is RASTERLAB_SPEED, nullopt for unlimited.
    CanvasDisplay(std::string program, std::optional<double> speed, BreakAction on_break);

    bool open(int width, int height) override;
    void close() override;
    void frame_changed(const Framebuffer& fb, const Palette& palette) override;
    KeyEvent show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) override;
    void watch(const Timeline& timeline, Recording& recording, const BitmapFont& font) override;
    void watch_routines(const WatchRegistry& registry, const WatchLog& log) override;
    void step_drawn(const Framebuffer& fb, const Palette& palette) override;

  private:
    using Clock = std::chrono::steady_clock;

    [[nodiscard]] bool frame_wanted() const { return redraw_ || presenter_->frame_due(); }
    [[nodiscard]] bool frame_time(Clock::time_point now) const { return now >= next_frame_; }
    void render(const Framebuffer& fb, const Palette& palette);
    // Takes every event the page has queued: keys into keys_, the rest to
    // the presenter.
    void take_events();
    void buffer_key(KeyEvent key);

    std::string program_;
    std::optional<double> speed_;
    BreakAction on_break_;
    bool open_ = false;
    bool redraw_ = false;
    // Until graphics mode hands over the run's timeline: nothing to look back on.
    Timeline no_history_{0};
    BitmapFont no_font_;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<WatchOverlay> watch_overlay_;  // the watched routines' views, if any
    std::vector<RgbaPixel> picture_;               // the screen itself, for the page's screenshots
    std::deque<KeyEvent> keys_;                    // typed ahead, as in a PC's keyboard buffer
    Clock::time_point next_frame_{};
    unsigned drawing_calls_ = 0;
};

}  // namespace screen::detail
