#include <unistd.h>

#include <array>
#include <cerrno>
#include <deque>

#include "interrupt_wait.hpp"
#include "keyboard.hpp"
#include "runtime.hpp"
#include "standard_streams.hpp"
#include "terminal_mode.hpp"

namespace screen::detail {
namespace {

struct StdinKeyboard {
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
    std::vector<KeyEvent> decoded;
    keyboard.decoder.feed(std::span(buffer).first(static_cast<std::size_t>(count)), decoded);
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
