#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <deque>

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

// Waits until standard input can be read or Ctrl-Break is pressed; false
// for the latter. SIGINT is blocked except inside ppoll, so one that comes
// just before the wait still ends it.
bool WaitReadable() {
    sigset_t interrupt{};
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigset_t previous{};
    ::pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
    sigset_t during_wait = previous;
    sigdelset(&during_wait, SIGINT);
    bool readable = false;
    while (!BreakRequested()) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::ppoll(&input, 1, nullptr, &during_wait) > 0) {
            readable = true;
            break;
        }
        if (errno != EINTR && errno != EAGAIN) {
            readable = true;  // let read report what is wrong
            break;
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return readable;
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
    if (!WaitReadable()) {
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
