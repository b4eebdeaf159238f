/*
 * Shows a drawing program's framebuffer in a window and collects its input, all from inside the
 * program's own calls. Those calls pump SDL's events, which become buffered keys for the program,
 * input for the presenter, or work for the window itself. Most changes only raise redraw_; render
 * then computes the layout, has the presenter make a frame of that size and puts it on the window.
 * The layout render stores is also what pointer positions are translated with, so both follow the
 * last drawing. A window has to be opened before anything is shown, and closing it allows a later
 * reopening.
 */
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

// The desktop without the space taken by bars and docks. Before there is a window, or when its
// display cannot be told, display 0 is used. The size is empty if SDL cannot give the bounds.
Size UsableDesktop(SDL_Window* window) {
    SDL_Rect bounds{};
    const int index = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &bounds) != 0) {
        return {};
    }
    return {bounds.w, bounds.h};
}

}  // namespace

// The presenter is built at once on an empty timeline and font, so the other methods can use it
// without a null check before watch is called. no_history_ and no_font_ must stay declared before
// presenter_, as members are constructed in the order of declaration.
SdlWindowDisplay::SdlWindowDisplay(std::string program, WindowOptions options,
                                   std::optional<double> speed, BreakAction on_break)
    : program_(std::move(program)),
      options_(options),
      speed_(speed),
      on_break_(on_break),
      presenter_(std::make_unique<Presenter>(no_history_, no_font_, PresenterSettings{})) {}

// Replaces the presenter by one for the run's real timeline. The overlay belongs to this display,
// not to the presenter, so it outlives the exchange and has to be added again. Clearing the layout
// also makes pointer positions count as outside the picture until the next render.
void SdlWindowDisplay::watch(const Timeline& timeline, Recording& recording,
                             const BitmapFont& font) {
    auto settings = PresenterSettingsFor(program_, recording, speed_);
    settings.backend_keys = WindowKeyHelp();
    presenter_ = std::make_unique<Presenter>(timeline, font, std::move(settings));
    presenter_->add_overlay(watch_overlay_.get());  // from an earlier graphics mode, if any
    layout_ = {};  // the new presenter is told the frame size at the next render
    redraw_ = true;
}

void SdlWindowDisplay::watch_routines(const WatchRegistry& registry, const WatchLog& log) {
    // Only the first call makes an overlay; later calls keep it, with the registry and log it was
    // built on.
    if (!watch_overlay_) {
        watch_overlay_ = std::make_unique<WatchOverlay>(registry, log);
        presenter_->add_overlay(watch_overlay_.get());
    }
}

SdlWindowDisplay::~SdlWindowDisplay() {
    // The window, renderer and texture must be gone before SDL itself is shut down; closing here
    // leaves the members' own deleters nothing to do.
    close();
    SDL_Quit();
}

bool SdlWindowDisplay::open(int width, int height) {
    screen_size_ = {width, height};
    // An open window is kept at its present size, even for a new screen size; render fits the new
    // picture into it.
    if (window_) {
        redraw_ = true;
        return true;
    }
    // The first opening finds the video subsystem running, as the constructor requires. After a
    // close, which quits it, it has to be started again here.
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
        // close also quits the video subsystem, so a failed opening leaves the same state as a
        // closed window and can be tried again.
        close();
        return false;
    }
    // No vsync: presenting must never hold up drawing.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    // If SDL's first choice of renderer cannot be had, the software one is tried before giving up.
    if (!renderer_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer_) {
        close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), SmallestWindow.width, SmallestWindow.height);
    // Printable keys reach the program only as text input events, which SDL sends while text input
    // is on.
    SDL_StartTextInput();
    // A negative descriptor means there is no X connection to wait on; the blocking methods then
    // use SDL's own wait.
    x11_fd_ = X11ConnectionFd(window_.get());
    redraw_ = true;
    return true;
}

void SdlWindowDisplay::close() {
    // The order matters: a texture belongs to its renderer and a renderer to its window, so each
    // goes before its owner. A second call finds null pointers and video_up_ false, and does no
    // harm.
    frame_texture_.reset();
    renderer_.reset();
    window_.reset();
    layout_ = {};
    x11_fd_ = -1;
    // Keys typed but not yet read are lost with the window.
    keys_.clear();
    if (video_up_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_up_ = false;
    }
}

void SdlWindowDisplay::frame_changed(const Framebuffer& fb, const Palette& palette) {
    presenter_->picture_changed();
    // Called for every few pixels: most calls end at the counter.
    constexpr unsigned CallsBetweenClockChecks = 32;
    // Only calls 32, 64, 96 and so on read the clock, as the test stops at the counter for the
    // others. The counter's wrap to 0 does not disturb this, since its range is a multiple of 32.
    if (++drawing_calls_ % CallsBetweenClockChecks != 0 ||
        !pacing_.due(PresentPacing::Clock::now())) {
        return;
    }
    // Events go first, so that a key or pointer movement that changes the view is already in the
    // frame drawn next.
    pump(fb, palette);
    render(fb, palette);
}

KeyEvent SdlWindowDisplay::show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) {
    // Without a window no key can ever come, so the program is told that its input has ended
    // instead of waiting forever.
    if (!window_) {
        return {KeyEvent::Kind::EndOfInput, 0};
    }
    presenter_->program_waits();
    render(fb, palette);
    for (;;) {
        pump(fb, palette);
        // Buffered keys come before a pending break: after "a" and then Ctrl-Break, this call
        // returns "a" and the next one Break. The check below is for a break that put no key in
        // the buffer.
        if (!keys_.empty()) {
            const KeyEvent key = keys_.front();
            keys_.pop_front();
            return key;
        }
        if (on_break_.pending()) {
            return {KeyEvent::Kind::Break, 0};
        }
        if (frame_wanted()) {
            render(fb, palette);  // may read events in: take them before blocking
            continue;
        }
        // Reached only with no key buffered, no break pending and no frame wanted. Any wake-up,
        // with or without an event, goes round the loop again.
        block_until_event();
    }
}

// Holds the program after a step for as long as the presenter asks, while the window stays
// responsive. If steps are not paced one by one, the step is treated like any other drawing. Each
// round handles events first, because a key may change how long the hold lasts.
void SdlWindowDisplay::step_drawn(const Framebuffer& fb, const Palette& palette) {
    if (!presenter_->paces_every_step()) {
        frame_changed(fb, palette);
        return;
    }
    presenter_->picture_changed();
    for (;;) {
        pump(fb, palette);
        // Ctrl-Break or a closed window: the program goes on to its next
        // console call, which ends it.
        if (!window_ || on_break_.pending()) {
            return;
        }
        const auto now = PresentPacing::Clock::now();
        const auto wait = presenter_->hold(now);
        if (!wait) {
            break;
        }
        if (frame_wanted() && pacing_.due(now)) {
            render(fb, palette);  // may read events in: take them before blocking
            continue;
        }
        // The shorter wait wins: with 40 ms left to hold and a wanted frame due in 10, it blocks
        // for 10, draws, and then asks again for the rest.
        block_for(frame_wanted() ? std::min(*wait, pacing_.next() - now) : *wait);
    }
    // The hold may end without the step having been drawn; it is shown now if the pacing allows,
    // otherwise redraw_ or the presenter keeps the frame wanted.
    if (frame_wanted() && pacing_.due(PresentPacing::Clock::now())) {
        render(fb, palette);
    }
}

void SdlWindowDisplay::block_for(std::chrono::steady_clock::duration longest) const {
    if (longest == Pace::Forever) {
        block_until_event();
        return;
    }
    // Whole milliseconds, at least one: the pace keeps its average by
    // letting the calls that came due meanwhile go at once.
    const auto ms =
        std::max<long long>(1, std::chrono::ceil<std::chrono::milliseconds>(longest).count());
    // Longer waits are cut to 60 seconds on X11 and to 100 ms elsewhere. That is no error, as
    // step_drawn asks the presenter afresh after each wake-up.
    constexpr long long SignalCheckMs = 100;
    if (x11_fd_ >= 0) {
        static_cast<void>(
            WaitReadableFor(x11_fd_, on_break_.pending, static_cast<int>(std::min(ms, 60'000LL))));
        return;
    }
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, SignalCheckMs)));
}

// Reads the position against the last drawn layout. For example, with drawable and window both
// 1080 high and a picture 960 high starting at 60, y = 540 lies 480 into the picture, which is row
// 400 of a frame 800 high.
std::optional<std::pair<int, int>> SdlWindowDisplay::frame_point(int window_x, int window_y) const {
    const Rect& dest = layout_.destination;
    if (!window_ || !renderer_ || dest.width <= 0 || dest.height <= 0) {
        return std::nullopt;
    }
    // Window coordinates to drawable pixels (they differ on a high-DPI screen).
    int window_w = 0;
    int window_h = 0;
    SDL_GetWindowSize(window_.get(), &window_w, &window_h);
    Size drawable;
    SDL_GetRendererOutputSize(renderer_.get(), &drawable.width, &drawable.height);
    if (window_w <= 0 || window_h <= 0) {
        return std::nullopt;
    }
    const long long dx = static_cast<long long>(window_x) * drawable.width / window_w - dest.x;
    const long long dy = static_cast<long long>(window_y) * drawable.height / window_h - dest.y;
    if (dx < 0 || dy < 0 || dx >= dest.width || dy >= dest.height) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(dx * layout_.enlarged.width / dest.width),
                     static_cast<int>(dy * layout_.enlarged.height / dest.height)};
}

void SdlWindowDisplay::tell_presenter(const InputEvent& event) {
    // Only the flag is raised, so many pointer movements handled in one pump cost a single
    // drawing.
    if (presenter_->handle(event)) {
        redraw_ = true;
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

// The framebuffer and palette are passed along only for the plain screenshot, which a key press
// may ask for.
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
            // The window is not destroyed here: closing it counts as Ctrl-Break, and the program
            // ends by its own way out.
            buffer_key({KeyEvent::Kind::Break, 0});
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                buffer_key({KeyEvent::Kind::Break, 0});
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                tell_presenter(InputEvent::left());
            } else {
                // A new size needs no handling of its own, since render asks for the drawable size
                // each time.
                redraw_ = true;  // exposed, resized, restored, ...
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            redraw_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            // The texture is lost with the device; render makes a new one when it finds none.
            frame_texture_.reset();
            redraw_ = true;
            break;
        case SDL_MOUSEMOTION: {
            const auto point = frame_point(event.motion.x, event.motion.y);
            tell_presenter(point ? InputEvent::pointer_at(point->first, point->second)
                                 : InputEvent::left());
            break;
        }
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            const auto point = frame_point(x, y);
            const int steps =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (point && steps != 0) {
                tell_presenter(InputEvent::wheel_at(point->first, point->second, steps));
            }
            break;
        }
        case SDL_TEXTINPUT:
            // One text event can hold several characters, each of which takes its own place in the
            // key buffer.
            for (const KeyEvent key : TextToKeys(event.text.text)) {
                buffer_key(key);
            }
            break;
        case SDL_KEYDOWN: {
            const KeyAction action = MapKeyDown(event.key.keysym, event.key.repeat != 0);
            if (action.key) {
                buffer_key(*action.key);
            }
            if (action.control) {
                tell_presenter(InputEvent::of(*action.control));
            }
            if (action.command == WindowCommand::ToggleFullscreen) {
                toggle_fullscreen();
            } else if (action.command == WindowCommand::Screenshot) {
                save_screenshot(fb, palette);
            } else if (action.command == WindowCommand::ScreenshotAsSeen) {
                capture_as_seen_ = true;  // taken at the next drawing
                redraw_ = true;
            }
            break;
        }
        default:
            break;
    }
}

void SdlWindowDisplay::buffer_key(KeyEvent key) {
    // A break is both requested and queued: the request is seen by code that only checks for a
    // break, the queued key by the next key wait. With 64 keys waiting, a 65th is dropped but a
    // break still goes in.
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
    // SDL's desktop fullscreen flag includes the plain fullscreen bit, so this test recognises the
    // mode set below.
    const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    // The size is noted only on the way in; on the way out the window still has the fullscreen
    // one.
    if (!fullscreen) {
        SDL_GetWindowSize(window_.get(), &windowed_size_.width, &windowed_size_.height);
    }
    SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0U : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    if (fullscreen && windowed_size_.width > 0 && windowed_size_.height > 0) {
        // With no window manager nothing answers with the restored size, and
        // SDL would go on drawing for the fullscreen one, cropped.
        SDL_SetWindowSize(window_.get(), windowed_size_.width, windowed_size_.height);
    }
    redraw_ = true;
}

void SdlWindowDisplay::save_screenshot(const Framebuffer& fb, const Palette& palette) const {
    // The error code form does not throw; if the current directory cannot be told, the path is
    // empty.
    std::error_code ignored;
    const auto path = NextScreenshotPath(std::filesystem::current_path(ignored), program_);
    std::string error;
    if (!WriteIndexedPng(path, fb, palette, error)) {
        std::fprintf(stderr, "%s: screenshot not saved: %s\n", program_.c_str(), error.c_str());
    } else {
        std::fprintf(stderr, "%s: screenshot saved as %s\n", program_.c_str(), path.c_str());
    }
}

// Must run after the picture is copied to the renderer and before it is presented, as the back
// buffer's contents are not defined afterwards.
void SdlWindowDisplay::save_screenshot_as_seen(const SDL_Rect& picture) const {
    std::error_code ignored;
    const auto path = NextScreenshotPath(std::filesystem::current_path(ignored), program_);
    // Three bytes a pixel with no padding between rows: 640 by 480 takes 921,600 bytes, with 1920
    // to a row. A negative side counts as 0, since it would otherwise turn into a huge unsigned
    // size.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(std::max(0, picture.w)) *
                                  static_cast<std::size_t>(std::max(0, picture.h)) * 3);
    std::string error;
    if (rgb.empty()) {
        error = "the window shows no picture";
    } else if (SDL_RenderReadPixels(renderer_.get(), &picture, SDL_PIXELFORMAT_RGB24, rgb.data(),
                                    picture.w * 3) != 0) {
        error = SDL_GetError();
    } else if (WriteRgbPng(path, picture.w, picture.h, rgb, error)) {
        std::fprintf(stderr, "%s: screenshot as seen saved as %s\n", program_.c_str(),
                     path.c_str());
        return;
    }
    std::fprintf(stderr, "%s: screenshot not saved: %s\n", program_.c_str(), error.c_str());
}

void SdlWindowDisplay::render(const Framebuffer& fb, const Palette& palette) {
    if (!renderer_) {
        return;
    }
    // Taken before any work, so that the pacing learns what the whole frame cost.
    const auto start = PresentPacing::Clock::now();
    redraw_ = false;
    screen_size_ = {fb.width(), fb.height()};
    Size drawable;
    SDL_GetRendererOutputSize(renderer_.get(), &drawable.width, &drawable.height);
    const Layout layout = ComputeLayout(screen_size_, drawable, options_);
    // There is nothing to draw into, for instance when the drawable area is empty; layout_ keeps
    // its last value.
    if (layout.enlarged.width <= 0 || layout.enlarged.height <= 0) {
        return;
    }
    // The presenter hears of the new size before it is asked for a frame, so that the frame fits
    // the new texture. If the texture cannot be made, the missing one brings the next render back
    // here.
    if (!frame_texture_ || layout.enlarged != layout_.enlarged) {
        presenter_->handle(InputEvent::resized(layout.enlarged.width, layout.enlarged.height));
        frame_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                               SDL_TEXTUREACCESS_STREAMING, layout.enlarged.width,
                                               layout.enlarged.height));
        if (!frame_texture_) {
            return;
        }
        SDL_SetTextureScaleMode(frame_texture_.get(), SDL_ScaleModeLinear);
    }
    layout_ = layout;
    const RgbaFrame& frame = presenter_->render(fb, palette);
    // SDL reads as many rows as the texture has, so a frame of another size must not reach the
    // upload: a smaller one would be read past its end.
    if (frame.width() != layout.enlarged.width || frame.height() != layout.enlarged.height ||
        SDL_UpdateTexture(frame_texture_.get(), nullptr, frame.pixels().data(),
                          frame.width() * static_cast<int>(sizeof(RgbaPixel))) != 0) {
        return;
    }
    // Clearing paints the bars around the picture black; what an earlier frame left in the back
    // buffer cannot be relied on.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_.get());
    const SDL_Rect destination{layout.destination.x, layout.destination.y, layout.destination.width,
                               layout.destination.height};
    SDL_RenderCopy(renderer_.get(), frame_texture_.get(), nullptr, &destination);
    if (capture_as_seen_) {
        capture_as_seen_ = false;
        save_screenshot_as_seen(destination);
    }
    SDL_RenderPresent(renderer_.get());
    pacing_.presented(start, PresentPacing::Clock::now());
}

}  // namespace screen::detail
