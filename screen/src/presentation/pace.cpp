#include "pace.hpp"

#include <algorithm>
#include <chrono>

namespace screen::detail {
namespace {

// A program that fell behind (a slow frame, a window being dragged) does
// not catch up in a burst: the pace restarts from now.
constexpr Pace::Clock::duration MostBehind = std::chrono::milliseconds(100);

}  // namespace

Pace::Pace(std::optional<double> calls_per_second) {
    set(calls_per_second);
}

void Pace::set(std::optional<double> calls_per_second) {
    if (calls_per_second && *calls_per_second > 0) {
        rate_ = std::clamp(*calls_per_second, Slowest, Fastest);
    } else {
        rate_.reset();
    }
    next_.reset();
}

void Pace::slower() {
    set(rate_ ? std::max(Slowest, *rate_ / 2) : FirstLimited);
}

void Pace::faster() {
    if (!rate_) {
        return;
    }
    if (*rate_ * 2 > Fastest) {
        set(std::nullopt);
    } else {
        set(*rate_ * 2);
    }
}

void Pace::pause() {
    paused_ = true;
    granted_ = 0;
}

void Pace::resume(Clock::time_point now) {
    paused_ = false;
    granted_ = 0;
    next_ = now;
}

void Pace::toggle_pause(Clock::time_point now) {
    if (paused_) {
        resume(now);
    } else {
        pause();
    }
}

std::optional<Pace::Clock::duration> Pace::hold(Clock::time_point now) {
    if (paused_) {
        if (granted_ == 0) {
            return Forever;
        }
        --granted_;
        next_ = now;
        return std::nullopt;
    }
    if (!rate_) {
        return std::nullopt;
    }
    const auto interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / *rate_));
    if (!next_ || now - *next_ > MostBehind) {
        next_ = now;
    }
    if (now < *next_) {
        return *next_ - now;
    }
    // Due times follow each other exactly, so that a fast pace is kept on
    // average even though a wait is rarely shorter than a millisecond.
    *next_ += interval;
    return std::nullopt;
}

}  // namespace screen::detail
