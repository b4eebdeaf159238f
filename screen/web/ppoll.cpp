// Emscripten's C library has poll but not ppoll, which the keyboard on
// standard input waits with. A browser delivers no signals, so the signal
// mask that ppoll would set for the wait has nothing to hold back.

#include <poll.h>

#include <climits>
#include <csignal>
#include <ctime>

extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* /*mask*/) {
    constexpr long MsPerSecond = 1000;
    constexpr long NsPerMs = 1'000'000;
    int timeout_ms = -1;
    if (timeout != nullptr) {
        const long ms =
            timeout->tv_sec > INT_MAX / MsPerSecond
                ? INT_MAX
                : timeout->tv_sec * MsPerSecond + (timeout->tv_nsec + NsPerMs - 1) / NsPerMs;
        timeout_ms = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    }
    return ::poll(fds, count, timeout_ms);
}
