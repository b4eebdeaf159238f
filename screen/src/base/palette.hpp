#pragma once

#include <array>
#include <cstdint>

#include "screen/colours.hpp"

namespace screen::detail {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The 16 colours as shown: entry k is what colour number k looks like.
using Palette = std::array<Rgb, ColourCount>;

}  // namespace screen::detail
