#include "canvas_display.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "canvas_events.hpp"

namespace screen::detail {

namespace {

// Keys typed while the program draws wait for the next line input; beyond
// this many they are dropped, as a full keyboard buffer drops them.
constexpr std::size_t KeyBufferSize = 64;
constexpr auto FrameInterval = std::chrono::microseconds(16'667);
// The page's queue says it is empty with this.
constexpr std::uint32_t NoEvent = 0;
// A wait the page can end at once, rather than a long timer.
constexpr int WaitForever = -1;

// NOLINTBEGIN: the page's side, in JavaScript.
EM_JS(int, page_has_canvas, (), { return Module["rasterlabScreen"] ? 1 : 0; });

EM_JS(int, page_open, (int width, int height),
      { return Module["rasterlabScreen"].open(width, height) ? 1 : 0; });

EM_JS(void, page_close, (), { Module["rasterlabScreen"].close(); });

EM_JS(void, page_has_watched_routines, (), { Module["rasterlabScreen"].watchedRoutines(); });

EM_JS(void, page_show,
      (const void* frame, int frame_width, int frame_height, const void* picture, int width,
       int height),
      {
          Module["rasterlabScreen"].show(
              HEAPU8.subarray(frame, frame + frame_width * frame_height * 4), frame_width,
              frame_height, HEAPU8.subarray(picture, picture + width * height * 4), width, height);
      });

EM_JS(std::uint32_t, page_poll, (), { return Module["rasterlabScreen"].poll() >>> 0; });

// Resolves when the page has an event, or after timeout_ms (never, if
// negative); 0 lets the browser paint and deliver its events, and comes
// back at once. for_key: the program waits for a key, not for its pace.
EM_ASYNC_JS(void, page_wait, (int timeout_ms, int for_key),
            { await Module["rasterlabScreen"].wait(timeout_ms, for_key != 0); });
// NOLINTEND

int WaitMilliseconds(std::chrono::steady_clock::duration longest) {
    if (longest == Pace::Forever) {
        return WaitForever;
    }
    // Whole milliseconds, at least one: the pace keeps its average by
    // letting the calls that came due meanwhile go at once.
    constexpr long long Longest = 60'000;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(longest).count();
    return static_cast<int>(std::clamp<long long>(ms, 1, Longest));
}

}  // namespace

CanvasDisplay::CanvasDisplay(std::string program, std::optional<double> speed, BreakAction on_break)
    : program_(std::move(program)),
      speed_(speed),
      on_break_(on_break),
      presenter_(std::make_unique<Presenter>(no_history_, no_font_, PresenterSettings{})) {}

void CanvasDisplay::watch(const Timeline& timeline, Recording& recording, const BitmapFont& font) {
    presenter_ = std::make_unique<Presenter>(timeline, font,
                                             PresenterSettingsFor(program_, recording, speed_));
    presenter_->add_overlay(watch_overlay_.get());  // from an earlier graphics mode, if any
    redraw_ = true;
}

void CanvasDisplay::watch_routines(const WatchRegistry& registry, const WatchLog& log) {
    if (!watch_overlay_) {
        watch_overlay_ = std::make_unique<WatchOverlay>(registry, log);
        presenter_->add_overlay(watch_overlay_.get());
        redraw_ = true;
        page_has_watched_routines();  // the page offers the table's controls
    }
}

bool CanvasDisplay::open(int width, int height) {
    open_ = page_open(width, height) != 0;
    redraw_ = true;
    return open_;
}

void CanvasDisplay::close() {
    if (open_) {
        page_close();
        open_ = false;
    }
    keys_.clear();
}

void CanvasDisplay::frame_changed(const Framebuffer& fb, const Palette& palette) {
    presenter_->picture_changed();
    // Called for every few pixels: most calls end at the counter.
    constexpr unsigned CallsBetweenClockChecks = 32;
    if (++drawing_calls_ % CallsBetweenClockChecks != 0 || !frame_time(Clock::now())) {
        return;
    }
    // A long drawing must not freeze the page: let it paint and take keys
    // (Ctrl+C among them), then draw on at once.
    page_wait(0, 0);
    take_events();
    render(fb, palette);
}

KeyEvent CanvasDisplay::show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) {
    if (!open_) {
        return {KeyEvent::Kind::EndOfInput, 0};
    }
    presenter_->program_waits();
    render(fb, palette);
    for (;;) {
        take_events();
        if (!keys_.empty()) {
            const KeyEvent key = keys_.front();
            keys_.pop_front();
            return key;
        }
        if (on_break_.pending != nullptr && on_break_.pending()) {
            return {KeyEvent::Kind::Break, 0};
        }
        if (frame_wanted()) {
            render(fb, palette);
            continue;
        }
        page_wait(WaitForever, 1);
    }
}

void CanvasDisplay::step_drawn(const Framebuffer& fb, const Palette& palette) {
    if (!presenter_->paces_every_step()) {
        frame_changed(fb, palette);
        return;
    }
    presenter_->picture_changed();
    for (;;) {
        take_events();
        // Ctrl-Break: the program goes on to its next console call, which ends it.
        if (!open_ || (on_break_.pending != nullptr && on_break_.pending())) {
            return;
        }
        const auto now = Clock::now();
        const auto wait = presenter_->hold(now);
        if (!wait) {
            break;
        }
        if (frame_wanted() && frame_time(now)) {
            render(fb, palette);
            continue;
        }
        page_wait(WaitMilliseconds(frame_wanted() ? std::min(*wait, next_frame_ - now) : *wait), 0);
    }
    if (frame_wanted() && frame_time(Clock::now())) {
        render(fb, palette);
    }
}

void CanvasDisplay::render(const Framebuffer& fb, const Palette& palette) {
    if (!open_) {
        return;
    }
    redraw_ = false;
    const RgbaFrame& frame = presenter_->render(fb, palette);
    std::array<RgbaPixel, ColourCount> colours{};
    std::transform(palette.begin(), palette.end(), colours.begin(),
                   [](Rgb colour) { return PackRgba(colour); });
    const auto pixels = fb.pixels();
    picture_.resize(pixels.size());
    std::transform(pixels.begin(), pixels.end(), picture_.begin(),
                   [&](Colour colour) { return colours[colour % ColourCount]; });
    page_show(frame.pixels().data(), frame.width(), frame.height(), picture_.data(), fb.width(),
              fb.height());
    next_frame_ = Clock::now() + FrameInterval;
}

void CanvasDisplay::take_events() {
    const auto next_word = [] { return page_poll(); };
    for (std::uint32_t word = page_poll(); word != NoEvent; word = page_poll()) {
        const auto event = DecodeCanvasEvent(word, next_word);
        if (!event) {
            continue;
        }
        if (const auto* key = std::get_if<KeyEvent>(&*event)) {
            buffer_key(*key);
        } else if (presenter_->handle(std::get<InputEvent>(*event))) {
            redraw_ = true;
        }
    }
}

void CanvasDisplay::buffer_key(KeyEvent key) {
    if (key.kind == KeyEvent::Kind::Break) {
        if (on_break_.request != nullptr) {
            on_break_.request();
        }
        keys_.push_back(key);  // always room for Ctrl-Break
        return;
    }
    if (keys_.size() < KeyBufferSize) {
        keys_.push_back(key);
    }
}

// The seam's factory for a shown screen: in the browser, the page's canvas;
// none when the program runs without one (under Node.js, say).
std::unique_ptr<Display> CreateWindowDisplay(std::string_view program_name, BreakAction on_break,
                                             const WindowSettings& settings, std::string& why_not) {
    if (page_has_canvas() == 0) {
        why_not = "the page has no canvas for the program";
        return nullptr;
    }
    const auto speed = settings.speed > 0 ? std::optional<double>(settings.speed) : std::nullopt;
    return std::make_unique<CanvasDisplay>(std::string(program_name), speed, on_break);
}

}  // namespace screen::detail
