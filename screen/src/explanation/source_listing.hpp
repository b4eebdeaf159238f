#pragma once

// The source panel of a step: the lines of the routine's own source around
// the line that made the step, that line marked; for a step a helper made
// for its routine (a step of BresenhamCircle's walk, plotted in Plot4), the
// routine's line that called the helper too, so that the branch taken
// shows; and what sets the routine apart from the textbook form.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "watch_log.hpp"
#include "watch_registry.hpp"

namespace screen::detail {

struct SourceExcerpt {
    std::string path;  // from the project's top: "circles/plot4.cpp"
    std::uint32_t first_line = 1;
    std::vector<std::string> lines;   // tabs as blanks
    std::vector<std::size_t> marked;  // into lines: the lines that made the step
};

struct SourceView {
    std::string routine;
    std::vector<SourceExcerpt> excerpts;  // the routine's line first, then the helper's
    std::string about;
};

// The file's lines from first to last (1-based, both included, clamped).
SourceExcerpt Excerpt(const watch::SourceFile& file, std::uint32_t first, std::uint32_t last);

// The panel of a step of a routine call, in at most lines lines of source
// (two excerpts share them); nullopt for a step of no routine, or of one
// whose source was not embedded.
std::optional<SourceView> BuildSourceView(const WatchRegistry& registry, const WatchLog& log,
                                          std::uint64_t step, std::size_t lines);

}  // namespace screen::detail
