/*
 * Works out the install prefix from the running executable's /proc link.
 */
#include "program_prefix.hpp"

#include <system_error>

namespace screen::detail {

std::optional<std::filesystem::path> ProgramPrefix() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    // Drops the file name, then its directory: /opt/bin/demo gives /opt.
    return executable.parent_path().parent_path();
}

}  // namespace screen::detail
