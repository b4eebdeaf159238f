#include "runtime.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "terminal_mode.hpp"

namespace screen::detail {
namespace {

volatile std::sig_atomic_t break_requested =
    0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

extern "C" void OnInterrupt(int /*signal_number*/) {
    break_requested = 1;
}

void WriteAllIgnoringErrors(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Before main: Ctrl+C only marks Ctrl-Break, which the next console
// operation acts on. Without SA_RESTART, so that a blocked read returns and
// a waiting program ends at once. A closed pipe must show as a write error,
// not end the program silently.
struct SignalSetup {
    SignalSetup() {
        struct sigaction previous {};
        ::sigaction(SIGINT, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) {  // started in the background: stay deaf
            struct sigaction action {};
            action.sa_handler = OnInterrupt;
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0;
            ::sigaction(SIGINT, &action, nullptr);
        }
        static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    }
};

const SignalSetup signal_setup;

}  // namespace

void RunTimeError(int code) {
    RestoreTerminal();
    WriteAllIgnoringErrors(STDERR_FILENO, "Runtime error " + std::to_string(code) + "\n");
    std::exit(code);
}

void RequestBreak() {
    break_requested = 1;
}

bool BreakRequested() {
    return break_requested != 0;
}

void CheckBreak() {
    if (BreakRequested()) {
        BreakNow();
    }
}

void BreakNow() {
    RestoreTerminal();
    WriteAllIgnoringErrors(STDOUT_FILENO, "^C\n");
    std::exit(255);
}

}  // namespace screen::detail
