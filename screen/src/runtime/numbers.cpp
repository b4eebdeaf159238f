#include "screen/numbers.hpp"

#include <array>
#include <charconv>

#include "runtime.hpp"

namespace screen {

std::int32_t Round(Real value) {
    // What rounds into the 32-bit range; written so that NaN fails too.
    if (!(value > -2147483648.5 && value < 2147483647.5)) {
        detail::RunTimeError(detail::InvalidFloatingPoint);
    }
    // Halves away from zero, in a few instructions where the C library's
    // round is a call: the whole part, and the fraction left, which the
    // subtraction gives exactly.
    const auto whole = static_cast<std::int64_t>(value);
    const Real fraction = value - static_cast<Real>(whole);
    if (fraction >= 0.5) {
        return static_cast<std::int32_t>(whole + 1);
    }
    if (fraction <= -0.5) {
        return static_cast<std::int32_t>(whole - 1);
    }
    return static_cast<std::int32_t>(whole);
}

std::string DecimalText(std::int32_t value) {
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return {digits.data(), result.ptr};
}

}  // namespace screen
