// The window itself: opened, shown, full screen on and off.

#include "sdl_backend.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "x11_connection.hpp"

namespace screen::detail {

namespace {

constexpr Size SmallestWindow{160, 120};

Size UsableDesktop(SDL_Window* window) {
    SDL_Rect bounds{};
    const int index = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &bounds) != 0) {
        return {};
    }
    return {bounds.w, bounds.h};
}

}  // namespace

SdlBackend::SdlBackend(std::string program, WindowOptions options, BackendHost host)
    : program_(std::move(program)), options_(options), host_(host) {}

SdlBackend::~SdlBackend() {
    close();
    SDL_Quit();
}

bool SdlBackend::open(int width, int height) {
    screen_size_ = {width, height};
    if (window_) {
        size_unknown_ = true;
        return true;
    }
    if (!video_up_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        video_up_ = true;
    }
    const Size size = InitialWindowSize(screen_size_, options_, UsableDesktop(nullptr));
    window_.reset(SDL_CreateWindow(program_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.width, size.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        close();
        return false;
    }
    // No vsync: presenting must never hold up drawing.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), SmallestWindow.width, SmallestWindow.height);
    SDL_StartTextInput();
    x11_fd_ = X11ConnectionFd(window_.get());
    // The frame size is told at the first look for events: graphics mode
    // has begun by then, its recording with it.
    size_unknown_ = true;
    return true;
}

void SdlBackend::close() {
    frame_texture_.reset();
    renderer_.reset();
    window_.reset();
    layout_ = {};
    told_size_ = {};
    covering_display_ = false;
    told_refresh_ = 0;
    x11_fd_ = -1;
    events_.clear();
    if (video_up_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_up_ = false;
    }
}

void SdlBackend::follow_the_window_size() {
    if (!renderer_) {
        return;
    }
    Size drawable;
    SDL_GetRendererOutputSize(renderer_.get(), &drawable.width, &drawable.height);
    layout_ =
        whole_area_ ? WholeAreaLayout(drawable) : ComputeLayout(screen_size_, drawable, options_);
    const int refresh = refresh_rate();
    if (layout_.enlarged.width > 0 && layout_.enlarged.height > 0 &&
        (layout_.enlarged != told_size_ || refresh != told_refresh_)) {
        told_size_ = layout_.enlarged;
        told_refresh_ = refresh;
        events_.push_back(InputEvent::resized(told_size_.width, told_size_.height, refresh));
    }
}

int SdlBackend::refresh_rate() const {
    SDL_DisplayMode mode{};
    const int index = SDL_GetWindowDisplayIndex(window_.get());
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

void SdlBackend::toggle_fullscreen() {
    if (covering_display_ || !WindowManagerRunning(window_.get())) {
        cover_display();
        return;
    }
    const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullscreen) {
        SDL_GetWindowSize(window_.get(), &windowed_size_.width, &windowed_size_.height);
    }
    SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0U : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    if (fullscreen && windowed_size_.width > 0 && windowed_size_.height > 0) {
        // With no window manager nothing answers with the restored size, and
        // SDL would go on drawing for the fullscreen one, cropped.
        SDL_SetWindowSize(window_.get(), windowed_size_.width, windowed_size_.height);
    }
    follow_the_window_size();
    events_.push_back(InputEvent::exposed());
}

// With no window manager, a fullscreen window would keep its size while SDL
// drew for the display's (a squeezed, cut frame): the window covers the
// display itself, which the X server lets a window do, and goes back to its
// size and place after.
void SdlBackend::cover_display() {
    SDL_Window* window = window_.get();
    if (!covering_display_) {
        SDL_Rect bounds{};
        const int index = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0 || bounds.w <= 0 ||
            bounds.h <= 0) {
            return;  // no bounds to cover: the window keeps its own size
        }
        SDL_GetWindowSize(window, &windowed_size_.width, &windowed_size_.height);
        SDL_GetWindowPosition(window, &windowed_place_.x, &windowed_place_.y);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        covering_display_ = true;
    } else {
        SDL_SetWindowSize(window, windowed_size_.width, windowed_size_.height);
        SDL_SetWindowPosition(window, windowed_place_.x, windowed_place_.y);
        SDL_SetWindowBordered(window, SDL_TRUE);
        covering_display_ = false;
    }
    follow_the_window_size();
    events_.push_back(InputEvent::exposed());
}

void SdlBackend::read_back(const SDL_Rect& picture, Readback& readback) const {
    const auto size = static_cast<std::size_t>(std::max(0, picture.w)) *
                      static_cast<std::size_t>(std::max(0, picture.h)) * 3;
    readback.done = size > 0 && size <= readback.capacity && readback.rgb != nullptr &&
                    SDL_RenderReadPixels(renderer_.get(), &picture, SDL_PIXELFORMAT_RGB24,
                                         readback.rgb, picture.w * 3) == 0;
    readback.width = picture.w;
    readback.height = picture.h;
}

void SdlBackend::show(const FrameView& view) {
    if (!renderer_) {
        return;
    }
    whole_area_ = view.whole_area;
    follow_the_window_size();
    const Size enlarged = layout_.enlarged;
    if (enlarged.width <= 0 || enlarged.height <= 0 || view.frame.width != enlarged.width ||
        view.frame.height != enlarged.height) {
        texture_behind_ = true;  // the changes of this frame are not in the texture
        return;                  // minimised, or the session has yet to hear of the new size
    }
    if (!ready_texture(enlarged) || !upload(view)) {
        texture_behind_ = true;
        return;
    }
    const SDL_Rect destination{layout_.destination.x, layout_.destination.y,
                               layout_.destination.width, layout_.destination.height};
    Size drawable;
    SDL_GetRendererOutputSize(renderer_.get(), &drawable.width, &drawable.height);
    if (destination.x > 0 || destination.y > 0 || destination.w < drawable.width ||
        destination.h < drawable.height) {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer_.get());  // the bands beside the picture
    }
    SDL_RenderCopy(renderer_.get(), frame_texture_.get(), nullptr, &destination);
    if (view.readback != nullptr) {
        read_back(destination, *view.readback);
    }
    SDL_RenderPresent(renderer_.get());
}

bool SdlBackend::ready_texture(Size enlarged) {
    if (frame_texture_) {
        int width = 0;
        int height = 0;
        SDL_QueryTexture(frame_texture_.get(), nullptr, nullptr, &width, &height);
        if (width == enlarged.width && height == enlarged.height) {
            return true;
        }
        frame_texture_.reset();
    }
    frame_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STREAMING, enlarged.width,
                                           enlarged.height));
    if (!frame_texture_) {
        return false;
    }
    SDL_SetTextureScaleMode(frame_texture_.get(), SDL_ScaleModeLinear);
    // The frame is opaque: nothing to blend with what is under it.
    SDL_SetTextureBlendMode(frame_texture_.get(), SDL_BLENDMODE_NONE);
    texture_behind_ = true;
    return true;
}

// Only the rows that changed, when the texture holds the frame before;
// otherwise all of them.
bool SdlBackend::upload(const FrameView& view) {
    const RowBand whole{0, view.frame.height};
    const RowBand span{view.first_changed_row, view.changed_rows};
    const RowBand* bands = &span;
    int count = view.changed_rows > 0 ? 1 : 0;
    if (texture_behind_) {
        bands = &whole;
        count = 1;
    } else if (view.changed_band_count > 0 && view.changed_bands != nullptr) {
        bands = view.changed_bands;
        count = view.changed_band_count;
    }
    const int pitch = view.frame.width * static_cast<int>(sizeof(*view.frame.pixels));
    for (const RowBand& band : std::span(bands, static_cast<std::size_t>(count))) {
        const int first = std::clamp(band.first, 0, view.frame.height);
        const int rows = std::clamp(band.count, 0, view.frame.height - first);
        const SDL_Rect rect{0, first, view.frame.width, rows};
        if (rows > 0 && SDL_UpdateTexture(frame_texture_.get(), &rect,
                                          view.frame.pixels +
                                              static_cast<std::ptrdiff_t>(first) * view.frame.width,
                                          pitch) != 0) {
            return false;
        }
    }
    texture_behind_ = false;
    return true;
}

}  // namespace screen::detail
