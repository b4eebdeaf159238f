/*
 * Builds the complete line as one string and writes it to standard error in a single call,
 * ignoring whether that write itself succeeds.
 */
#include "output_report.hpp"

#include <cstdio>
#include <string>

namespace screen::detail {

void SayOutputLost(std::string_view variable, const std::filesystem::path& path,
                   std::string_view reason) {
    const std::string line = "rasterlab: " + std::string(variable) + ": cannot write " +
                             path.string() + ": " + std::string(reason) + "\n";
    static_cast<void>(std::fputs(line.c_str(), stderr));
}

}  // namespace screen::detail
