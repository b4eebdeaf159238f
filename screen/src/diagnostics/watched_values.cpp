/*
 * Writes the values a step shows as text to follow a trace line. TraceValuesSuffix finds the
 * step's routine through its owner and formats each input and working value with
 * FormatWatchedNumber.
 */
#include "watched_values.hpp"

#include <array>
#include <charconv>

namespace screen::detail {

std::string FormatWatchedNumber(Real value, bool integer) {
    std::array<char, 32> text{};
    // Without a precision, to_chars gives the shortest text that reads back as the same value.
    const auto result = integer ? std::to_chars(text.data(), text.data() + text.size(),
                                                static_cast<long long>(value))
                                : std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), result.ptr};
}

std::string TraceValuesSuffix(const WatchRegistry& registry, const StepOwner& owner,
                              std::span<const Real> sample) {
    if (!owner.owned()) {
        return {};
    }
    const auto& routine = registry.routines()[static_cast<std::size_t>(owner.routine)];
    // The result looks like " Line#3 X=5 Y=2.5", its leading space included.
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
            // index counts in registry.values(), so sample must follow that order, not the
            // routine's own lists.
            suffix += FormatWatchedNumber(sample[index], value.is_integer());
        }
    }
    return suffix;
}

}  // namespace screen::detail
