/*
 * Runs a program as a child process, feeds its standard input, collects its output and reports how
 * it ended, and adds small helpers for waiting, temporary directories and files. RunProcess makes
 * three pipes and forks; the child arranges itself in ExecChild and becomes the program, while the
 * parent calls while_running and then serves all the pipes from one poll loop until they close or
 * the time is up. Temporary directories are registered on creation and removed when the process
 * that made them exits.
 */
#include "support/process.hpp"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace testsupport {
namespace {

// Keeps a write to a full pipe from blocking the parent, which must go on draining the child's
// output.
void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

struct Identity {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The user to run as; nullopt: stay who we are (also when not root, where
// switching is impossible and permissions already apply).
std::optional<Identity> ChildIdentity(const ProcessOptions& options) {
    if (!options.user || ::geteuid() != 0) {
        return std::nullopt;
    }
    const passwd* entry = ::getpwnam(options.user->c_str());
    // Thrown before any pipe or child exists, so nothing is left behind.
    if (entry == nullptr) {
        throw std::runtime_error("no such user: " + *options.user);
    }
    return Identity{entry->pw_uid, entry->pw_gid};
}

// The child starts with the default action for the signals the programs
// handle, whatever the test runner ignores or blocks.
void ResetSignals() {
    // An ignored signal stays ignored across execv, and so does the blocked mask, hence both are
    // reset here.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ}) {
        static_cast<void>(::signal(signal_number, SIG_DFL));
    }
    sigset_t none{};
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Runs in the forked child and does not return: it becomes the program or leaves through _exit,
// which skips the exit handlers and destructors inherited from the test runner. For each stream
// the first option that is set wins, in the order of the branches.
[[noreturn]] void ExecChild(const std::string& program, const ProcessOptions& options,
                            const std::optional<Identity>& identity, int in_read, int out_write,
                            int err_write) {
    if (options.close_stdin) {
        ::close(STDIN_FILENO);
    } else if (options.stdin_fd) {
        ::dup2(*options.stdin_fd, STDIN_FILENO);
    } else if (options.stdin_bytes) {
        ::dup2(in_read, STDIN_FILENO);
    } else {
        // With no input asked for, the program reads end of file at once.
        const int null_fd = ::open("/dev/null", O_RDONLY);
        ::dup2(null_fd, STDIN_FILENO);
    }
    if (options.close_stdout) {
        ::close(STDOUT_FILENO);
    } else if (options.stdout_fd) {
        ::dup2(*options.stdout_fd, STDOUT_FILENO);
    } else if (options.stdout_file) {
        const int fd = ::open(options.stdout_file->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
    } else {
        ::dup2(out_write, STDOUT_FILENO);
    }
    ::dup2(err_write, STDERR_FILENO);
    // Has to follow the dup2 calls, which still need these descriptors. It also drops the child's
    // copy of the write end of its own input pipe; holding that, it would never see end of file.
    for (int fd = 3; fd < 1024; ++fd) {
        ::close(fd);
    }
    // Removal comes first, so a name that is in both lists ends up set.
    for (const auto& name : options.unset_env) {
        ::unsetenv(name.c_str());
    }
    for (const auto& [name, value] : options.env) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (identity && (::setgroups(0, nullptr) != 0 || ::setgid(identity->gid) != 0 ||
                     ::setuid(identity->uid) != 0)) {
        ::_exit(CouldNotSetUp);
    }
    // Comes after the change of user, so the directory is entered with that user's rights, whereas
    // stdout_file was opened with the runner's.
    if (!options.working_directory.empty() && ::chdir(options.working_directory.c_str()) != 0) {
        ::_exit(CouldNotSetUp);
    }
    if (options.file_size_limit) {
        rlimit limit{};
        // Lowering the hard limit too keeps an unprivileged program from raising it again.
        limit.rlim_cur = limit.rlim_max = *options.file_size_limit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(CouldNotSetUp);
        }
    }
    std::vector<char*> argv;
    argv.push_back(
        const_cast<char*>(program.c_str()));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    for (const auto& argument : options.arguments) {
        argv.push_back(
            const_cast<char*>(argument.c_str()));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ResetSignals();
    ::execv(program.c_str(), argv.data());
    ::_exit(CouldNotExecute);
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options) {
    const auto identity = ChildIdentity(options);
    std::array<int, 2> in_pipe{};
    std::array<int, 2> out_pipe{};
    std::array<int, 2> err_pipe{};
    if (::pipe(in_pipe.data()) != 0 || ::pipe(out_pipe.data()) != 0 ||
        ::pipe(err_pipe.data()) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        ExecChild(program, options, identity, in_pipe[0], out_pipe[1], err_pipe[1]);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    // Runs before any of stdin_bytes is written or any output read, and before the timeout starts
    // to count. A callback therefore can't wait for the program to react to stdin_bytes, and needs
    // a time limit of its own, as WaitUntil has.
    if (options.while_running) {
        options.while_running(pid);
    }

    ProcessResult result;
    std::string input = options.stdin_bytes.value_or("");
    std::size_t written = 0;
    int in_fd = in_pipe[1];
    // Closing the pipe at once gives a program that reads it end of file.
    if (input.empty()) {
        ::close(in_fd);
        in_fd = -1;
    } else {
        SetNonBlocking(in_fd);
    }
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    int open_outputs = 2;
    std::array<char, 65536> buffer{};
    // A program may end without reading its input. With SIGPIPE ignored, the write then fails with
    // an error instead of killing the test runner; the old action is put back after the loop.
    const struct sigaction ignore_pipe {
        .__sigaction_handler = {SIG_IGN}, .sa_mask = {}, .sa_flags = 0, .sa_restorer = nullptr
    };
    struct sigaction old_pipe {};
    ::sigaction(SIGPIPE, &ignore_pipe, &old_pipe);
    // Leaves when both outputs have reached end of file and the input is finished, so a descendant
    // that keeps an output open also keeps the loop going until the deadline.
    while (open_outputs > 0 || in_fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // SIGKILL can't be caught, so the waitpid below gets its child. The result then has
        // timed_out set and SIGKILL as its signal, unless the child had already ended by itself.
        if (left.count() <= 0) {
            result.timed_out = true;
            ::kill(pid, SIGKILL);
            break;
        }
        std::array<pollfd, 3> fds{};
        // A closed output has -1 here, which poll passes over with no events.
        fds[0] = {out_pipe[0], POLLIN, 0};
        fds[1] = {err_pipe[0], POLLIN, 0};
        fds[2] = {in_fd, POLLOUT, 0};
        ::poll(fds.data(), in_fd >= 0 ? 3 : 2, static_cast<int>(left.count()));
        for (int i = 0; i < 2; ++i) {
            // POLLHUP may arrive with data still in the pipe, so reading goes on until read
            // returns 0 and only then is the output counted as closed.
            if (fds[static_cast<std::size_t>(i)].fd >= 0 &&
                (fds[static_cast<std::size_t>(i)].revents & (POLLIN | POLLHUP)) != 0) {
                const auto n =
                    ::read(fds[static_cast<std::size_t>(i)].fd, buffer.data(), buffer.size());
                if (n > 0) {
                    (i == 0 ? result.out : result.err)
                        .append(buffer.data(), static_cast<std::size_t>(n));
                } else {
                    ::close(fds[static_cast<std::size_t>(i)].fd);
                    (i == 0 ? out_pipe[0] : err_pipe[0]) = -1;
                    --open_outputs;
                }
            }
        }
        if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const auto n = ::write(in_fd, input.data() + written, input.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            // EAGAIN means the pipe is full, and the next round tries again. Any other error means
            // the rest can't be delivered; counting it as written leads to the close below.
            if (n < 0 && errno != EAGAIN) {
                written = input.size();
            }
            if (written >= input.size()) {
                ::close(in_fd);
                in_fd = -1;
            }
        }
    }
    ::sigaction(SIGPIPE, &old_pipe, nullptr);
    // Finds something to close only after a timeout, since the loop otherwise closed each one and
    // set it to -1.
    for (const int fd : {in_fd, out_pipe[0], err_pipe[0]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Just one of the two is filled in, so callers check signal as well as exit_code.
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

// The check runs before the clock is looked at, so a condition that already holds succeeds even
// with a timeout of zero.
bool WaitUntil(const std::function<bool()>& check, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!check()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Tells whether a handler is installed, which lets a test hold its signal back until the program
// is ready for it. A process that is gone has no status file and gives false.
bool CatchesSignal(int pid, int signal_number) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const auto mask = std::stoull(line.substr(7), nullptr, 16);
            // Signal n is bit n - 1: SIGINT is 2, so a mask of 0x2 shifted right by 1 leaves 1.
            return ((mask >> static_cast<unsigned>(signal_number - 1)) & 1U) != 0;
        }
    }
    return false;
}

std::string BuiltProgram(const std::string& name) {
    return std::string(RASTERLAB_PROGRAMS_DIR) + "/" + name;
}

std::vector<std::string> ProgramNames() {
    std::vector<std::string> names;
    // The names are separated by white space.
    std::istringstream list(RASTERLAB_PROGRAMS);
    for (std::string name; list >> name;) {
        names.push_back(name);
    }
    return names;
}

namespace {

// The directories MakeTempDir made, removed when the test program ends. Only
// by the process that made them: a death test's child ends through exit too,
// while its parent still uses them.
class TempDirs {
  public:
    TempDirs() = default;
    TempDirs(const TempDirs&) = delete;
    TempDirs& operator=(const TempDirs&) = delete;
    TempDirs(TempDirs&&) = delete;
    TempDirs& operator=(TempDirs&&) = delete;
    ~TempDirs() {
        if (::getpid() != owner_) {
            return;
        }
        for (const auto& dir : dirs_) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
    void add(const std::string& dir) { dirs_.push_back(dir); }

  private:
    // Taken at construction. A forked child inherits the value, but its own getpid differs, and so
    // the destructor leaves the directories alone.
    pid_t owner_ = ::getpid();
    std::vector<std::string> dirs_;
};

// Built on first use, so the owner is the process that first asks for a directory.
TempDirs& MadeTempDirs() {
    static TempDirs dirs;
    return dirs;
}

}  // namespace

std::string MakeTempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X's in place, which turns pattern into the real path. With TMPDIR
    // unset and the prefix rasterlab-shots it starts as /tmp/rasterlab-shots-XXXXXX.
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    MadeTempDirs().add(pattern);
    return pattern;
}

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces what the file held. The stream closes on return, so a program started afterwards finds
// the bytes there.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace testsupport
