#include "runtime.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "interrupt_wait.hpp"
#include "standard_streams.hpp"
#include "terminal_mode.hpp"

namespace screen::detail {
namespace {

// Shared with the signal handlers, hence plain globals.
volatile std::sig_atomic_t break_requested =
    0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
volatile std::sig_atomic_t ending_signal =
    0;                    // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
int run_end_status = -1;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

extern "C" void OnInterrupt(int /*signal_number*/) {
    break_requested = 1;
}

extern "C" void OnEndingSignal(int signal_number, siginfo_t* info, void* /*context*/) {
    // The kernel tells a write past the file-size limit by this signal,
    // sent as from the program itself: the write fails with EFBIG too, and
    // its output says so.
    if (signal_number == SIGXFSZ && info != nullptr && info->si_code == SI_USER &&
        info->si_pid == ::getpid()) {
        return;
    }
    if (ending_signal == 0) {
        ending_signal = signal_number;
    }
}

// What the line that ends the run calls the signal.
std::string SignalName(int signal_number) {
    switch (signal_number) {
        case SIGTERM:
            return "SIGTERM (Terminated)";
        case SIGHUP:
            return "SIGHUP (Hangup)";
        case SIGQUIT:
            return "SIGQUIT (Quit)";
        case SIGXFSZ:
            return "SIGXFSZ (File size limit exceeded)";
        default:
            return "signal " + std::to_string(signal_number);
    }
}

bool Ignored(int signal_number) {
    struct sigaction previous {};
    ::sigaction(signal_number, nullptr, &previous);
    // Started in the background, under nohup, by a shell without job
    // control: stay deaf.
    return (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN;
}

// Before main. Without SA_RESTART, so that a blocked read returns and a
// waiting program ends at once. A closed pipe must show as a write error,
// not end the program silently.
struct SignalSetup {
    SignalSetup() {
        for (const int signal_number : RunEndingSignals) {
            if (Ignored(signal_number)) {
                continue;
            }
            struct sigaction action {};
            sigemptyset(&action.sa_mask);
            if (signal_number == SIGINT) {
                action.sa_handler = OnInterrupt;
            } else {
                action.sa_sigaction = OnEndingSignal;
                action.sa_flags = SA_SIGINFO;
            }
            ::sigaction(signal_number, &action, nullptr);
        }
        static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    }
};

const SignalSetup signal_setup;

}  // namespace

void EndRun(int status) {
    run_end_status = status;
    std::exit(status);  // NOLINT(concurrency-mt-unsafe): one thread
}

int RunEndStatus() {
    return run_end_status;
}

void RunTimeError(int code) {
    RestoreTerminal();
    static_cast<void>(WriteAll(STDERR_FILENO, "Runtime error " + std::to_string(code) + "\n"));
    EndRun(code);
}

void RequestBreak() {
    break_requested = 1;
}

bool BreakRequested() {
    return break_requested != 0 || ending_signal != 0;
}

void CheckBreak() {
    if (BreakRequested()) {
        BreakNow();
    }
}

void BreakNow() {
    RestoreTerminal();
    if (ending_signal != 0) {
        SayEndingSignal();
        EndRun(EndingSignalStatus());
    }
    static_cast<void>(WriteAll(STDOUT_FILENO, "^C\n"));
    EndRun(BreakExitCode);
}

int EndingSignal() {
    return ending_signal;
}

int EndingSignalStatus() {
    constexpr int SignalStatusBase = 128;
    return SignalStatusBase + ending_signal;
}

void SayEndingSignal() {
    static_cast<void>(WriteAll(STDERR_FILENO, std::string(program_invocation_short_name) +
                                                  ": ended by " + SignalName(ending_signal) +
                                                  "\n"));
}

}  // namespace screen::detail
