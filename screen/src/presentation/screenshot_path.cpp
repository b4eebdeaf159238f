#include "screenshot_path.hpp"

#include <string>
#include <system_error>

namespace screen::detail {
namespace {

bool Taken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Enough for any number of programs saving at once, few enough that a
// directory that refuses every name does not keep the program busy.
constexpr int NameAttempts = 64;

}  // namespace

std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir,
                                         std::string_view program) {
    for (unsigned long n = 1;; ++n) {
        auto path = dir / (std::string(program) + "-screenshot-" + std::to_string(n) + ".png");
        if (!Taken(path)) {
            return path;
        }
    }
}

std::optional<std::filesystem::path> SaveUnderNextScreenshotPath(
    const std::filesystem::path& dir, std::string_view program,
    const std::function<bool(const std::filesystem::path&, std::string&)>& write,
    std::string& error) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        auto path = NextScreenshotPath(dir, program);
        if (write(path, error)) {
            return path;
        }
        if (!Taken(path)) {
            return std::nullopt;  // failed for its own reason, not a name taken meanwhile
        }
    }
    return std::nullopt;
}

}  // namespace screen::detail
