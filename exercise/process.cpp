/*
 * Runs child processes in two ways. RunCommand starts a tool, gathers its output through a pipe
 * and waits for it. RunnerProcess starts a runner in its own process group under limits, with
 * records coming back through a pipe and printed text through a memory file. Its pid_ is the
 * shared state: start sets it, kill uses it and wait clears it, so a runner has to be waited for
 * before the next start.
 */
#include "process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "cleanup.hpp"

namespace exercise {
namespace {

// argv for execve; the strings outlive it.
std::vector<char*> Argv(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) {
        argv.push_back(
            const_cast<char*>(argument.c_str()));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    }
    // execve finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

// The caller's environment without its RASTERLAB_ settings, which would
// send the runner's drawing to a trace or a table.
std::vector<char*> RunnerEnvironment() {
    // Holds pointers into the caller's environment, not copies, so that must stay unchanged until
    // the exec.
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("RASTERLAB_")) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(nullptr);
    return environment;
}

// An exit with 3 gives {true, 3}; a death by SIGKILL gives {false, 9}.
Ending EndingOf(int status) {
    if (WIFEXITED(status)) {
        return Ending{true, WEXITSTATUS(status)};
    }
    return Ending{false, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

Ending WaitFor(pid_t pid) {
    int status = 0;
    // A signal handled in this process can interrupt the wait, which is then taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return EndingOf(status);
}

void Limit(int resource, rlim_t value) {
    // Soft and hard limit are equal, so an unprivileged child cannot raise its own again.
    const rlimit limit{value, value};
    static_cast<void>(::setrlimit(resource, &limit));
}

// In the child, before exec: only async-signal-safe calls.
[[noreturn]] void ExecFailed() {
    ::_exit(127);
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& arguments) {
    CommandResult result;
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        return result;
    }
    // Built before the fork, because allocating memory in the child is not async-signal-safe.
    auto argv = Argv(arguments);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
        }
        ::execvp(argv[0], argv.data());
        ExecFailed();
    }
    ::close(output[1]);
    // The parent's copy of the write end is closed by now; while it stayed open, the reads below
    // would not see the end of the output.
    if (pid < 0) {
        ::close(output[0]);
        return result;
    }
    char chunk[4096];
    // The pipe is drained before the wait. In the other order a child with more output than the
    // pipe holds would block on writing while this side blocked on its exit.
    for (;;) {
        const ssize_t got = ::read(output[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        result.output.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    result.ending = WaitFor(pid);
    // 127 is what the child exits with when exec fails. A command that itself exits with 127
    // counts as not started too.
    result.started = !(result.ending.exited && result.ending.status == 127);
    return result;
}

RunnerProcess::~RunnerProcess() {
    // Killed first, since the wait would otherwise last as long as the runner cares to run.
    kill();
    if (pid_ > 0) {
        wait();
    }
    if (records_ >= 0) {
        ::close(records_);
    }
    if (printed_ >= 0) {
        ::close(printed_);
    }
}

bool RunnerProcess::start(const std::vector<std::string>& arguments, int cases_descriptor,
                          const RunnerLimits& limits) {
    int records[2];
    if (::pipe2(records, O_CLOEXEC) != 0) {
        return false;
    }
    // Made once and kept for later starts. The descriptors share one file offset, so a new
    // runner's text follows that of the one before.
    if (printed_ < 0) {
        printed_ = ::memfd_create("printed", MFD_CLOEXEC);
        if (printed_ < 0) {
            ::close(records[0]);
            ::close(records[1]);
            return false;
        }
    }
    auto argv = Argv(arguments);
    auto environment = RunnerEnvironment();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Its own group, so that whatever it starts ends with it; and it
        // ends with the check.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after prctl. If it died before, getppid
        // no longer matches the pid taken ahead of the fork.
        if (::getppid() != parent) {
            ::_exit(127);
        }
        const int null = ::open("/dev/null", O_RDONLY);
        // Descriptors 3 and 4 are taken from sources above them.
        const int cases = ::fcntl(cases_descriptor, F_DUPFD_CLOEXEC, 10);
        // Were records[1] itself 3, the dup2 onto 3 would close it before it was copied to 4;
        // copies from 10 up rule that out. They close on exec, while 0 to 4 stay open.
        const int to_check = ::fcntl(records[1], F_DUPFD_CLOEXEC, 10);
        if (null < 0 || cases < 0 || to_check < 0 || ::dup2(null, STDIN_FILENO) < 0 ||
            ::dup2(printed_, STDOUT_FILENO) < 0 || ::dup2(printed_, STDERR_FILENO) < 0 ||
            ::dup2(cases, 3) < 0 || ::dup2(to_check, 4) < 0) {
            ExecFailed();
        }
        ::lseek(3, 0, SEEK_SET);
        if (limits.memory_bytes > 0) {
            Limit(RLIMIT_AS, limits.memory_bytes);
        }
        if (limits.output_bytes > 0) {
            Limit(RLIMIT_FSIZE, limits.output_bytes);
        }
        Limit(RLIMIT_CORE, 0);
        ::execve(argv[0], argv.data(), environment.data());
        ExecFailed();
    }
    ::close(records[1]);
    if (pid < 0) {
        ::close(records[0]);
        return false;
    }
    // Both sides, so that the signal to the group cannot miss it.
    ::setpgid(pid, pid);
    pid_ = pid;
    // The group's number equals the runner's pid, because setpgid made it the leader.
    KilledOnSignal(pid);
    if (records_ >= 0) {
        ::close(records_);
    }
    records_ = records[0];
    return true;
}

// Gives 0 at the end of the records and on a read error alike. A read may return less than size,
// so a record can arrive in pieces.
long RunnerProcess::read_records(char* into, std::size_t size) const {
    for (;;) {
        const ssize_t got = ::read(records_, into, size);
        if (got >= 0 || errno != EINTR) {
            return got < 0 ? 0 : static_cast<long>(got);
        }
    }
}

std::string RunnerProcess::printed(long begin, long end, std::size_t most) const {
    std::string printed;
    if (printed_ < 0) {
        return printed;
    }
    char chunk[4096];
    auto at = static_cast<off_t>(begin);
    // A negative end means up to what has been printed so far. From 100 to 5000, with most large
    // enough, the reads are 4096 and then 804 bytes.
    while (printed.size() < most && (end < 0 || at < end)) {
        std::size_t want = std::min(sizeof chunk, most - printed.size());
        if (end >= 0) {
            want = std::min(want, static_cast<std::size_t>(end - at));
        }
        // pread leaves the shared file offset alone; moving it would change where the runner
        // writes next.
        const ssize_t got = ::pread(printed_, chunk, want, at);
        if (got <= 0) {
            break;
        }
        printed.append(chunk, static_cast<std::size_t>(got));
        at += got;
    }
    return printed;
}

// A negative pid addresses the whole group. Nothing is reaped and pid_ stays set, so wait still
// has to follow.
void RunnerProcess::kill() const {
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
    }
}

Ending RunnerProcess::wait() {
    if (pid_ <= 0) {
        return {};
    }
    const Ending ending = WaitFor(pid_);
    // Whatever it started goes with it.
    ::kill(-pid_, SIGKILL);
    // Once reaped, the number may go to another process, so both the signal handler and pid_ must
    // let go of it. A second wait then returns a default Ending.
    KilledOnSignal(0);
    pid_ = -1;
    return ending;
}

// Signal 11 gives "SIGSEGV (Segmentation fault)" on Linux; a number without an abbreviation is
// written as "signal N".
std::string SignalName(int signal) {
    const char* abbreviation = ::sigabbrev_np(signal);
    const char* description = ::sigdescr_np(signal);
    std::string name = abbreviation != nullptr ? "SIG" + std::string(abbreviation)
                                               : "signal " + std::to_string(signal);
    if (description != nullptr) {
        name += " (" + std::string(description) + ")";
    }
    return name;
}

}  // namespace exercise
