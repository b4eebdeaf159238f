#include "screenshot_path.hpp"

#include <string>
#include <system_error>

namespace screen::detail {

std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir,
                                         std::string_view program) {
    for (unsigned long n = 1;; ++n) {
        auto path = dir / (std::string(program) + "-screenshot-" + std::to_string(n) + ".png");
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            return path;
        }
    }
}

}  // namespace screen::detail
