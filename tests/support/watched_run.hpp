#pragma once

// Runs a demo program on the headless screen with its routines watched,
// and reads back what the watch wrote: the step table (a CSV file), the
// trace and the comparison table.

#include <map>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace testsupport {

struct WatchedRun {
    ProcessResult result;
    std::string table;       // RASTERLAB_TABLE's CSV
    std::string trace;       // RASTERLAB_TRACE, with RASTERLAB_TRACE_VARS=1
    std::string comparison;  // RASTERLAB_COMPARE's Markdown
};

WatchedRun RunWatched(const std::string& program, const std::string& typed);

// A CSV text as RFC 4180 writes it: one map from the header's names to
// the fields per row.
using CsvRow = std::map<std::string, std::string>;
std::vector<CsvRow> ParseCsv(const std::string& text);

}  // namespace testsupport
