#include "standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "runtime.hpp"

namespace screen::detail {
namespace {

StreamState Inspect(int fd, int wanted_access) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return StreamState::Closed;
    }
    const int access = flags & O_ACCMODE;
    return access == O_RDWR || access == wanted_access ? StreamState::Open : StreamState::WrongWay;
}

// Taken before main: a standard stream closed at start is held open on
// /dev/null, so that no file the program opens later takes its number and
// receives the console's text. The console still reports it as closed.
struct StartingStreams {
    std::array<StreamState, 3> states{};

    StartingStreams() {
        constexpr std::array<int, 3> Access = {O_RDONLY, O_WRONLY, O_WRONLY};
        for (int fd = 0; fd < 3; ++fd) {
            const auto index = static_cast<std::size_t>(fd);
            states[index] = Inspect(fd, Access[index]);
            if (states[index] == StreamState::Closed) {
                // The lowest free number is this one, as the ones below are open.
                const int held = ::open("/dev/null", Access[index] | O_CLOEXEC);
                if (held != fd && held >= 0) {
                    ::close(held);
                }
            }
        }
    }
};

const StartingStreams starting_streams;

}  // namespace

StreamState StandardInputState() {
    return starting_streams.states[0];
}
StreamState StandardOutputState() {
    return starting_streams.states[1];
}

int ReadFailureCode(int errno_value) {
    switch (StandardInputState()) {
        case StreamState::Closed:
            return FileNotOpen;
        case StreamState::WrongWay:
            return FileNotOpenForInput;
        case StreamState::Open:
            break;
    }
    return errno_value == EBADF ? FileNotOpenForInput : ReadError;
}

int WriteFailureCode(int errno_value) {
    switch (StandardOutputState()) {
        case StreamState::Closed:
            return FileNotOpen;
        case StreamState::WrongWay:
            return FileNotOpenForOutput;
        case StreamState::Open:
            break;
    }
    return errno_value == EBADF ? FileNotOpenForOutput : WriteError;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace screen::detail
