#include "canvas_events.hpp"

#include <limits>

#include "screen/cp866.hpp"

namespace screen::detail {

namespace {

std::optional<CanvasEvent> Key(KeyEvent::Kind kind) {
    return KeyEvent{kind, 0};
}

std::optional<CanvasEvent> Character(char32_t value) {
    if (value < 0x20 || value == 0x7F) {
        return std::nullopt;  // control characters come as their own kinds
    }
    const auto code = cp866::FromUnicode(value);
    if (!code || *code < 0x20) {
        return std::nullopt;
    }
    return KeyEvent{KeyEvent::Kind::Character, *code};
}

int Coordinate(std::uint32_t word) {
    constexpr auto Largest = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    return static_cast<int>(word > Largest ? Largest : word);
}

}  // namespace

std::optional<CanvasEvent> DecodeCanvasEvent(std::uint32_t word,
                                             const std::function<std::uint32_t()>& next_word) {
    const std::uint32_t value = word & CanvasEventValueMask;
    switch (static_cast<CanvasEventKind>(word >> CanvasEventKindShift)) {
        case CanvasEventKind::Text:
            return Character(static_cast<char32_t>(value));
        case CanvasEventKind::Backspace:
            return Key(KeyEvent::Kind::Backspace);
        case CanvasEventKind::Escape:
            return Key(KeyEvent::Kind::Escape);
        case CanvasEventKind::Enter:
            return Key(KeyEvent::Kind::Enter);
        case CanvasEventKind::Break:
            return Key(KeyEvent::Kind::Break);
        case CanvasEventKind::Control:
            if (value > static_cast<std::uint32_t>(Control::TablePageDown)) {
                return std::nullopt;
            }
            return InputEvent::of(static_cast<Control>(value));
        case CanvasEventKind::Pointer: {
            const int x = Coordinate(next_word());
            const int y = Coordinate(next_word());
            return InputEvent::pointer_at(x, y);
        }
        case CanvasEventKind::PointerLeft:
            return InputEvent::left();
        case CanvasEventKind::Wheel: {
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
    }
    return std::nullopt;
}

}  // namespace screen::detail
