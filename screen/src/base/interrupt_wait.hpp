#pragma once

// Waiting for input that Ctrl-Break can cut short. The run time's SIGINT
// handler, installed before main without SA_RESTART, marks Ctrl-Break; a
// wait here lets SIGINT through only while it blocks, so the signal either
// comes before stop() is asked or ends the wait with EINTR, and is never
// missed in between.

namespace screen::detail {

// Blocks, using no CPU, until fd is readable or stop() is true. True when fd
// is readable (or in a state that its read will report); false for stop().
bool WaitReadable(int fd, bool (*stop)());

}  // namespace screen::detail
