#pragma once

// Runs a program as a real process, for tests of what the process does:
// exit codes, output bytes, snapshots, signals.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessOptions {
    std::vector<std::string> arguments;         // after the program's name
    std::map<std::string, std::string> env;     // set on top of the test's own environment
    std::vector<std::string> unset_env;         // removed from it
    std::optional<std::string> stdin_bytes;     // nullopt: standard input is /dev/null
    bool close_stdin = false;                   // start with standard input closed
    bool close_stdout = false;                  // start with standard output closed
    std::optional<std::string> stdout_file;     // write standard output to this file instead
    std::string working_directory;              // empty: the test's own
    std::chrono::milliseconds timeout{30000};   // then the process is killed
};

struct ProcessResult {
    int exit_code = -1;    // -1 when it ended by a signal
    int signal = 0;        // the signal that ended it, else 0
    bool timed_out = false;
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options = {});

// The path of a program the build made: bin/<name>.
std::string BuiltProgram(const std::string& name);

// A fresh, empty directory under the system's temporary directory.
std::string MakeTempDir(const std::string& prefix);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace testsupport
