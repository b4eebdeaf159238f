#pragma once

// How a lost output is said: one line on standard error naming the setting
// that asked for it, the file and the system's reason,
//
//     rasterlab: RASTERLAB_TABLE: cannot write /tmp/x/table.csv: No space left on device
//
// The run goes on and finishes what it can; the output's owner remembers
// the loss, and the run ends with exit status 3 (OutputLostExitCode).

#include <filesystem>
#include <string_view>

namespace screen::detail {

inline constexpr int OutputLostExitCode = 3;

void SayOutputLost(std::string_view variable, const std::filesystem::path& path,
                   std::string_view reason);

}  // namespace screen::detail
