#pragma once

// The SDL2 window as a backend (backend.hpp). What it does itself:
//
//   - the window: opened at the size the scaling picks on the usable
//     desktop, full screen on and off (F11, Alt+Enter), given back its size
//     with or without a window manager;
//   - scaling: it asks for frames enlarged by whole factors and fits them
//     to the window, 4:3 (window_scaling.hpp);
//   - events: keys through the key table (sdl_key_mapping.hpp), typed text,
//     the pointer and the wheel in frame pixels, a closed window as Break;
//   - waits on the X connection that a terminal's Ctrl+C cuts short, and
//     the end of the program when the X server goes (x11_connection.hpp);
//   - the picture as shown, read back when the session asks.
//
// Everything about watching is the session's.

#include <SDL.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "backend.hpp"
#include "window_scaling.hpp"

namespace screen::detail {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

class SdlBackend final : public Backend {
  public:
    // The video subsystem is already initialised; this backend quits it.
    SdlBackend(std::string program, WindowOptions options, BackendHost host);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;
    SdlBackend(SdlBackend&&) = delete;
    SdlBackend& operator=(SdlBackend&&) = delete;

    bool open(int width, int height) override;
    void close() override;
    bool poll(InputEvent& event) override;
    void wait(BackendClock::time_point until, WaitFor why) override;
    void show(const FrameView& view) override;
    BackendClock::time_point now() override { return BackendClock::now(); }

  private:
    void handle(const SDL_Event& event);
    void toggle_fullscreen();
    void cover_display();
    // The layout for the window as it is now; a new frame size is told to
    // the session.
    void follow_the_window_size();
    void read_back(const SDL_Rect& picture, Readback& readback) const;
    // The display's refresh rate, 0 when it is not known.
    [[nodiscard]] int refresh_rate() const;
    // A texture of the frame's size, made anew if it has another.
    bool ready_texture(Size enlarged);
    bool upload(const FrameView& view);
    [[nodiscard]] std::optional<std::pair<int, int>> frame_point(int window_x, int window_y) const;

    std::string program_;
    WindowOptions options_;
    BackendHost host_;
    bool video_up_ = true;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    // The session's frame: the screen enlarged by whole factors, fitted
    // smoothly to the window.
    SdlPtr<SDL_Texture> frame_texture_;
    // The texture lacks the changes of a frame (it is new, or a frame was
    // dropped): the next upload is of every row.
    bool texture_behind_ = true;
    Size screen_size_;
    Layout layout_;
    Size told_size_;             // the frame size last asked of the session
    int told_refresh_ = 0;       // and the refresh rate told with it
    bool size_unknown_ = false;  // opened: the frame size is yet to be told
    Size windowed_size_;         // the window's size before it went fullscreen
    Rect windowed_place_;        // and where it was, when it took the screen itself
    // Fullscreen without a window manager: the window was given the
    // display's whole bounds itself.
    bool covering_display_ = false;
    bool whole_area_ = false;  // the session wants frames of the whole window
    int x11_fd_ = -1;
    std::deque<InputEvent> events_;  // made here, handed over before SDL's
};

}  // namespace screen::detail
