#pragma once

// The pace of the program's drawing calls: unlimited (as fast as it runs),
// or so many calls a second, halved and doubled by keys, and paused. While
// paused, single steps are let through one at a time.

#include <chrono>
#include <optional>

#include "settings.hpp"

namespace screen::detail {

class Pace {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration Forever = Clock::duration::max();
    // Halving and doubling stay within these; doubling past the fastest is
    // unlimited, halving unlimited starts from FirstLimited.
    static constexpr double Slowest = SlowestSpeed;
    static constexpr double Fastest = FastestSpeed;
    static constexpr double FirstLimited = 1024;

    explicit Pace(std::optional<double> calls_per_second = std::nullopt);

    [[nodiscard]] bool unlimited() const { return !rate_; }
    [[nodiscard]] double calls_per_second() const { return rate_.value_or(0); }
    [[nodiscard]] bool paused() const { return paused_; }

    void slower();
    void faster();
    void set(std::optional<double> calls_per_second);
    void pause();
    void resume(Clock::time_point now);
    void toggle_pause(Clock::time_point now);
    // While paused: the program may make one more call.
    void grant_step() { ++granted_; }

    // After a step: nullopt, the program goes on now; else how long it
    // must wait before asking again.
    [[nodiscard]] std::optional<Clock::duration> hold(Clock::time_point now);

  private:
    std::optional<double> rate_;
    bool paused_ = false;
    unsigned granted_ = 0;
    std::optional<Clock::time_point> next_;
};

}  // namespace screen::detail
