#include "watched_values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace screen::detail {

std::string FormatWatchedNumber(Real value, bool integer) {
    std::array<char, 32> text{};
    if (integer) {
        const auto result =
            std::to_chars(text.data(), text.data() + text.size(), static_cast<long long>(value));
        return {text.data(), result.ptr};
    }
#if __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), result.ptr};
#else
    // The browser build's C++ library writes no floating point with
    // to_chars: the fewest significant digits that read back as the same
    // number, by printf, come closest to its shortest form.
    constexpr int MostDigits = 17;
    int length = 0;
    for (int digits = 1; digits <= MostDigits; ++digits) {
        length = std::snprintf(text.data(), text.size(), "%.*g", digits, value);
        if (std::strtod(text.data(), nullptr) == value) {
            break;
        }
    }
    return {text.data(), static_cast<std::size_t>(std::max(length, 0))};
#endif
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
