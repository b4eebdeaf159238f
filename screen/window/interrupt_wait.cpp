#include "interrupt_wait.hpp"

#include <poll.h>
#include <pthread.h>

#include <csignal>

namespace screen::detail {

void WaitReadable(int fd, bool (*stop)()) {
    sigset_t interrupt{};
    sigset_t previous{};
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
    if (!stop()) {
        pollfd watched{fd, POLLIN, 0};
        // Unblocks SIGINT only for the wait itself, even when the program
        // was started with it blocked: EINTR ends the wait.
        sigset_t during_wait = previous;
        sigdelset(&during_wait, SIGINT);
        ppoll(&watched, 1, nullptr, &during_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace screen::detail
