#pragma once

// Waiting for input that Ctrl-Break or a signal ending the run can cut
// short. The run time's handlers (SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGXFSZ), installed before main without SA_RESTART, mark the run's end; a
// wait here lets those signals through only while it blocks, so a signal
// either comes before stop() is asked or ends the wait with EINTR, and is
// never missed in between.

#include <array>
#include <csignal>

namespace screen::detail {

// Ctrl-Break's signal, then those that end the run as it does.
inline constexpr std::array<int, 5> RunEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

// Blocks, using no CPU, until fd is readable or stop() is true. True when fd
// is readable (or in a state that its read will report); false for stop().
bool WaitReadable(int fd, bool (*stop)());

// The same, but for at most timeout_ms milliseconds (false then too).
bool WaitReadableFor(int fd, bool (*stop)(), int timeout_ms);

}  // namespace screen::detail
