#pragma once

// A check's reports: the text on the terminal, the autograder results of
// the common grading services (--report results.json) and JUnit XML
// (--junit). All three say the same of each case; a hidden case is its
// number and result only, unless the check shows it.

#include <string>
#include <string_view>
#include <vector>

#include "case_outcome.hpp"

namespace exercise {

struct CheckReport {
    std::string title;            // what was checked against what
    std::string compiler_output;  // the compiler's warnings (or errors)
    std::vector<CaseOutcome> cases;
};

// "8 cases: 7 passed, 1 failed."
std::string Summary(const CheckReport& report);

std::string TextReport(const CheckReport& report);

// {"score", "max_score", "output", "tests": [{"name", "score", "max_score",
// "status", "output", "visibility"}]}: a point a case.
std::string JsonReport(const CheckReport& report);

// One testsuite, one testcase a case, a failure with its message for one
// that failed.
std::string JunitReport(const CheckReport& report, std::string_view suite);

// text with every byte that is not UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace exercise
