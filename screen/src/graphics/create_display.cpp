#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "display.hpp"
#include "headless_display.hpp"

namespace screen::detail {

std::unique_ptr<Display> CreateDisplay(std::string_view program_name) {
    const char* value = std::getenv("RASTERLAB_DISPLAY");
    const std::string_view wanted = value == nullptr ? "auto" : value;
    if (wanted == "headless") {
        return CreateHeadlessDisplay();
    }
    if (wanted == "none") {
        return CreateNoDisplay();
    }
    if (wanted != "window" && wanted != "auto" && !wanted.empty()) {
        static_cast<void>(std::fprintf(
            stderr, "rasterlab: unknown RASTERLAB_DISPLAY=%s (window, headless, none, auto)\n",
            value));
    }
    // A window that cannot be opened here leaves no adapter to show on.
    auto window = CreateWindowDisplay(program_name);
    return window ? std::move(window) : CreateNoDisplay();
}

}  // namespace screen::detail
