#pragma once

// RASTERLAB_SPEED=N: drawing calls a second, for watching and recording.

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

}  // namespace screen::detail
