#pragma once

// A teacher's cases file: CSV, a header row naming the routine's input
// globals in any order (BresenhamX1,BresenhamY1,BresenhamX2,BresenhamY2)
// and, optionally, a visibility column (visible or hidden, empty meaning
// visible); then one row per case, each value a 16-bit integer. Blank lines
// are skipped; fields may be quoted.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exercise_case.hpp"
#include "routine_catalogue.hpp"

namespace exercise {

struct CasesFile {
    std::vector<Case> cases;
    // Why the file is refused ("cases.csv:4: BresenhamX2 is 70000, not a
    // 16-bit integer"), empty when it is not. Each case's source names the
    // file and its line.
    std::string error;
};

CasesFile ParseCases(std::string_view text, const std::string& file_name,
                     const screen::detail::KnownRoutine& routine);
CasesFile ReadCasesFile(const std::filesystem::path& path,
                        const screen::detail::KnownRoutine& routine);

// The program's own cases in the same format, with the header row.
std::string ProgramCasesCsv(const screen::detail::KnownRoutine& routine);

}  // namespace exercise
