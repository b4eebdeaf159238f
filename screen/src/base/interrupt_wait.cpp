#include "interrupt_wait.hpp"

#include <poll.h>
#include <pthread.h>

#include <cerrno>
#include <csignal>

namespace screen::detail {

bool WaitReadable(int fd, bool (*stop)()) {
    sigset_t interrupt{};
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigset_t previous{};
    ::pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
    // SIGINT is let through for the wait itself even when the program was
    // started with it blocked.
    sigset_t during_wait = previous;
    sigdelset(&during_wait, SIGINT);
    bool readable = false;
    while (!stop()) {
        pollfd watched{fd, POLLIN, 0};
        if (::ppoll(&watched, 1, nullptr, &during_wait) > 0) {
            readable = true;
            break;
        }
        if (errno != EINTR && errno != EAGAIN) {
            readable = true;  // let the read report what is wrong
            break;
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return readable;
}

}  // namespace screen::detail
