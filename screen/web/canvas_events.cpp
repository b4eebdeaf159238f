#include "canvas_events.hpp"

#include "screen/cp866.hpp"

namespace screen::detail {

std::optional<KeyEvent> DecodeCanvasEvent(std::uint32_t event) {
    const auto value = static_cast<char32_t>(event & CanvasEventValueMask);
    switch (static_cast<CanvasEventKind>(event >> CanvasEventKindShift)) {
        case CanvasEventKind::Text: {
            if (value < 0x20 || value == 0x7F) {
                return std::nullopt;  // control characters come as their own kinds
            }
            const auto code = cp866::FromUnicode(value);
            if (!code || *code < 0x20) {
                return std::nullopt;
            }
            return KeyEvent{KeyEvent::Kind::Character, *code};
        }
        case CanvasEventKind::Backspace:
            return KeyEvent{KeyEvent::Kind::Backspace, 0};
        case CanvasEventKind::Escape:
            return KeyEvent{KeyEvent::Kind::Escape, 0};
        case CanvasEventKind::Enter:
            return KeyEvent{KeyEvent::Kind::Enter, 0};
        case CanvasEventKind::Break:
            return KeyEvent{KeyEvent::Kind::Break, 0};
    }
    return std::nullopt;
}

}  // namespace screen::detail
