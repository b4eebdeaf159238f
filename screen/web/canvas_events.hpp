#pragma once

// What the page's event queue delivers: one 32-bit word an event, its kind
// in the top byte and a small value below; the pointer, the wheel and a new
// frame size carry two more words, x and y (or width and height). The page
// takes these numbers from the key map generated for it (make_page_keys).

#include <cstdint>
#include <functional>
#include <optional>

#include "input_event.hpp"

namespace screen::detail {

enum class CanvasEventKind : std::uint8_t {
    Text = 1,         // a typed character; the value is its Unicode code point
    Key = 2,          // a key for the line editor; the value is its EditKey
    Control = 6,      // a watching control; the value is its Control number
    Pointer = 7,      // x, y follow: frame pixels
    PointerLeft = 8,  // the pointer left the picture
    Wheel = 9,        // the value is the steps plus WheelBias; x, y follow
    Resize = 10,      // width, height follow: the frame size the page wants
    Press = 11,       // x, y follow: the pointer's button went down there
    Release = 12,     // x, y follow: and up again
    GoToStep = 13,    // the step number follows: the page's field for it
};

constexpr std::uint32_t CanvasEventKindShift = 24;
constexpr std::uint32_t CanvasEventValueMask = (1U << CanvasEventKindShift) - 1;
constexpr std::uint32_t WheelBias = 1U << 23U;

// The event that begins with word; next_word takes the words that follow
// it. nullopt for one that means nothing here (a control character, an
// unknown kind, key or control).
std::optional<InputEvent> DecodeCanvasEvent(std::uint32_t word,
                                            const std::function<std::uint32_t()>& next_word);

}  // namespace screen::detail
