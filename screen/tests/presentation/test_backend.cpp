/*
 * Runs a session without a window. Scripted events are kept in order of due time; poll() hands out
 * those already due, and wait() moves the clock on to the next one or to the deadline. show()
 * treats each frame as an upload into kept_, then compares the two to catch changed rows that were
 * not declared. Waits, frames and texts are recorded in public fields for the test to check
 * afterwards.
 */
#include "test_backend.hpp"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace testsupport {

bool TestBackend::open(int width, int height) {
    ++opened;
    screen_width_ = width;
    screen_height_ = height;
    whole_area_ = false;
    // The session learns its frame size from this event: with the default factor of 2, a 320 by
    // 200 screen asks for frames of 640 by 400.
    push(InputEvent::resized(width * frame_size_asked, height * frame_size_asked));
    return true;
}

void TestBackend::close() {
    ++closed;
    script_.clear();
}

void TestBackend::after(BackendClock::duration delay, const InputEvent& event) {
    const Scripted scripted{now_ + delay, event};
    // upper_bound puts a new event behind those due at the same moment, so events pushed together
    // come out in the order they were pushed.
    const auto later = std::upper_bound(
        script_.begin(), script_.end(), scripted.at,
        [](BackendClock::time_point at, const Scripted& other) { return at < other.at; });
    script_.insert(later, scripted);
}

bool TestBackend::poll(InputEvent& event) {
    if (script_.empty() || script_.front().at > now_) {
        return false;
    }
    event = script_.front().event;
    script_.pop_front();
    return true;
}

void TestBackend::wait(BackendClock::time_point until, WaitFor why) {
    // Recorded even when the deadline has already passed and the wait returns at once.
    const Wait wait{now_, until, why, frames.size()};
    waits.push_back(wait);
    if (until <= now_) {
        return;
    }
    // The callback may script an event, so the script is looked at again below. With a deadline
    // 100 ms away and an event added at 30 ms, the clock moves only 30 ms.
    if (on_idle && (script_.empty() || script_.front().at > until)) {
        on_idle(*this, wait);
    }
    if (!script_.empty() && script_.front().at <= until) {
        // An event may be overdue already; max keeps the clock from running backwards.
        now_ = std::max(now_, script_.front().at);
        return;
    }
    if (until == screen::detail::NoDeadline) {
        throw WaitsForEver();
    }
    now_ = until;
}

void TestBackend::show(const FrameView& view) {
    if (view.whole_area != whole_area_ && area_width > 0 && area_height > 0) {
        // As the window does: a frame of the other shape is asked for.
        whole_area_ = view.whole_area;
        // This only queues the request: the present frame is still handled at the size it came in.
        push(whole_area_ ? InputEvent::resized(area_width, area_height)
                         : InputEvent::resized(screen_width_ * frame_size_asked,
                                               screen_height_ * frame_size_asked));
    }
    // As a window uploads a frame: whole when it has none of that size,
    // else only the rows said to have changed. Rows it then holds that
    // differ from the frame were changed without being said.
    if (kept_.width() != view.frame.width || kept_.height() != view.frame.height) {
        kept_.resize(view.frame.width, view.frame.height);
        std::copy_n(view.frame.pixels, kept_.pixels().size(), kept_.pixels().begin());
    } else {
        const screen::detail::RowBand span{view.first_changed_row, view.changed_rows};
        const bool listed = view.changed_band_count > 0;
        const auto* bands = listed ? view.changed_bands : &span;
        const auto count = static_cast<std::size_t>(listed ? view.changed_band_count : 1);
        for (const auto& band : std::span(bands, count)) {
            const auto width = static_cast<std::size_t>(kept_.width());
            // Rows become pixel offsets: at width 640, a band of 2 rows from row 3 copies 1280
            // pixels starting at index 1920.
            const auto first = static_cast<std::size_t>(band.first) * width;
            std::copy_n(view.frame.pixels + first, static_cast<std::size_t>(band.count) * width,
                        kept_.pixels().begin() + static_cast<std::ptrdiff_t>(first));
        }
    }
    const auto kept = std::as_const(kept_).pixels();
    // Undeclared rows stay stale in kept_, so the same omission counts again on each later frame
    // until those rows are uploaded or match once more.
    if (!std::equal(kept.begin(), kept.end(), view.frame.pixels)) {
        ++frames_with_unsaid_changes;
    }
    const RgbaFrame& frame = kept_;
    screen.resize(view.screen.width, view.screen.height);
    std::copy_n(view.screen.pixels, screen.pixels().size(), screen.pixels().begin());
    has_table = view.has_table;
    if (view.text != nullptr) {
        texts.emplace_back(view.text, view.text_size);
    }
    if (view.readback != nullptr) {
        // As a window reads back what it shows: the frame's pixels, RGB.
        auto& back = *view.readback;
        back.width = frame.width();
        back.height = frame.height();
        const auto pixels = frame.pixels();
        // Three values go out per pixel, so 640 by 400 needs a capacity of 768000. With less, done
        // is false and no pixel is written, but the size is still reported.
        back.done = pixels.size() * 3 <= back.capacity;
        for (std::size_t i = 0; back.done && i < pixels.size(); ++i) {
            const auto rgb = screen::detail::UnpackRgb(pixels[i]);
            back.rgb[3 * i] = rgb.r;
            back.rgb[3 * i + 1] = rgb.g;
            back.rgb[3 * i + 2] = rgb.b;
        }
    }
    frames.push_back(frame);
    now_ += show_takes;
}

}  // namespace testsupport
