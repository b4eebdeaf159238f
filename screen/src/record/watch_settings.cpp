/*
 * Reads the two settings from the environment and turns their text into a speed or a limit in
 * bytes. The Parse functions only judge the text, while the FromEnvironment ones add the default
 * and a message that is printed once per run, however often they are called.
 */
#include "watch_settings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "timeline.hpp"

namespace screen::detail {

std::optional<double> ParseSpeed(std::string_view text, bool& valid) {
    valid = true;
    if (text.empty() || text == "0" || text == "unlimited" || text == "max") {
        return std::nullopt;
    }
    double value = 0;
#if __cpp_lib_to_chars >= 201611L
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The number must use up the whole text, so "10x" is refused though it starts well.
    const bool whole = result.ec == std::errc{} && result.ptr == end;
#else
    // The browser build's C++ library reads no floating point with
    // from_chars; strtod does, in the "C" locale the programs keep.
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    // strtod skips leading spaces where from_chars refuses them, so a first space is refused here
    // by hand.
    const bool whole = end == copy.c_str() + copy.size() && copy.front() != ' ';
#endif
    // Both readers accept "inf" and "nan" as numbers, so these are turned away here.
    if (!whole || !std::isfinite(value) || value < 0) {
        valid = false;
        return std::nullopt;
    }
    // Catches zeros the text comparison above misses, such as "0.0"; they are valid and mean
    // unlimited.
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

std::optional<std::size_t> ParseHistoryMiB(std::string_view text) {
    // Beyond this the packed step offsets could overflow.
    constexpr std::size_t LargestMiB = 1024;
    std::size_t mib = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, mib);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    // Capped before the shift: 64 gives 67,108,864 bytes, and 5000 is cut to 1024, giving
    // 1,073,741,824.
    return std::min(mib, LargestMiB) << 20U;
}

std::size_t HistoryLimitFromEnvironment(bool can_look_back) {
    const std::size_t fallback = can_look_back ? Timeline::DefaultHistoryLimit : 0;
    const char* value = std::getenv("RASTERLAB_HISTORY");  // NOLINT(concurrency-mt-unsafe)
    if (value == nullptr) {
        return fallback;
    }
    const auto limit = ParseHistoryMiB(value);
    static bool reported = false;
    if (!limit && !reported) {
        reported = true;
        static_cast<void>(std::fprintf(
            stderr, "rasterlab: RASTERLAB_HISTORY=%s is not a number of MiB; ignored\n", value));
    }
    // A setting of 0 is a limit that was given, so it stays 0 and does not become the fallback.
    return limit.value_or(fallback);
}

}  // namespace screen::detail
