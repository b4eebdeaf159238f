#include "canvas_display.hpp"

#include <emscripten.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "canvas_events.hpp"

namespace screen::detail {

namespace {

// Keys typed while the program draws wait for the next line input; beyond
// this many they are dropped, as a full keyboard buffer drops them.
constexpr std::size_t KeyBufferSize = 64;
constexpr auto FrameInterval = std::chrono::microseconds(16'667);
// The page's queue says it is empty with this.
constexpr std::uint32_t NoEvent = 0;

// NOLINTBEGIN: the page's side, in JavaScript.
EM_JS(int, page_has_canvas, (), { return Module["rasterlabScreen"] ? 1 : 0; });

EM_JS(int, page_open, (int width, int height),
      { return Module["rasterlabScreen"].open(width, height) ? 1 : 0; });

EM_JS(void, page_close, (), { Module["rasterlabScreen"].close(); });

EM_JS(void, page_show, (const void* rgba, int width, int height), {
    Module["rasterlabScreen"].show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(std::uint32_t, page_poll, (), { return Module["rasterlabScreen"].poll() >>> 0; });

// Resolves when the page has an event, or after timeout_ms (never, if
// negative); 0 lets the browser paint and deliver its events, and comes
// back at once.
EM_ASYNC_JS(void, page_wait, (int timeout_ms),
            { await Module["rasterlabScreen"].wait(timeout_ms); });
// NOLINTEND

}  // namespace

bool PageHasCanvas() {
    return page_has_canvas() != 0;
}

bool CanvasDisplay::open(int width, int height) {
    open_ = page_open(width, height) != 0;
    return open_;
}

void CanvasDisplay::close() {
    if (open_) {
        page_close();
        open_ = false;
    }
    keys_.clear();
}

void CanvasDisplay::present(const Framebuffer& fb, const Palette& palette) {
    if (!open_) {
        return;
    }
    std::array<std::uint32_t, ColourCount> rgba{};
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        const std::array<std::uint8_t, 4> bytes{palette[i].r, palette[i].g, palette[i].b, 0xFF};
        std::memcpy(&rgba[i], bytes.data(), sizeof rgba[i]);
    }
    const auto pixels = fb.pixels();
    rgba_.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgba_[i] = rgba[pixels[i] % ColourCount];
    }
    page_show(rgba_.data(), fb.width(), fb.height());
    next_present_ = Clock::now() + FrameInterval;
}

void CanvasDisplay::frame_changed(const Framebuffer& fb, const Palette& palette) {
    // Called for every few pixels: most calls end at the counter.
    constexpr unsigned CallsBetweenClockChecks = 32;
    if (++drawing_calls_ % CallsBetweenClockChecks != 0 || Clock::now() < next_present_) {
        return;
    }
    present(fb, palette);
    // A long drawing must not freeze the page: let it paint and take keys
    // (Ctrl+C among them), then draw on at once.
    page_wait(0);
    take_events();
}

KeyEvent CanvasDisplay::show_and_wait_for_key(const Framebuffer& fb, const Palette& palette) {
    if (!open_) {
        return {KeyEvent::Kind::EndOfInput, 0};
    }
    present(fb, palette);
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
        page_wait(-1);
    }
}

void CanvasDisplay::take_events() {
    for (std::uint32_t event = page_poll(); event != NoEvent; event = page_poll()) {
        if (const auto key = DecodeCanvasEvent(event)) {
            buffer_key(*key);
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
std::unique_ptr<Display> CreateWindowDisplay(std::string_view /*program_name*/,
                                             BreakAction on_break, std::string& why_not) {
    if (page_has_canvas() == 0) {
        why_not = "the page has no canvas for the program";
        return nullptr;
    }
    return std::make_unique<CanvasDisplay>(on_break);
}

}  // namespace screen::detail
