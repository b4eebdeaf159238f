#pragma once

// Every file a run writes on request, in a directory of the test's, and the
// check that each is either absent or whole however the run ended: the
// snapshots and the film decode, the table's rows are complete, the trace
// and the comparison end on a whole line, and nothing half-written or
// temporary is left beside them.

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

struct RunOutputs {
    explicit RunOutputs(std::filesystem::path where) : directory(std::move(where)) {}

    std::filesystem::path directory;
    [[nodiscard]] std::filesystem::path snapshots() const { return directory / "shots"; }
    [[nodiscard]] std::filesystem::path trace() const { return directory / "trace.txt"; }
    [[nodiscard]] std::filesystem::path table() const { return directory / "table.csv"; }
    [[nodiscard]] std::filesystem::path comparison() const { return directory / "comparison.md"; }
    [[nodiscard]] std::filesystem::path recording() const { return directory / "film.gif"; }

    // The variables that ask for all of them.
    [[nodiscard]] std::map<std::string, std::string> env() const;
};

// Adds a failure for each output that is there but not whole, and for any
// other file in the directory. Returns how many outputs are there (whole
// or not).
int ExpectEachOutputAbsentOrWhole(const RunOutputs& outputs, const std::string& program);

// Whether the file is a table of complete rows: each line ended, each with
// as many fields as the header (fields quoted as RFC 4180 says).
bool WholeCsv(const std::string& text);

}  // namespace testsupport
