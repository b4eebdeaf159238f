/*
 * Turns the environment's text into a pace in calls a second, with nullopt standing for unlimited
 * both for an accepted setting such as "max" and for a text that failed to parse; the valid flag
 * tells the two apart.
 */
#include "speed_setting.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace screen::detail {

std::optional<double> ParseSpeed(std::string_view text, bool& valid) {
    valid = true;
    if (text.empty() || text == "0" || text == "unlimited" || text == "max") {
        return std::nullopt;
    }
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Rejects a number with text after it, such as "25x", and the "inf" and "nan" that from_chars
    // accepts.
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(value) || value < 0) {
        valid = false;
        return std::nullopt;
    }
    // "0.0" gets past the text comparison above and becomes unlimited here.
    if (value == 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> SpeedFromEnvironment() {
    const char* value = std::getenv("RASTERLAB_SPEED");  // NOLINT(concurrency-mt-unsafe)
    if (value == nullptr) {
        return std::nullopt;
    }
    bool valid = true;
    const auto speed = ParseSpeed(value, valid);
    static bool reported = false;
    if (!valid && !reported) {
        reported = true;
        static_cast<void>(std::fprintf(
            stderr, "rasterlab: RASTERLAB_SPEED=%s is not a number of calls a second; unlimited\n",
            value));
    }
    return speed;
}

}  // namespace screen::detail
