#pragma once

// The tests' own backend: the frames it is shown go into memory, its
// events are scripted, and its clock moves only when the session waits, to
// the deadline it waits for or to the next scripted event. A test is thus
// driven by steps and this clock, never by the wall clock.

#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend.hpp"
#include "rgba_frame.hpp"

namespace testsupport {

using screen::detail::Backend;
using screen::detail::BackendClock;
using screen::detail::FrameView;
using screen::detail::InputEvent;
using screen::detail::RgbaFrame;
using screen::detail::WaitFor;

// Thrown when the session waits with no deadline and nothing scripted: the
// real program would wait for ever.
struct WaitsForEver : std::runtime_error {
    WaitsForEver() : std::runtime_error("the session waits for an event that never comes") {}
};

class TestBackend final : public Backend {
  public:
    struct Wait {
        BackendClock::time_point at;
        BackendClock::time_point until;
        WaitFor why;
        std::size_t frames_shown;  // before the wait began
    };

    // The session owns the backend; the test keeps this pointer to it.
    TestBackend() = default;

    bool open(int width, int height) override;
    void close() override;
    bool poll(InputEvent& event) override;
    void wait(BackendClock::time_point until, WaitFor why) override;
    void show(const FrameView& view) override;
    BackendClock::time_point now() override { return now_; }
    [[nodiscard]] bool shows_text_beside() const override { return text_beside; }

    // An event that comes after this long on the fake clock (0: at once).
    void after(BackendClock::duration delay, const InputEvent& event);
    void push(const InputEvent& event) { after({}, event); }
    // Time passes while the program computes.
    void advance(BackendClock::duration time) { now_ += time; }
    // How long showing a frame takes.
    BackendClock::duration show_takes{};
    // Called when the session waits and nothing scripted is due before the
    // deadline: the test may script more (the user acts) or leave it.
    std::function<void(TestBackend&, const Wait&)> on_idle;

    [[nodiscard]] BackendClock::duration elapsed() const { return now_ - start_; }

    // What the session did.
    int opened = 0;
    int closed = 0;
    int frame_size_asked = 2;  // frames asked for, in screen sizes each way
    // The backend's area, asked for as the frame size when the session
    // wants frames of the whole area (the lecture layout); 0: never.
    int area_width = 0;
    int area_height = 0;
    std::vector<RgbaFrame> frames;       // every frame shown, in order, as uploaded
    int frames_with_unsaid_changes = 0;  // rows changed that the frame did not say
    RgbaFrame screen;                    // the screen itself, as last shown
    bool has_table = false;
    std::vector<Wait> waits;
    // Set before the session watches: the text comes beside the frames.
    bool text_beside = false;
    std::vector<std::string> texts;  // each view model handed over, in order

  private:
    int screen_width_ = 0;
    int screen_height_ = 0;
    bool whole_area_ = false;
    struct Scripted {
        BackendClock::time_point at;
        InputEvent event;
    };

    BackendClock::time_point start_ = BackendClock::time_point{} + std::chrono::hours(1);
    BackendClock::time_point now_ = start_;
    std::deque<Scripted> script_;  // in time order
    RgbaFrame kept_;               // the frame as uploaded so far
};

}  // namespace testsupport
