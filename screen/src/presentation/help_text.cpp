#include "help_text.hpp"

namespace screen::detail {

std::vector<std::string> HelpLines(const std::vector<std::string>& display_keys) {
    std::vector<std::string> lines{
        "Watching the program draw",
        "",
        "F1          this help",
        "F2          info line (and the frame round the step) on / off",
        "F3          magnifier on / off",
        "F4, wheel   magnifier larger (Shift+F4, wheel: smaller)",
        "F5, Pause   pause / go on",
        "F6 / F7     half / twice the speed",
        "F8          start / stop a recording (<program>-<n>.gif)",
        "Left        one step back (pauses)",
        "Right       one step forward; at the end the program draws its next call",
        "Home        start of this picture (again: the one before)",
        "End         back to the live picture",
    };
    lines.insert(lines.end(), display_keys.begin(), display_keys.end());
    lines.emplace_back("");
    lines.emplace_back("Typing and Enter go to the program as always.");
    return lines;
}

}  // namespace screen::detail
