#pragma once

// What a check says of one case: passed, or where and how it failed, in
// the words every report uses (the text on the terminal, results.json,
// the JUnit XML). A hidden case is only its number and its result.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "exercise_case.hpp"
#include "routine_catalogue.hpp"
#include "routine_run.hpp"
#include "student_run.hpp"

namespace exercise {

struct CaseOutcome {
    std::size_t number = 0;
    Visibility visibility = Visibility::Visible;
    bool shown = true;  // visible, or hidden and shown all the same (--show-hidden)
    bool passed = false;
    std::string name;     // "case 2: BresenhamX1=560 BresenhamY1=50 …", or "case 2"
    std::string result;   // "passed", "failed at step 6", "did not finish within 5 s"
    std::string details;  // the lines that tell how, for a case that is shown
};

// What the judging of a check knows, the same for every case.
struct Judging {
    const screen::detail::KnownRoutine* routine = nullptr;    // the student's
    const screen::detail::KnownRoutine* reference = nullptr;  // the program's, or --against's
    bool strict = false;                                      // a global left otherwise fails
    bool show_hidden = false;
    double time_limit = 5;
    unsigned long call_limit = 0;
    std::size_t memory_limit = 0;
    std::size_t output_limit = 0;
};

// expected_left: the globals the program's own routine left, when its
// globals are the student's to compare with (not with --against).
CaseOutcome Judge(const Judging& judging, std::size_t number, const Case& c,
                  const screen::detail::RecordedRun& expected,
                  std::optional<std::span<const double>> expected_left, const StudentCase& student);

// A case that was not run: the student's file did not compile.
CaseOutcome NotRun(const Judging& judging, std::size_t number, const Case& c,
                   const std::string& why);

// "PutPixel(561,46,9)"
std::string CallText(const PlottedPixel& pixel);

}  // namespace exercise
