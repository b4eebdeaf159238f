#include "interrupt_wait.hpp"

#include <poll.h>
#include <pthread.h>

#include <cerrno>
#include <csignal>

namespace screen::detail {

namespace {

// timeout_ms < 0: no timeout.
bool Wait(int fd, bool (*stop)(), int timeout_ms) {
    sigset_t interrupt{};
    sigemptyset(&interrupt);
    for (const int signal_number : RunEndingSignals) {
        sigaddset(&interrupt, signal_number);
    }
    sigset_t previous{};
    ::pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
    // They are let through for the wait itself even when the program was
    // started with them blocked.
    sigset_t during_wait = previous;
    for (const int signal_number : RunEndingSignals) {
        sigdelset(&during_wait, signal_number);
    }
    bool readable = false;
    const timespec timeout{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1'000'000L};
    while (!stop()) {
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::ppoll(&watched, 1, timeout_ms < 0 ? nullptr : &timeout, &during_wait);
        if (ready > 0) {
            readable = true;
            break;
        }
        if (ready == 0) {
            break;  // timed out
        }
        if (errno != EINTR && errno != EAGAIN) {
            readable = true;  // let the read report what is wrong
            break;
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return readable;
}

}  // namespace

bool WaitReadable(int fd, bool (*stop)()) {
    return Wait(fd, stop, -1);
}

bool WaitReadableFor(int fd, bool (*stop)(), int timeout_ms) {
    return Wait(fd, stop, timeout_ms < 0 ? 0 : timeout_ms);
}

}  // namespace screen::detail
