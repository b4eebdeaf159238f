#pragma once

// What the page's event queue delivers (site/screen.js writes the same
// numbers): one 32-bit word an event, its kind in the top byte and a small
// value below; the pointer, the wheel and a new frame size carry two more
// words, x and y (or width and height).

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "input_event.hpp"
#include "keys.hpp"

namespace screen::detail {

enum class CanvasEventKind : std::uint8_t {
    Text = 1,  // a typed character; the value is its Unicode code point
    Backspace = 2,
    Escape = 3,
    Enter = 4,
    Break = 5,        // Ctrl+C, the page's Break button, the page going away
    Control = 6,      // a watching control; the value is its Control number
    Pointer = 7,      // x, y follow: frame pixels
    PointerLeft = 8,  // the pointer left the picture
    Wheel = 9,        // the value is the steps plus WheelBias; x, y follow
    Resize = 10,      // width, height follow: the frame size the page wants
};

constexpr std::uint32_t CanvasEventKindShift = 24;
constexpr std::uint32_t CanvasEventValueMask = (1U << CanvasEventKindShift) - 1;
constexpr std::uint32_t WheelBias = 1U << 23U;

// A key for the line editor, or an event for the presentation layer.
using CanvasEvent = std::variant<KeyEvent, InputEvent>;

// The event that begins with word; next_word takes the words that follow
// it. nullopt for one that means nothing here (a character code page 866
// lacks, a control character, an unknown kind or control).
std::optional<CanvasEvent> DecodeCanvasEvent(std::uint32_t word,
                                             const std::function<std::uint32_t()>& next_word);

}  // namespace screen::detail
