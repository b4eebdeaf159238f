#include "terminal_mode.hpp"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>

namespace screen::detail {
namespace {

// Shared with the signal handlers, hence plain globals.
termios saved_settings{};  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
volatile std::sig_atomic_t raw_on =
    0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

extern "C" void RestoreAndReraise(int signal_number) {
    RestoreTerminal();
    // SA_RESETHAND has put back the default action: once this handler
    // returns, the signal ends the program as it would have.
    static_cast<void>(std::raise(signal_number));
}

extern "C" void RestoreAtExit() {
    RestoreTerminal();
}

void InstallSafetyNets() {
    static const bool installed = [] {
        static_cast<void>(std::atexit(RestoreAtExit));
        for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
            struct sigaction previous {};
            ::sigaction(signal_number, nullptr, &previous);
            if (previous.sa_handler == SIG_IGN) {
                continue;  // e.g. under nohup: stay ignored
            }
            struct sigaction action {};
            action.sa_handler = RestoreAndReraise;
            sigemptyset(&action.sa_mask);
            action.sa_flags = static_cast<int>(SA_RESETHAND);
            ::sigaction(signal_number, &action, nullptr);
        }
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
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    raw_on = 1;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0) {
        raw_on = 0;
    }
}

RawTerminal::~RawTerminal() {
    RestoreTerminal();
}

void RestoreTerminal() {
    if (raw_on != 0) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
        raw_on = 0;
    }
}

}  // namespace screen::detail
