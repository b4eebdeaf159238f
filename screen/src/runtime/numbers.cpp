#include "screen/numbers.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "runtime.hpp"

namespace screen {

std::int32_t Round(Real value) {
    const Real rounded = std::round(value);  // halves away from zero
    // Written so that NaN fails the test too.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        detail::RunTimeError(detail::InvalidFloatingPoint);
    }
    return static_cast<std::int32_t>(rounded);
}

std::string DecimalText(std::int32_t value) {
    std::array<char, 16> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return {digits.data(), result.ptr};
}

}  // namespace screen
