#pragma once

// Standard input and output as the program found them, and the run-time
// error codes their failures give.

#include <string_view>

namespace screen::detail {

enum class StreamState : unsigned char {
    Open,
    Closed,    // the descriptor was not open at start
    WrongWay,  // open, but not for this direction
};

[[nodiscard]] StreamState StandardInputState();
[[nodiscard]] StreamState StandardOutputState();

// The run-time error for a failed read of standard input (errno_value 0
// when the stream could not be read at all) or a failed write of standard
// output.
[[nodiscard]] int ReadFailureCode(int errno_value);
[[nodiscard]] int WriteFailureCode(int errno_value);

// Writes all of bytes to fd, going on after a signal; 0, or the errno of the
// failure (EIO for a descriptor that takes nothing).
[[nodiscard]] int WriteAll(int fd, std::string_view bytes);

}  // namespace screen::detail
