#pragma once

// Raw mode for a terminal on standard input while a key is awaited: no
// echo, no line editing, Ctrl+C arriving as byte 3. The terminal's settings
// are put back when the wait ends and on every way out of the program:
// exit, Ctrl-Break, a lost display, and the signals that end it (SIGTERM,
// SIGHUP, SIGQUIT), which take Ctrl-Break's way out.
// Ctrl+Z (SIGTSTP) stops the program with the settings put back; when it
// is continued in the foreground, a wait still going on takes raw mode again.

namespace screen::detail {

class RawTerminal {
  public:
    // Does nothing unless standard input is a terminal.
    RawTerminal();
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
    RawTerminal(RawTerminal&&) = delete;
    RawTerminal& operator=(RawTerminal&&) = delete;
};

[[nodiscard]] bool StandardInputIsTerminal();

// Puts back the settings raw mode replaced, if it is on. Async-signal-safe.
void RestoreTerminal();

}  // namespace screen::detail
