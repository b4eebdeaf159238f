#include "terminal_mode.hpp"

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace screen::detail {
namespace {

// Shared with the signal handlers, hence plain globals.
termios saved_settings{};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
termios raw_settings{};    // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
// raw_on: the terminal is in raw mode now; raw_wanted: a key is awaited, so
// it should be, also after a stop and continue.
volatile std::sig_atomic_t raw_on =
    0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
volatile std::sig_atomic_t raw_wanted =
    0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void EnterRawMode() {
    raw_on = 1;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings) != 0) {
        raw_on = 0;
    }
}

extern "C" void RestoreAtExit() {
    RestoreTerminal();
}

// fg: a program still waiting for a key takes raw mode again, whatever the
// shell set while it was stopped. Not in the background (bg), where setting
// the terminal would stop it again; its next fg comes here once more. (A
// terminal that is not the program's controlling one has no foreground.)
extern "C" void ResumeRawMode(int /*signal_number*/) {
    const int saved_errno = errno;
    const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
    if (raw_wanted != 0 && raw_on == 0 && (foreground < 0 || foreground == ::getpgrp())) {
        EnterRawMode();
    }
    errno = saved_errno;
}

// Ctrl+Z: the shell gets its terminal back as the program found it, and the
// program stops as it would have.
extern "C" void RestoreAndStop(int /*signal_number*/) {
    const int saved_errno = errno;
    RestoreTerminal();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &stop, &ours);
    sigset_t tstp{};
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    ::pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
    static_cast<void>(std::raise(SIGTSTP));  // stopped here until continued
    ::sigaction(SIGTSTP, &ours, nullptr);
    // An orphaned process group is not stopped at all: raw mode again.
    ResumeRawMode(SIGCONT);
    errno = saved_errno;
}

void Install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction previous {};
    ::sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) {
        return;  // e.g. under nohup, or a shell without job control: stay ignored
    }
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    ::sigaction(signal_number, &action, nullptr);
}

void InstallSafetyNets() {
    static const bool installed = [] {
        static_cast<void>(std::atexit(RestoreAtExit));
        // A lost display ends the program by quick_exit. The signals that
        // end the run take the way out Ctrl-Break takes (runtime.hpp).
        static_cast<void>(std::at_quick_exit(RestoreAtExit));
        Install(SIGTSTP, RestoreAndStop, SA_RESTART);
        Install(SIGCONT, ResumeRawMode, SA_RESTART);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace

bool StandardInputIsTerminal() {
    static const bool terminal = ::isatty(STDIN_FILENO) == 1;
    return terminal;
}

RawTerminal::RawTerminal() {
    if (!StandardInputIsTerminal() || raw_on != 0) {
        return;
    }
    termios settings{};
    if (::tcgetattr(STDIN_FILENO, &settings) != 0) {
        return;
    }
    InstallSafetyNets();
    saved_settings = settings;
    // Of the signal keys only Ctrl+Z stays one: Ctrl+C and Ctrl+\ arrive as
    // bytes.
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    settings.c_cc[VINTR] = _POSIX_VDISABLE;
    settings.c_cc[VQUIT] = _POSIX_VDISABLE;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    raw_settings = settings;
    raw_wanted = 1;
    EnterRawMode();
}

RawTerminal::~RawTerminal() {
    raw_wanted = 0;
    RestoreTerminal();
}

void RestoreTerminal() {
    if (raw_on != 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
        raw_on = 0;
    }
}

}  // namespace screen::detail
