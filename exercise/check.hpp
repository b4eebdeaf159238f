#pragma once

// `check`: the program built with the student's routine in place of its
// own, both run on the program's cases, the teacher's and any drawn from a
// seed, their PutPixel calls compared in order, and the reports written.

#include <cstddef>
#include <optional>
#include <string>

namespace exercise {

struct CheckOptions {
    std::string program;
    std::string routine;
    std::string file;
    std::optional<std::string> cases_file;
    std::optional<std::string> report;
    std::optional<std::string> junit;
    std::optional<std::string> against;
    std::optional<std::size_t> random_count;
    std::string seed;
    bool strict = false;
    bool show_hidden = false;
    double time_limit = 5;
    unsigned long call_limit = 1000000;
    std::string compiler;  // empty: the one the kit was built with
};

// The exit status: 0 every case passed, 1 some failed, 2 nothing was
// graded (the reason on standard error).
int Check(const CheckOptions& options);

}  // namespace exercise
