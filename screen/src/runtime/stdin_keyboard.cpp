#include <unistd.h>

#include <array>
#include <cerrno>
#include <deque>
#include <optional>

#include "interrupt_wait.hpp"
#include "keyboard.hpp"
#include "locale_charset.hpp"
#include "runtime.hpp"
#include "standard_streams.hpp"
#include "terminal_mode.hpp"

namespace screen::detail {
namespace {

struct StdinKeyboard {
    // Typed in the locale's character set, which is looked up (its files
    // read) only once there is something to read in it: a run from a
    // script with no input never needs it.
    std::optional<KeyboardText> text;
    KeyDecoder decoder;
    std::deque<KeyEvent> keys;  // decoded but not yet taken: at most one chunk's worth
    bool ended = false;
    int failure = 0;

    void end(int failure_code) {
        ended = true;
        failure = failure_code;
    }
};

StdinKeyboard& Keyboard() {
    static StdinKeyboard keyboard;
    return keyboard;
}

// Reads one chunk into the queue; false when Ctrl-Break ended the wait.
bool ReadChunk(StdinKeyboard& keyboard) {
    switch (StandardInputState()) {
        case StreamState::Closed:
        case StreamState::WrongWay:
            keyboard.end(ReadFailureCode(0));
            return true;
        case StreamState::Open:
            break;
    }
    const RawTerminal raw;
    if (!WaitReadable(STDIN_FILENO, BreakRequested)) {
        return false;
    }
    std::array<std::uint8_t, 4096> buffer{};
    const auto count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (count < 0) {
        if (errno != EINTR && errno != EAGAIN) {
            keyboard.end(ReadFailureCode(errno));
        }
        return true;
    }
    if (count == 0) {
        keyboard.end(0);
        return true;
    }
    std::vector<std::uint8_t> utf8;
    if (!keyboard.text) {
        keyboard.text.emplace(LocaleCharset());
    }
    keyboard.text->convert(std::span(buffer).first(static_cast<std::size_t>(count)), utf8);
    std::vector<KeyEvent> decoded;
    keyboard.decoder.feed(utf8, decoded);
    keyboard.keys.insert(keyboard.keys.end(), decoded.begin(), decoded.end());
    return true;
}

}  // namespace

KeyEvent ReadStdinKey() {
    auto& keyboard = Keyboard();
    while (keyboard.keys.empty()) {
        if (keyboard.ended) {
            return KeyEvent{KeyEvent::Kind::EndOfInput, 0};
        }
        if (BreakRequested() || !ReadChunk(keyboard)) {
            return KeyEvent{KeyEvent::Kind::Break, 0};
        }
    }
    const KeyEvent key = keyboard.keys.front();
    keyboard.keys.pop_front();
    return key;
}

int InputFailureCode() {
    return Keyboard().failure;
}

}  // namespace screen::detail
