#pragma once

// The number services the programs compute with: Real, Round and Str.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

// The floating type of all non-integer arithmetic.
using Real = double;

// The programs' integers are 16 bits wide: an integer result is stored back
// as one, wrapping as 16-bit arithmetic would.
constexpr std::int16_t Int16(int value) {
    return static_cast<std::int16_t>(value);
}

// |value| as a 16-bit integer.
constexpr std::int16_t Abs16(int value) {
    return Int16(value < 0 ? -value : value);
}

// The nearest 32-bit integer, halves away from zero (2.5 gives 3, -2.5
// gives -3). Outside the 32-bit range the program ends with run-time
// error 207.
std::int32_t Round(Real value);

// A string with a fixed capacity, like a Pascal string[N]: what does not fit
// is cut off at the end.
template <std::size_t Capacity>
class ShortString {
  public:
    ShortString() = default;

    void assign(std::string_view text) {
        size_ = std::min(text.size(), Capacity);
        std::copy_n(text.begin(), size_, chars_.begin());
    }

    [[nodiscard]] std::string_view view() const { return {chars_.data(), size_}; }
    operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)

    // Concatenation gives an ordinary string, as a string expression does.
    friend std::string operator+(const ShortString& left, std::string_view right) {
        std::string result(left.view());
        result += right;
        return result;
    }

  private:
    std::array<char, Capacity> chars_{};
    std::size_t size_ = 0;
};

// The decimal digits of value, a minus sign first if negative, no leading
// blanks.
std::string DecimalText(std::int32_t value);

// Str(value, s): the decimal text of value, cut to the capacity of s.
template <std::size_t Capacity>
void Str(std::int32_t value, ShortString<Capacity>& destination) {
    destination.assign(DecimalText(value));
}

}  // namespace screen
