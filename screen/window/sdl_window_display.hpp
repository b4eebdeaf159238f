#pragma once

// The graphics screen in an SDL2 window, and the window's keyboard. The
// window only shows the presentation layer's frames and hands it the
// watching keys, the pointer and the wheel; the rest of the keys go to the
// program.

#include <SDL.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "display.hpp"
#include "present_pacing.hpp"
#include "presenter.hpp"
#include "watch_overlay.hpp"
#include "watched_display.hpp"
#include "window_scaling.hpp"

namespace screen::detail {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

class SdlWindowDisplay final : public Display, public WatchedDisplay {
  public:
    // The video subsystem is already initialised; this display quits it.
    // speed is RASTERLAB_SPEED, nullopt for unlimited.
    SdlWindowDisplay(std::string program, WindowOptions options, std::optional<double> speed,
                     BreakAction on_break);
    ~SdlWindowDisplay() override;
    SdlWindowDisplay(const SdlWindowDisplay&) = delete;
    SdlWindowDisplay& operator=(const SdlWindowDisplay&) = delete;
    SdlWindowDisplay(SdlWindowDisplay&&) = delete;
    SdlWindowDisplay& operator=(SdlWindowDisplay&&) = delete;

    bool open(int width, int height) override;
    void close() override;
    void frame_changed(const Framebuffer& fb, const Palette& palette) override;
    KeyEvent show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) override;
    void watch(const Timeline& timeline, Recording& recording, const BitmapFont& font) override;
    void watch_routines(const WatchRegistry& registry, const WatchLog& log) override;
    void step_drawn(const Framebuffer& fb, const Palette& palette) override;

  private:
    void render(const Framebuffer& fb, const Palette& palette);
    [[nodiscard]] bool frame_wanted() const { return redraw_ || presenter_->frame_due(); }
    // Handles every event that has come; keys go to the key buffer.
    void pump(const Framebuffer& fb, const Palette& palette);
    void handle(const SDL_Event& event, const Framebuffer& fb, const Palette& palette);
    void buffer_key(KeyEvent key);
    void toggle_fullscreen();
    void save_screenshot(const Framebuffer& fb, const Palette& palette) const;
    // The window's picture as drawn so far, before it is presented.
    void save_screenshot_as_seen(const SDL_Rect& picture) const;
    void block_until_event() const;
    // At most this long; Pace::Forever is until an event.
    void block_for(std::chrono::steady_clock::duration longest) const;
    void tell_presenter(const InputEvent& event);
    [[nodiscard]] std::optional<std::pair<int, int>> frame_point(int window_x, int window_y) const;

    std::string program_;
    WindowOptions options_;
    std::optional<double> speed_;
    BreakAction on_break_;
    bool video_up_ = true;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    // The presenter's frame: the screen enlarged by whole factors, fitted
    // smoothly to the window.
    SdlPtr<SDL_Texture> frame_texture_;
    Size screen_size_;
    Layout layout_;
    Size windowed_size_;  // the window's size before it went fullscreen
    bool capture_as_seen_ = false;
    bool redraw_ = false;
    // Until graphics mode hands over the run's timeline: nothing to look back on.
    Timeline no_history_{0};
    BitmapFont no_font_;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<WatchOverlay> watch_overlay_;  // the watched routines' views, if any
    int x11_fd_ = -1;
    std::deque<KeyEvent> keys_;
    unsigned drawing_calls_ = 0;
    PresentPacing pacing_;
};

}  // namespace screen::detail
