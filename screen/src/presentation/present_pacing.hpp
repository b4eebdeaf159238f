#pragma once

// When the session may show the screen again. A frame is shown only when
// something changed, and the next no sooner than:
//
//   - the display's next refresh (60 a second when the backend does not
//     say), for what the user does: the pointer, the magnifier, the keys;
//   - a thirtieth of a second after the one before while the program draws:
//     as smooth as the eye needs, and no step waits much longer than that
//     to be seen; frames keep to that beat, so that one shown a little late
//     does not put off the ones after it;
//   - twice the processor time the last frames took, counted over all of
//     the process's threads (a software renderer works on many), so that
//     showing frames never takes more than half a processor.

#include <chrono>

namespace screen::detail {

// The processor time the process has used so far, all its threads.
std::chrono::steady_clock::duration ProcessCpuTime();

class PresentPacing {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration DrawingInterval = std::chrono::microseconds(33'334);
    static constexpr int DefaultRefreshRate = 60;
    // Refresh rates outside these are taken as unknown.
    static constexpr int SlowestRefresh = 20;
    static constexpr int FastestRefresh = 500;
    static constexpr int ProcessorShare = 2;  // a frame's CPU time, times this, between frames

    // The display's refresh rate, as the backend tells it (0: unknown).
    void set_refresh_rate(int hz);

    // When the next frame may be shown: while the program draws, or not.
    [[nodiscard]] Clock::time_point next(bool drawing) const;
    [[nodiscard]] bool due(Clock::time_point now, bool drawing) const {
        return now >= next(drawing);
    }

    // A frame was shown, while the program draws or not, starting at start
    // and taking this much CPU time of all the process's threads.
    void presented(Clock::time_point start, bool drawing, Clock::duration cpu);

  private:
    [[nodiscard]] Clock::duration interval(bool drawing) const;

    Clock::time_point last_{};  // when the last frame began
    Clock::time_point beat_{};  // when it was due, on the beat
    Clock::duration refresh_interval_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / DefaultRefreshRate;
    // A running average: one slow frame (the first, with its shaders)
    // does not hold the next ones back.
    Clock::duration cpu_per_frame_{};
};

}  // namespace screen::detail
