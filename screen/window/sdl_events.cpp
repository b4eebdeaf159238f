// The window's events in the one input vocabulary, and its waits for them.

#include <algorithm>
#include <chrono>

#include "sdl_backend.hpp"
#include "sdl_key_mapping.hpp"

namespace screen::detail {

// Hands out one event per call, oldest first. SDL is asked only while the own queue is empty,
// since one SDL event may become several input events or none; the loop runs until something is
// queued or SDL has nothing left.
bool SdlBackend::poll(InputEvent& event) {
    // The first call after opening settles the layout before any SDL event is translated, because
    // pointer positions are worked out from it.
    if (size_unknown_) {
        size_unknown_ = false;
        follow_the_window_size();
        events_.push_back(InputEvent::exposed());
    }
    SDL_Event sdl_event;
    while (events_.empty() && window_ && SDL_PollEvent(&sdl_event) != 0) {
        handle(sdl_event);
    }
    if (events_.empty()) {
        return false;
    }
    event = events_.front();
    events_.pop_front();
    return true;
}

// SDL's event wait does not return on a signal, so on X11 the window waits
// on its X connection itself, which a terminal's Ctrl+C (SIGINT) cuts
// short; SDL is told to leave signals alone.
void SdlBackend::wait(BackendClock::time_point until, WaitFor /*why*/) {
    // Events already queued here or already read by SDL would not make the connection readable
    // again, so waiting on it now could sleep past them. SDL_PollEvent with a null pointer only
    // looks and leaves the event in the queue.
    if (!events_.empty() || SDL_PollEvent(nullptr) != 0) {
        return;
    }
    // Caps one wait and keeps the cast to int in range: 0.3 ms left becomes 1, 90 seconds becomes
    // 60,000. A wait can thus end before its deadline with no event, and the caller has to look
    // again.
    constexpr long long Longest = 60'000;
    long long ms = -1;
    if (until != NoDeadline) {
        const auto left = until - BackendClock::now();
        if (left <= BackendClock::duration::zero()) {
            return;
        }
        // Whole milliseconds, at least one: the pace keeps its average by
        // letting the calls that came due meanwhile go at once.
        ms = std::clamp<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 1,
                                   Longest);
    }
    if (x11_fd_ >= 0 && host_.wait_readable != nullptr) {
        static_cast<void>(host_.wait_readable(x11_fd_, static_cast<int>(ms)));
        return;
    }
    // Not on X11: SDL's own wait, woken now and then to notice a SIGINT.
    constexpr long long SignalCheckMs = 100;
    // No deadline sleeps 100 ms, 30 ms left sleeps 30, 5000 left sleeps 100. The event that ends
    // the sleep stays queued for poll.
    SDL_WaitEventTimeout(nullptr,
                         static_cast<int>(ms < 0 ? SignalCheckMs : std::min(ms, SignalCheckMs)));
}

// Takes a window position through drawable pixels into the enlarged frame. With a window 1000
// wide, 2000 drawable pixels and a picture 1600 wide starting at 200, x = 500 becomes 1000, then
// 800 inside the picture, then 640 in a frame 1280 wide. The result is empty over the bars around
// the picture and while there is no layout.
std::optional<std::pair<int, int>> SdlBackend::frame_point(int window_x, int window_y) const {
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
    // dx is below the destination's width, so the result is below the frame's: 1599 of 1600 gives
    // 1279 of 1280.
    return std::pair{static_cast<int>(dx * layout_.enlarged.width / dest.width),
                     static_cast<int>(dy * layout_.enlarged.height / dest.height)};
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            events_.push_back(InputEvent::of(EditKey::Break));
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                events_.push_back(InputEvent::of(EditKey::Break));
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                events_.push_back(InputEvent::left());
            } else {
                follow_the_window_size();  // exposed, resized, restored, ...
                events_.push_back(InputEvent::exposed());
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            events_.push_back(InputEvent::exposed());
            break;
        case SDL_RENDER_DEVICE_RESET:
            // A device reset loses the textures themselves, so the old one is dropped; after a
            // targets reset a redraw is enough.
            frame_texture_.reset();
            events_.push_back(InputEvent::exposed());
            break;
        case SDL_MOUSEMOTION: {
            const auto point = frame_point(event.motion.x, event.motion.y);
            events_.push_back(point ? InputEvent::pointer_at(point->first, point->second)
                                    : InputEvent::left());
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const auto point = frame_point(event.button.x, event.button.y);
                point && event.button.button == SDL_BUTTON_LEFT) {
                events_.push_back(event.type == SDL_MOUSEBUTTONDOWN
                                      ? InputEvent::pressed_at(point->first, point->second)
                                      : InputEvent::released_at(point->first, point->second));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            // The wheel event's x and y are scroll amounts, not a place, so the pointer's position
            // is asked for separately.
            SDL_GetMouseState(&x, &y);
            const auto point = frame_point(x, y);
            // A flipped wheel reports its steps with the sign reversed, which is undone here. A
            // purely sideways scroll has y = 0 and is dropped below.
            const int steps =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (point && steps != 0) {
                events_.push_back(InputEvent::wheel_at(point->first, point->second, steps));
            }
            break;
        }
        case SDL_TEXTINPUT:
            events_.push_back(InputEvent::typed_text(event.text.text));
            break;
        case SDL_KEYDOWN:
            if (const auto action = MapKeyDown(event.key.keysym, event.key.repeat != 0)) {
                switch (action->kind) {
                    case KeyAction::Kind::Edit:
                        events_.push_back(InputEvent::of(action->key));
                        break;
                    case KeyAction::Kind::Control:
                        events_.push_back(InputEvent::of(action->control));
                        break;
                    case KeyAction::Kind::Command:
                        // The command carries the picture's size as laid out on the window, not
                        // the size of the enlarged frame.
                        events_.push_back(InputEvent::of(action->command, layout_.destination.width,
                                                         layout_.destination.height));
                        break;
                    case KeyAction::Kind::Fullscreen:
                        toggle_fullscreen();
                        break;
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace screen::detail
