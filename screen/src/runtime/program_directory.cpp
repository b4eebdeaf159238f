/*
 * Reads the kernel's link to the running executable and resolves configured relative paths against
 * its directory.
 */
#include "program_directory.hpp"

#include <system_error>

namespace screen::detail {

std::optional<std::filesystem::path> ProgramDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return executable.parent_path();
}

std::optional<std::filesystem::path> FromProgramDirectory(const std::filesystem::path& relative) {
    auto directory = ProgramDirectory();
    if (!directory) {
        return std::nullopt;
    }
    // Purely textual: /opt/bin with ../share gives /opt/share, whether or not that exists.
    return (*directory / relative).lexically_normal();
}

}  // namespace screen::detail
