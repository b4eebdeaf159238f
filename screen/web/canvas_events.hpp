#pragma once

// What the page's event queue delivers, one 32-bit number an event: the
// kind in the top byte, its value (a Unicode character) below. The page
// (site/screen.js) writes the same numbers.

#include <cstdint>
#include <optional>

#include "keys.hpp"

namespace screen::detail {

enum class CanvasEventKind : std::uint8_t {
    Text = 1,  // a typed character; the value is its Unicode code point
    Backspace = 2,
    Escape = 3,
    Enter = 4,
    Break = 5,  // Ctrl+C, the page's Break button, the page going away
};

constexpr std::uint32_t CanvasEventKindShift = 24;
constexpr std::uint32_t CanvasEventValueMask = (1U << CanvasEventKindShift) - 1;

// The line editor's key for an event; nullopt for one it has no use for
// (a character code page 866 lacks, a control character, an unknown kind).
std::optional<KeyEvent> DecodeCanvasEvent(std::uint32_t event);

}  // namespace screen::detail
