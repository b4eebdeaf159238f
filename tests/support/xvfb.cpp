/*
 * Runs an X server as a child process and learns its display number through a pipe. The
 * constructor finds the program, forks and reads until a whole line has come; a failure on the way
 * leaves display_ empty, which is what running() tests. The destructor ends the child and reaps
 * it. RequestWindowClose needs no Xvfb object, only a display name, and opens its own connection.
 */
#include "support/xvfb.hpp"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

namespace testsupport {
namespace {

// Tries the directories in PATH order and takes the first with an executable entry of that name;
// an unset PATH falls back to the two usual directories.
std::optional<std::string> FindInPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace

bool Xvfb::installed() {
    return FindInPath("Xvfb").has_value();
}

Xvfb::Xvfb(int width, int height) {
    const auto program = FindInPath("Xvfb");
    std::array<int, 2> ready{};
    if (!program || ::pipe2(ready.data(), O_CLOEXEC) != 0) {
        return;
    }
    // -displayfd: the server picks a free display and writes its number once
    // it accepts connections.
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = ::fork();
    // Both pipe ends close on exec. The child lifts that from the write end alone, so the server
    // inherits the descriptor named in its arguments.
    if (pid_ == 0) {
        ::fcntl(ready[1], F_SETFD, 0);
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, STDIN_FILENO);
        ::dup2(null_fd, STDOUT_FILENO);
        ::dup2(null_fd, STDERR_FILENO);
        std::vector<const char*> argv = {program->c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                                         screen.c_str(),   "-nolisten",  "tcp",      nullptr};
        ::execv(program->c_str(), const_cast<char* const*>(argv.data()));  // NOLINT
        ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    pollfd watched{ready[0], POLLIN, 0};
    constexpr int StartTimeoutMs = 20000;
    // The timeout holds for each wait, not for the sum of them. A failed fork skips the loop.
    while (pid_ > 0 && ::poll(&watched, 1, StartTimeoutMs) > 0) {
        std::array<char, 16> buffer{};
        const auto n = ::read(ready[0], buffer.data(), buffer.size());
        // The parent's write end is closed by now, so a server that exits without writing gives
        // end of file here instead of using up the timeout.
        if (n <= 0) {
            break;
        }
        number.append(buffer.data(), static_cast<std::size_t>(n));
        // The number may come in pieces and is whole only at the newline: "99\n" gives ":99".
        if (number.find('\n') != std::string::npos) {
            display_ = ":" + number.substr(0, number.find('\n'));
            break;
        }
    }
    ::close(ready[0]);
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

bool RequestWindowClose(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the event goes to the client that created the window.
    const Status sent = XSendEvent(connection, window, False, NoEventMask, &event);
    XCloseDisplay(connection);
    // Tells that the event could be encoded, not that the window obeyed; closing the connection
    // has flushed it.
    return sent != 0;
}

}  // namespace testsupport
