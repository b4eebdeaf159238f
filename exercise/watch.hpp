#pragma once

// `check --watch`: one case of the student's run shown in the watched
// window, as the check saw it, call by call, beside the program's run of
// it: the difference overlay marks what one plots and the other does not,
// the table shows both runs' values side by side, and the view pauses at
// the first difference with the magnifier there.

#include <span>
#include <string>

#include "routine_catalogue.hpp"
#include "routine_run.hpp"
#include "student_run.hpp"

namespace exercise {

struct WatchedCase {
    const screen::detail::KnownRoutine* routine = nullptr;    // the student's
    const screen::detail::KnownRoutine* reference = nullptr;  // the program's, or --against's
    std::size_t number = 0;                                   // 1-based
    std::span<const double> start;  // the routine's globals as the case begins
    const screen::detail::RecordedRun* expected = nullptr;
    const StudentCase* student = nullptr;
};

// Shows the case until Enter; false, with why, when no window can be had.
bool WatchCase(const WatchedCase& watched, std::string& why);

}  // namespace exercise
