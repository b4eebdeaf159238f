#pragma once

// How the run is watched: RASTERLAB_SPEED=N drawing calls a second, for
// watching and recording; RASTERLAB_HISTORY=N MiB of drawing history.

#include <cstddef>
#include <optional>
#include <string_view>

namespace screen::detail {

// A recording with no RASTERLAB_SPEED plays at this pace: circles'
// parametric circle, 25,121 calls, then takes about ten seconds.
inline constexpr double DefaultRecordingSpeed = 2500;

// A positive number of calls a second (a fraction too). Unset, empty, 0,
// "unlimited" or "max": nullopt, as fast as the program runs; anything else
// is reported once on standard error and means unlimited.
std::optional<double> ParseSpeed(std::string_view text, bool& valid);
std::optional<double> SpeedFromEnvironment();

// The drawing history's limit in bytes: RASTERLAB_HISTORY MiB (0: none), or
// by default 32 MiB where the run can be looked back on (a window) and none
// where it cannot (headless). A value that is not a whole number is
// reported once and the default kept.
std::optional<std::size_t> ParseHistoryMiB(std::string_view text);
std::size_t HistoryLimitFromEnvironment(bool can_look_back);

}  // namespace screen::detail
