#include "runtime.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "standard_streams.hpp"
#include "terminal_mode.hpp"

namespace screen::detail {
namespace {

volatile std::sig_atomic_t break_requested =
    0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

extern "C" void OnInterrupt(int /*signal_number*/) {
    break_requested = 1;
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
    static_cast<void>(WriteAll(STDERR_FILENO, "Runtime error " + std::to_string(code) + "\n"));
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
    static_cast<void>(WriteAll(STDOUT_FILENO, "^C\n"));
    std::exit(255);
}

}  // namespace screen::detail
