#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

// Typed text (UTF-8, from a window's text events or a terminal) as
// characters 32..255 of code page 866; control characters, malformed UTF-8
// and characters code page 866 lacks are dropped.
std::vector<KeyEvent> TextToKeys(std::string_view utf8);

}  // namespace screen::detail
