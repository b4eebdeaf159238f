#pragma once

// A terminal Ctrl+C (SIGINT) while the window waits for a key.
//
// SDL's event wait does not return on a signal, so the window waits on its
// X connection itself and lets SIGINT interrupt that wait. SDL is told to
// leave signals alone; the run time's SIGINT handler, installed before
// main without SA_RESTART, marks Ctrl-Break and ends the wait with EINTR.

namespace screen::detail {

// Blocks, using no CPU, until fd is readable or a signal arrives; returns
// at once if stop() is already true. stop() is asked with SIGINT held back,
// so a SIGINT just before the wait cannot be missed.
void WaitReadable(int fd, bool (*stop)());

}  // namespace screen::detail
