#pragma once

// When the session shows the screen again while the program draws: at most
// about 60 times a second, and never so often that presenting takes more
// than a fifth of the time (a slow software renderer on a big window, say).

#include <algorithm>
#include <chrono>

namespace screen::detail {

class PresentPacing {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration FrameInterval = std::chrono::microseconds(16'667);

    [[nodiscard]] bool due(Clock::time_point now) const { return now >= next_; }
    [[nodiscard]] Clock::time_point next() const { return next_; }

    // A present ran from start to end.
    void presented(Clock::time_point start, Clock::time_point end) {
        next_ = start + std::max(FrameInterval, (end - start) * 5);
    }

  private:
    Clock::time_point next_{};
};

}  // namespace screen::detail
