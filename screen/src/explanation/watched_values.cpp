#include "watched_values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace screen::detail {

#if defined(__EMSCRIPTEN__)
namespace {

// JavaScript's shortest digits of a finite double, as toExponential()
// writes them: "2.25e+1". Far faster in the browser than any search by
// printf and strtod (some 0.3 against 10 to 30 microseconds a value).
// NOLINTNEXTLINE: the page's side, in JavaScript
EM_JS(int, ShortestExponential, (double value, char* text, int capacity),
      { return stringToUTF8(value.toExponential(), text, capacity); });

}  // namespace
#endif

std::string FormatWatchedNumber(Real value, bool integer) {
    std::array<char, 32> text{};
    if (integer) {
        const auto result =
            std::to_chars(text.data(), text.data() + text.size(), static_cast<long long>(value));
        return {text.data(), result.ptr};
    }
#if !defined(__EMSCRIPTEN__)
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), result.ptr};
#else
    if (!std::isfinite(value)) {
        return std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                 : (value < 0 ? "-inf" : "inf");
    }
    const int length =
        ShortestExponential(std::fabs(value), text.data(), static_cast<int>(text.size()));
    const std::string_view digits(text.data(), static_cast<std::size_t>(std::max(length, 0)));
    return ShortestFromScientific(value, std::string(std::signbit(value) ? "-" : "") += digits);
#endif
}

std::string ShortestFromScientific(Real value, std::string_view scientific) {
    const bool negative = !scientific.empty() && scientific.front() == '-';
    if (negative) {
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find_first_of("eE");
    std::string digits;
    for (const char c : scientific.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view power = scientific.substr(e + 1);
        const bool below = !power.empty() && power.front() == '-';
        if (!power.empty() && (power.front() == '-' || power.front() == '+')) {
            power.remove_prefix(1);
        }
        std::from_chars(power.data(), power.data() + power.size(), exponent);
        exponent = below ? -exponent : exponent;
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const std::string sign = negative ? "-" : "";
    if (digits.empty() || digits == "0") {
        return sign + "0";
    }
    const int count = static_cast<int>(digits.size());
    const int magnitude = std::abs(exponent);
    std::string scientific_form = digits.substr(0, 1);
    if (count > 1) {
        scientific_form += "." + digits.substr(1);
    }
    scientific_form += exponent < 0 ? "e-" : "e+";
    scientific_form += (magnitude < 10 ? "0" : "") + std::to_string(magnitude);

    std::string fixed;
    if (exponent >= count - 1) {
        fixed = digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
        const auto point = static_cast<std::size_t>(exponent + 1);
        fixed = digits.substr(0, point) + "." + digits.substr(point);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (fixed.size() > scientific_form.size()) {
        return sign + scientific_form;
    }
    // Fixed notation writes a double's own integer, not its shortest digits
    // padded with zeros: the two differ only where doubles are further apart
    // than 1, from 2^53 on.
    constexpr int EveryIntegerExactBelow = 15;  // 10^15 < 2^53
    if (exponent >= count && exponent >= EveryIntegerExactBelow) {
        std::array<char, 32> exact{};
        const int length = std::snprintf(exact.data(), exact.size(), "%.0f", std::fabs(value));
        fixed.assign(exact.data(), static_cast<std::size_t>(std::max(length, 0)));
    }
    return sign + fixed;
}

std::string TraceValuesSuffix(const WatchRegistry& registry, const StepOwner& owner,
                              std::span<const Real> sample) {
    if (!owner.owned()) {
        return {};
    }
    const auto& routine = registry.routines()[static_cast<std::size_t>(owner.routine)];
    std::string suffix = " ";
    suffix += routine.name;
    suffix += '#';
    suffix += std::to_string(owner.call);
    for (const auto* list : {&routine.inputs, &routine.working}) {
        for (const std::size_t index : *list) {
            const auto& value = registry.values()[index];
            suffix += ' ';
            suffix += value.name();
            suffix += '=';
            suffix += FormatWatchedNumber(sample[index], value.is_integer());
        }
    }
    return suffix;
}

}  // namespace screen::detail
