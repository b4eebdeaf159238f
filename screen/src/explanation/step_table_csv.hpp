#pragma once

// RASTERLAB_TABLE=FILE.csv: one row per drawing step, as a lab sheet would
// list it: step, call (as the trace writes it), x, y, colour (of a
// PutPixel; empty for other calls), routine, routine_call, and then every
// watched value by name. A row fills in the values of its own routine only;
// the columns of other routines, and all of them on a row of no routine,
// stay empty. When a routine names the moves of a walk (BresenhamCircle),
// a last column, move, says each of its steps' move (H, D, V). Fields are
// quoted as RFC 4180 says: a field holding a comma,
// a double quote or a line break is put in double quotes, its quotes
// doubled.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "plotted_pixel.hpp"
#include "step_attribution.hpp"
#include "trace.hpp"
#include "watch_registry.hpp"
#include "watched_values.hpp"

namespace screen::detail {

std::string CsvField(std::string_view text);

// The header line, without its line end.
std::string CsvHeader(const WatchRegistry& registry);

struct TableStep {
    long long number = 0;  // 1, 2, … as the timeline counts steps
    // The call, which the row writes as the trace does.
    std::string_view name;
    std::span<const TraceArg> args;
    std::optional<PlottedPixel> pixel;
    // The call is PutPixel(x,y,colour) of the pixel, and args are left out.
    bool pixel_call = false;
    StepOwner owner;
    char move = 0;  // of a walk's step, 0 for none
};

// One row with its line end, written from out on, which has room for
// MostCsvRowLength bytes (the row may write past its end within them), with
// the values' texts kept in texts, as a run writes every step's row;
// returns its end. The values are sample's, or with an empty sample the
// globals' as they are now.
std::size_t MostCsvRowLength(const TableStep& step, WatchedTexts& texts);
char* PutCsvRow(char* out, const TableStep& step, std::span<const Real> sample,
                WatchedTexts& texts);

// One row on its own, without its line end.
std::string CsvRow(const WatchRegistry& registry, const TableStep& step,
                   std::span<const Real> sample);

}  // namespace screen::detail
