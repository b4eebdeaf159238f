#pragma once

#include <array>
#include <string_view>

namespace screen::detail {

// The colour numbers' usual names, as the info line shows them.
inline constexpr std::array<std::string_view, 16> ColourNames = {
    "Black",    "Blue",         "Green",    "Cyan",      "Red",        "Magenta",
    "Brown",    "LightGray",    "DarkGray", "LightBlue", "LightGreen", "LightCyan",
    "LightRed", "LightMagenta", "Yellow",   "White"};

}  // namespace screen::detail
