/*
 * Numbers the palette's colours and gives their names as text, with the number serving as the
 * index into ColourNames. Colour is a plain byte, so the type itself does not keep values below
 * ColourCount.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace screen {

// The 16 colours of the palette, by their usual names.
using Colour = std::uint8_t;

inline constexpr Colour Black = 0;
inline constexpr Colour Blue = 1;
inline constexpr Colour Green = 2;
inline constexpr Colour Cyan = 3;
inline constexpr Colour Red = 4;
inline constexpr Colour Magenta = 5;
inline constexpr Colour Brown = 6;
inline constexpr Colour LightGray = 7;
// From here each number is a darker colour's plus 8: Blue 1 gives LightBlue 9, and Brown 6 gives
// Yellow 14.
inline constexpr Colour DarkGray = 8;
inline constexpr Colour LightBlue = 9;
inline constexpr Colour LightGreen = 10;
inline constexpr Colour LightCyan = 11;
inline constexpr Colour LightRed = 12;
inline constexpr Colour LightMagenta = 13;
inline constexpr Colour Yellow = 14;
inline constexpr Colour White = 15;

inline constexpr int ColourCount = 16;

// The same names as text, by colour number.
inline constexpr std::array<std::string_view, ColourCount> ColourNames = {
    "Black",    "Blue",         "Green",    "Cyan",      "Red",        "Magenta",
    "Brown",    "LightGray",    "DarkGray", "LightBlue", "LightGreen", "LightCyan",
    "LightRed", "LightMagenta", "Yellow",   "White"};

}  // namespace screen
