#include "canvas_backend.hpp"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>

#include "canvas_events.hpp"

namespace screen::detail {

namespace {

// The page's queue says it is empty with this.
constexpr std::uint32_t NoEvent = 0;
// A wait the page can end at once, rather than a long timer.
constexpr int WaitForever = -1;

// NOLINTBEGIN: the page's side, in JavaScript.
EM_JS(int, page_has_canvas, (), { return Module["rasterlabScreen"] ? 1 : 0; });

EM_JS(int, page_open, (int width, int height),
      { return Module["rasterlabScreen"].open(width, height) ? 1 : 0; });

EM_JS(void, page_close, (), { Module["rasterlabScreen"].close(); });

EM_JS(void, page_show,
      (const void* frame, int frame_width, int frame_height, const void* picture, int width,
       int height, int has_table, const char* text, int text_size, const char* practice),
      {
          Module["rasterlabScreen"].show(
              HEAPU8.subarray(frame, frame + frame_width * frame_height * 4), frame_width,
              frame_height, HEAPU8.subarray(picture, picture + width * height * 4), width, height,
              has_table != 0, text ? UTF8ToString(text, text_size) : null,
              practice ? UTF8ToString(practice) : null);
      });

EM_JS(std::uint32_t, page_poll, (), { return Module["rasterlabScreen"].poll() >>> 0; });

// Resolves when the page has an event, or after timeout_ms (never, if
// negative); 0 lets the browser paint and deliver its events, and comes
// back at once. for_key: the program waits for a key, not for its pace.
EM_ASYNC_JS(void, page_wait, (int timeout_ms, int for_key),
            { await Module["rasterlabScreen"].wait(timeout_ms, for_key != 0); });
// NOLINTEND

// How long the page may wait until `until`: -1 for ever, 0 for a look at
// its events.
int WaitMilliseconds(BackendClock::time_point until) {
    if (until == NoDeadline) {
        return WaitForever;
    }
    const auto left = until - BackendClock::now();
    if (left <= BackendClock::duration::zero()) {
        return 0;  // the page paints and takes its events, and the program goes on
    }
    // Whole milliseconds, at least one: the pace keeps its average by
    // letting the calls that came due meanwhile go at once.
    constexpr long long Longest = 60'000;
    return static_cast<int>(std::clamp<long long>(
        std::chrono::ceil<std::chrono::milliseconds>(left).count(), 1, Longest));
}

class CanvasBackend final : public Backend {
  public:
    explicit CanvasBackend(BackendHost host) : host_(host) {}

    bool open(int width, int height) override { return page_open(width, height) != 0; }
    void close() override { page_close(); }

    bool poll(InputEvent& event) override {
        const auto next_word = [] { return page_poll(); };
        for (std::uint32_t word = page_poll(); word != NoEvent; word = page_poll()) {
            if (const auto decoded = DecodeCanvasEvent(word, next_word)) {
                event = *decoded;
                return true;
            }
        }
        return false;
    }

    void wait(BackendClock::time_point until, WaitFor why) override {
        if (host_.break_pending != nullptr && host_.break_pending()) {
            return;
        }
        page_wait(WaitMilliseconds(until), why == WaitFor::Input ? 1 : 0);
    }

    void show(const FrameView& view) override {
        page_show(view.frame.pixels, view.frame.width, view.frame.height, view.screen.pixels,
                  view.screen.width, view.screen.height, view.has_table ? 1 : 0, view.text,
                  static_cast<int>(view.text_size), view.practice);
    }

    BackendClock::time_point now() override { return BackendClock::now(); }

    // The page lays out the info line, the help and the tables in HTML,
    // beside the picture, readable and selectable at any size.
    [[nodiscard]] bool shows_text_beside() const override { return true; }

  private:
    BackendHost host_;
};

}  // namespace

std::unique_ptr<Backend> CreateCanvasBackend(BackendHost host, std::string& why_not) {
    if (page_has_canvas() == 0) {
        why_not = "the page has no canvas for the program";
        return nullptr;
    }
    return std::make_unique<CanvasBackend>(host);
}

}  // namespace screen::detail
