#include "interrupt_wait.hpp"

#include <poll.h>
#include <pthread.h>

#include <atomic>
#include <csignal>

namespace screen::detail {

namespace {

// Set from the signal handler: a lock-free atomic is safe there.
std::atomic<bool> interrupt_arrived{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnInterrupt(int /*signal*/) {
    interrupt_arrived.store(true);
}

}  // namespace

InterruptGuard::InterruptGuard() {
    struct sigaction current {};
    if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
        return;  // handled (or ignored) by someone else: leave it so
    }
    struct sigaction ours {};
    ours.sa_handler = OnInterrupt;
    sigemptyset(&ours.sa_mask);
    installed_ = sigaction(SIGINT, &ours, nullptr) == 0;
}

InterruptGuard::~InterruptGuard() {
    if (!installed_) {
        return;
    }
    struct sigaction current {};
    // Put the default back only if nobody has replaced our handler since.
    if (sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == OnInterrupt) {
        struct sigaction original {};
        original.sa_handler = SIG_DFL;
        sigemptyset(&original.sa_mask);
        sigaction(SIGINT, &original, nullptr);
    }
}

bool InterruptArrived() {
    return interrupt_arrived.load();
}

void WaitReadable(int fd, bool (*stop)()) {
    sigset_t interrupt{};
    sigset_t previous{};
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
    if (!stop()) {
        pollfd watched{fd, POLLIN, 0};
        // Unblocks SIGINT only for the wait itself: EINTR ends it.
        ppoll(&watched, 1, nullptr, &previous);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace screen::detail
