#pragma once

#include <cstdint>

namespace screen::detail {

// One keystroke as the line editor sees it.
struct KeyEvent {
    enum class Kind : std::uint8_t {
        Character,  // code: a code page 866 byte 32..255
        Backspace,
        Escape,
        Enter,
        Break,       // Ctrl+C, Ctrl+Break, the window closed
        EndOfInput,  // no more input will come: ends the wait like Enter
    };
    Kind kind = Kind::EndOfInput;
    std::uint8_t code = 0;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace screen::detail
