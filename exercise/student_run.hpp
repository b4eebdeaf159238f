#pragma once

// The student's runner over all the cases: each case timed, each compared
// call by call with the expected calls as it streams in, the runner
// started again after a case that ended it (a crash, an exit, an endless
// loop, too many calls).

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comparison.hpp"
#include "process.hpp"

namespace exercise {

struct StudentCase {
    enum class End : std::uint8_t {
        Returned,
        Threw,
        OutOfMemory,
        CallLimit,
        TimedOut,
        Crashed,  // status: the signal
        Exited,   // status: the exit status
        Garbled,  // its reports could not be read
    };
    End end = End::Returned;
    int status = 0;
    bool before_it_began = false;  // ended before the case began (its static set-up)
    std::vector<PlottedPixel> calls;
    // Where its calls first part from the expected ones, and its step
    // values at that call when it made one.
    std::optional<std::size_t> first_difference;
    std::vector<double> values_there;
    std::vector<double> left;  // Returned: its globals on return
    std::string thrown;        // Threw: the type and message
    std::string printed;       // what it printed during the case, perhaps cut short
};

struct StudentRun {
    std::vector<std::string> runner;  // the command, less its first case and call limit
    std::size_t step_values = 0;
    std::size_t globals = 0;
    std::chrono::duration<double> time_limit{5.0};
    unsigned long call_limit = 1000000;
    RunnerLimits limits;
    std::size_t most_printed = 4096;  // kept of each case's output
};

// Runs cases 0 .. count - 1 (cases_descriptor holds them). expected(k) is
// asked for case k's expected calls when the case begins and must stay
// valid until done(k, …) has been told how it went. false, with why, when
// the runner could not be run at all.
bool RunStudent(const StudentRun& run, int cases_descriptor, std::size_t count,
                const std::function<std::span<const PlottedPixel>(std::size_t)>& expected,
                const std::function<void(std::size_t, StudentCase&&)>& done, std::string& why);

}  // namespace exercise
