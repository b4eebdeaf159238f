/*
 * Splits an event's first word into kind and value, refuses values out of range for characters,
 * keys and controls, and pulls any further words through next_word. Each case must take exactly as
 * many words as the page queued for its kind, or the next event would be read from the wrong word.
 */
#include "canvas_events.hpp"

#include <limits>
#include <string>

#include "screen/cp866.hpp"

namespace screen::detail {

namespace {

// Clamps before the cast, so a huge word cannot turn negative: 0xFFFFFFFF gives 2147483647.
int Coordinate(std::uint32_t word) {
    constexpr auto Largest = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    return static_cast<int>(word > Largest ? Largest : word);
}

}  // namespace

std::optional<InputEvent> DecodeCanvasEvent(std::uint32_t word,
                                            const std::function<std::uint32_t()>& next_word) {
    const std::uint32_t value = word & CanvasEventValueMask;
    // Two statements fix the order, x before y; as arguments of one call, the reads could happen
    // in either order.
    const auto point = [&next_word](auto make) {
        const int x = Coordinate(next_word());
        const int y = Coordinate(next_word());
        return make(x, y);
    };
    switch (static_cast<CanvasEventKind>(word >> CanvasEventKindShift)) {
        case CanvasEventKind::Text: {
            if (value < 0x20 || value == 0x7F || value > 0x10FFFF) {
                return std::nullopt;  // control characters come as their own kinds
            }
            std::string utf8;
            cp866::AppendUtf8(utf8, static_cast<char32_t>(value));
            return InputEvent::typed_text(utf8);
        }
        case CanvasEventKind::Key:
            // Tested before the cast, so no EditKey without an enumerator gets out; the count
            // itself is already too large.
            if (value >= static_cast<std::uint32_t>(EditKeyCount)) {
                return std::nullopt;
            }
            return InputEvent::of(static_cast<EditKey>(value));
        case CanvasEventKind::Control:
            if (value >= static_cast<std::uint32_t>(ControlCount)) {
                return std::nullopt;
            }
            return InputEvent::of(static_cast<Control>(value));
        case CanvasEventKind::Pointer:
            return point(InputEvent::pointer_at);
        case CanvasEventKind::PointerLeft:
            return InputEvent::left();
        case CanvasEventKind::Press:
            return point(InputEvent::pressed_at);
        case CanvasEventKind::Release:
            return point(InputEvent::released_at);
        case CanvasEventKind::Wheel: {
            // The bias lets an unsigned field carry either direction: 8388605 - 8388608 gives -3
            // steps.
            const int steps = static_cast<int>(value) - static_cast<int>(WheelBias);
            const int x = Coordinate(next_word());
            const int y = Coordinate(next_word());
            return InputEvent::wheel_at(x, y, steps);
        }
        case CanvasEventKind::Resize: {
            const int width = Coordinate(next_word());
            const int height = Coordinate(next_word());
            return InputEvent::resized(width, height);
        }
        case CanvasEventKind::GoToStep:
            // The step number has a whole word and, unlike coordinates, is not clamped.
            return InputEvent::go_to(next_word());
    }
    return std::nullopt;
}

}  // namespace screen::detail
