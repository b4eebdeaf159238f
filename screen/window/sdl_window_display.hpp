#pragma once

// The graphics screen in an SDL2 window, and the window's keyboard.

#include <SDL.h>

#include <deque>
#include <memory>
#include <string>

#include "display.hpp"
#include "present_pacing.hpp"
#include "window_scaling.hpp"

namespace screen::detail {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

class SdlWindowDisplay final : public Display {
  public:
    // The video subsystem is already initialised; this display quits it.
    SdlWindowDisplay(std::string program, WindowOptions options, BreakAction on_break);
    ~SdlWindowDisplay() override;
    SdlWindowDisplay(const SdlWindowDisplay&) = delete;
    SdlWindowDisplay& operator=(const SdlWindowDisplay&) = delete;
    SdlWindowDisplay(SdlWindowDisplay&&) = delete;
    SdlWindowDisplay& operator=(SdlWindowDisplay&&) = delete;

    bool open(int width, int height) override;
    void close() override;
    void frame_changed(const Framebuffer& fb, const Palette& palette) override;
    KeyEvent show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) override;

  private:
    void render(const Framebuffer& fb, const Palette& palette);
    bool upload(const Framebuffer& fb, const Palette& palette);
    // Handles every event that has come; keys go to the key buffer.
    void pump(const Framebuffer& fb, const Palette& palette);
    void handle(const SDL_Event& event, const Framebuffer& fb, const Palette& palette);
    void buffer_key(KeyEvent key);
    void toggle_fullscreen();
    void save_screenshot(const Framebuffer& fb, const Palette& palette) const;
    void block_until_event() const;

    std::string program_;
    WindowOptions options_;
    BreakAction on_break_;
    bool video_up_ = true;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    SdlPtr<SDL_Texture> screen_texture_;    // the framebuffer, nearest-neighbour
    SdlPtr<SDL_Texture> enlarged_texture_;  // whole-factor enlargement, smoothed
    Size screen_size_;
    Size enlarged_size_;
    bool render_targets_ = false;
    bool redraw_ = false;
    int x11_fd_ = -1;
    std::deque<KeyEvent> keys_;
    unsigned drawing_calls_ = 0;
    PresentPacing pacing_;
};

}  // namespace screen::detail
