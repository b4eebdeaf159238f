#include "present_pacing.hpp"

#include <algorithm>
#include <ctime>

namespace screen::detail {

std::chrono::steady_clock::duration ProcessCpuTime() {
    const std::clock_t used = std::clock();
    if (used == static_cast<std::clock_t>(-1)) {
        return {};
    }
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(static_cast<double>(used) / CLOCKS_PER_SEC));
}

void PresentPacing::set_refresh_rate(int hz) {
    const int rate = hz >= SlowestRefresh && hz <= FastestRefresh ? hz : DefaultRefreshRate;
    refresh_interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
}

PresentPacing::Clock::duration PresentPacing::interval(bool drawing) const {
    return drawing ? std::max(DrawingInterval, refresh_interval_) : refresh_interval_;
}

PresentPacing::Clock::time_point PresentPacing::next(bool drawing) const {
    return std::max(beat_ + interval(drawing), last_ + cpu_per_frame_ * ProcessorShare);
}

void PresentPacing::presented(Clock::time_point start, bool drawing, Clock::duration cpu) {
    constexpr int Weight = 4;  // the last frame counts a quarter
    // A frame on the beat, or less than a beat behind it, keeps to it; one
    // shown early (the program waits: now) or long after starts it afresh.
    const Clock::time_point due = beat_ + interval(drawing);
    beat_ = start >= due && start - due < interval(drawing) ? due : start;
    last_ = start;
    cpu_per_frame_ += (std::max(cpu, Clock::duration::zero()) - cpu_per_frame_) / Weight;
}

}  // namespace screen::detail
