#pragma once

// The processes a check starts: the compiler, and the runner it builds,
// which runs the student's code under limits, in a process group of its
// own, with no RASTERLAB_ setting of the caller's.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace exercise {

// How a process ended.
struct Ending {
    bool exited = false;
    int status = 0;  // exit status when exited, else the signal that ended it
};

struct CommandResult {
    bool started = false;
    Ending ending;
    std::string output;  // standard output and error together, as written
};

// Runs a command in the current directory and waits for it.
CommandResult RunCommand(const std::vector<std::string>& arguments);

struct RunnerLimits {
    std::size_t memory_bytes = 0;  // 0: no limit (the sanitizers reserve huge address spaces)
    std::size_t output_bytes = 0;
};

// The runner, started with cases_descriptor as its descriptor 3, a pipe to
// the check as its descriptor 4, standard input from /dev/null and its
// standard output and error into a file in memory.
class RunnerProcess {
  public:
    RunnerProcess() = default;
    RunnerProcess(const RunnerProcess&) = delete;
    RunnerProcess& operator=(const RunnerProcess&) = delete;
    RunnerProcess(RunnerProcess&&) = delete;
    RunnerProcess& operator=(RunnerProcess&&) = delete;
    // Kills what is left of it.
    ~RunnerProcess();

    // false, with errno set, when it could not be started.
    bool start(const std::vector<std::string>& arguments, int cases_descriptor,
               const RunnerLimits& limits);
    // Its reports; -1 once it has closed them.
    [[nodiscard]] int records() const { return records_; }
    // Reads up to size bytes of its reports (waits for them): the count, 0
    // at their end.
    long read_records(char* into, std::size_t size) const;
    // What it printed from offset begin up to end (to what it has printed
    // so far when end is negative), at most most bytes of it. The file is
    // kept from one start to the next.
    [[nodiscard]] std::string printed(long begin, long end, std::size_t most) const;
    // Ends it and everything it started.
    void kill() const;
    // Waits for its end.
    Ending wait();

  private:
    pid_t pid_ = -1;
    int records_ = -1;
    int printed_ = -1;
};

// The name of a signal, with its description: "SIGSEGV (Segmentation fault)".
std::string SignalName(int signal);

}  // namespace exercise
