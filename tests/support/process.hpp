#pragma once

// Runs a program as a real process, for tests of what the process does:
// exit codes, output bytes, snapshots, signals.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessOptions {
    std::vector<std::string> arguments;      // after the program's name
    std::map<std::string, std::string> env;  // set on top of the test's own environment
    std::vector<std::string> unset_env;      // removed from it
    std::optional<std::string> stdin_bytes;  // nullopt: standard input is /dev/null
    bool close_stdin = false;                // start with standard input closed
    bool close_stdout = false;               // start with standard output closed
    std::optional<std::string> stdout_file;  // write standard output to this file instead
    // A descriptor of the test's to hand over as standard input or output
    // (a pipe the test keeps open, a terminal, /dev/full …); the test keeps
    // its own copy and closes it.
    std::optional<int> stdin_fd;
    std::optional<int> stdout_fd;
    // Run the program as this user (only when the test runs as root), so
    // that file permissions mean something.
    std::optional<std::string> user;
    // Called with the child's process id as soon as it has started, before
    // its output is collected: to send it signals, type into its terminal…
    std::function<void(int pid)> while_running;
    // The largest file the program may write, in bytes (RLIMIT_FSIZE).
    std::optional<unsigned long> file_size_limit;
    std::string working_directory;             // empty: the test's own
    std::chrono::milliseconds timeout{30000};  // then the process is killed
};

// Exit codes of a child that never became the program: it could not switch
// user or enter the working directory, or could not execute the program.
inline constexpr int CouldNotSetUp = 126;
inline constexpr int CouldNotExecute = 127;

struct ProcessResult {
    int exit_code = -1;  // -1 when it ended by a signal
    int signal = 0;      // the signal that ended it, else 0
    bool timed_out = false;
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options = {});

// Polls check every few milliseconds until it holds or timeout passes;
// returns whether it held.
bool WaitUntil(const std::function<bool()>& check,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));

// Whether the process has a handler installed for the signal (read from
// /proc), i.e. it has got far enough to act on it.
bool CatchesSignal(int pid, int signal_number);

// The path of a program the build made, in the programs' directory.
std::string BuiltProgram(const std::string& name);

// The names of rasterlab's programs (programs.txt), in its order.
std::vector<std::string> ProgramNames();

// The programs a table of expectations has rows for, in its order: a test
// of every program compares them with ProgramNames(), so that a program
// added to the list is not left out of it.
template <class Rows>
std::vector<std::string> ProgramsOf(const Rows& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) {
        names.emplace_back(row.program);
    }
    return names;
}

// A fresh, empty directory under the system's temporary directory, removed
// with what it holds when the test program ends.
std::string MakeTempDir(const std::string& prefix);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace testsupport
