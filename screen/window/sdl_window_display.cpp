#include "sdl_window_display.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "interrupt_wait.hpp"
#include "png_writer.hpp"
#include "screenshot_path.hpp"
#include "sdl_key_mapping.hpp"
#include "x11_connection.hpp"

namespace screen::detail {

namespace {

// Keys typed while the program draws wait here for the next line input, as
// in a PC's keyboard buffer; beyond this many they are dropped.
constexpr std::size_t KeyBufferSize = 64;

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

SdlWindowDisplay::SdlWindowDisplay(std::string program, WindowOptions options, BreakAction on_break)
    : program_(std::move(program)), options_(options), on_break_(on_break) {}

SdlWindowDisplay::~SdlWindowDisplay() {
    close();
    SDL_Quit();
}

bool SdlWindowDisplay::open(int width, int height) {
    screen_size_ = {width, height};
    if (window_) {
        redraw_ = true;
        return true;
    }
    if (!video_up_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        video_up_ = true;
    }
    const Size size = InitialWindowSize(screen_size_, options_.aspect, UsableDesktop(nullptr));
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
    SDL_RendererInfo info{};
    render_targets_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
                      (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    SDL_SetWindowMinimumSize(window_.get(), SmallestWindow.width, SmallestWindow.height);
    SDL_StartTextInput();
    x11_fd_ = X11ConnectionFd(window_.get());
    redraw_ = true;
    return true;
}

void SdlWindowDisplay::close() {
    enlarged_texture_.reset();
    screen_texture_.reset();
    renderer_.reset();
    window_.reset();
    enlarged_size_ = {};
    x11_fd_ = -1;
    keys_.clear();
    if (video_up_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_up_ = false;
    }
}

void SdlWindowDisplay::frame_changed(const Framebuffer& fb, const Palette& palette) {
    // Called for every few pixels: most calls end at the counter.
    constexpr unsigned CallsBetweenClockChecks = 32;
    if (++drawing_calls_ % CallsBetweenClockChecks != 0 ||
        !pacing_.due(PresentPacing::Clock::now())) {
        return;
    }
    pump(fb, palette);
    render(fb, palette);
}

KeyEvent SdlWindowDisplay::show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) {
    if (!window_) {
        return {KeyEvent::Kind::EndOfInput, 0};
    }
    render(fb, palette);
    for (;;) {
        pump(fb, palette);
        if (!keys_.empty()) {
            const KeyEvent key = keys_.front();
            keys_.pop_front();
            return key;
        }
        if (on_break_.pending()) {
            return {KeyEvent::Kind::Break, 0};
        }
        if (redraw_) {
            render(fb, palette);  // may read events in: take them before blocking
            continue;
        }
        block_until_event();
    }
}

// SDL's event wait does not return on a signal, so on X11 the window waits
// on its X connection itself, which a terminal's Ctrl+C (SIGINT) interrupts;
// SDL is told to leave signals alone.
void SdlWindowDisplay::block_until_event() const {
    if (x11_fd_ >= 0) {
        static_cast<void>(WaitReadable(x11_fd_, on_break_.pending));
        return;
    }
    // Not on X11: SDL's own wait, woken now and then to notice a SIGINT.
    constexpr int SignalCheckMs = 100;
    SDL_WaitEventTimeout(nullptr, SignalCheckMs);
}

void SdlWindowDisplay::pump(const Framebuffer& fb, const Palette& palette) {
    SDL_Event event;
    while (window_ && SDL_PollEvent(&event) != 0) {
        handle(event, fb, palette);
    }
}

void SdlWindowDisplay::handle(const SDL_Event& event, const Framebuffer& fb,
                              const Palette& palette) {
    switch (event.type) {
        case SDL_QUIT:
            buffer_key({KeyEvent::Kind::Break, 0});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                buffer_key({KeyEvent::Kind::Break, 0});
            } else {
                redraw_ = true;  // exposed, resized, restored, ...
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            redraw_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            enlarged_texture_.reset();
            screen_texture_.reset();
            redraw_ = true;
            break;
        case SDL_TEXTINPUT:
            for (const KeyEvent key : TextToKeys(event.text.text)) {
                buffer_key(key);
            }
            break;
        case SDL_KEYDOWN: {
            const KeyAction action = MapKeyDown(event.key.keysym, event.key.repeat != 0);
            if (action.key) {
                buffer_key(*action.key);
            }
            if (action.command == WindowCommand::ToggleFullscreen) {
                toggle_fullscreen();
            } else if (action.command == WindowCommand::Screenshot) {
                save_screenshot(fb, palette);
            }
            break;
        }
        default:
            break;
    }
}

void SdlWindowDisplay::buffer_key(KeyEvent key) {
    if (key.kind == KeyEvent::Kind::Break) {
        on_break_.request();
        keys_.push_back(key);  // always room for Ctrl-Break
        return;
    }
    if (keys_.size() < KeyBufferSize) {
        keys_.push_back(key);
    }
}

void SdlWindowDisplay::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0U : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    redraw_ = true;
}

void SdlWindowDisplay::save_screenshot(const Framebuffer& fb, const Palette& palette) const {
    std::error_code ignored;
    const auto path = NextScreenshotPath(std::filesystem::current_path(ignored), program_);
    std::string error;
    if (!WriteIndexedPng(path, fb, palette, error)) {
        std::fprintf(stderr, "%s: screenshot not saved: %s\n", program_.c_str(), error.c_str());
    }
}

bool SdlWindowDisplay::upload(const Framebuffer& fb, const Palette& palette) {
    const Size size{fb.width(), fb.height()};
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    if (!screen_texture_ || size != screen_size_) {
        screen_size_ = size;
        screen_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_STREAMING, size.width,
                                                size.height));
        if (!screen_texture_) {
            return false;
        }
        SDL_SetTextureScaleMode(screen_texture_.get(), SDL_ScaleModeNearest);
    }
    std::array<std::uint32_t, ColourCount> argb{};
    for (std::size_t i = 0; i < argb.size(); ++i) {
        argb[i] = 0xFF000000U | (std::uint32_t{palette[i].r} << 16U) |
                  (std::uint32_t{palette[i].g} << 8U) | std::uint32_t{palette[i].b};
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screen_texture_.get(), nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    auto* rows = static_cast<std::uint8_t*>(pixels);
    for (int y = 0; y < size.height; ++y) {
        auto* out = rows + static_cast<std::ptrdiff_t>(y) * pitch;
        std::size_t x = 0;
        for (const Colour colour : fb.row(y)) {
            const std::uint32_t value = argb[colour % ColourCount];
            std::memcpy(out + x * sizeof value, &value, sizeof value);
            ++x;
        }
    }
    SDL_UnlockTexture(screen_texture_.get());
    return true;
}

void SdlWindowDisplay::render(const Framebuffer& fb, const Palette& palette) {
    if (!renderer_) {
        return;
    }
    const auto start = PresentPacing::Clock::now();
    redraw_ = false;
    if (!upload(fb, palette)) {
        return;
    }
    Size drawable;
    SDL_GetRendererOutputSize(renderer_.get(), &drawable.width, &drawable.height);
    const Layout layout = ComputeLayout(screen_size_, drawable, options_);
    SDL_Texture* shown = screen_texture_.get();
    if (render_targets_) {
        if (!enlarged_texture_ || enlarged_size_ != layout.enlarged) {
            enlarged_size_ = layout.enlarged;
            enlarged_texture_.reset(SDL_CreateTexture(
                renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                layout.enlarged.width, layout.enlarged.height));
            if (enlarged_texture_) {
                SDL_SetTextureScaleMode(enlarged_texture_.get(), SDL_ScaleModeLinear);
            }
        }
        if (enlarged_texture_ &&
            SDL_SetRenderTarget(renderer_.get(), enlarged_texture_.get()) == 0) {
            SDL_RenderCopy(renderer_.get(), screen_texture_.get(), nullptr, nullptr);
            SDL_SetRenderTarget(renderer_.get(), nullptr);
            shown = enlarged_texture_.get();
        }
    }
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_.get());
    const SDL_Rect destination{layout.destination.x, layout.destination.y, layout.destination.width,
                               layout.destination.height};
    SDL_RenderCopy(renderer_.get(), shown, nullptr, &destination);
    SDL_RenderPresent(renderer_.get());
    pacing_.presented(start, PresentPacing::Clock::now());
}

}  // namespace screen::detail
