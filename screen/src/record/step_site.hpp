#pragma once

// The lines of the program's source a drawing step was made at: the line
// of the PutPixel, and the line that called the helper holding it when a
// routine says so (screen::watch::CalledFrom).

#include <cstdint>

namespace screen::detail {

struct SourceLine {
    const char* file = nullptr;  // as the compiler named it; lives as long as the program
    std::uint32_t line = 0;
    [[nodiscard]] bool known() const { return file != nullptr && line > 0; }
    friend bool operator==(const SourceLine&, const SourceLine&) = default;
};

struct StepSite {
    SourceLine call;
    SourceLine via;
    friend bool operator==(const StepSite&, const StepSite&) = default;
};

// The line of the CalledFrom that lives now, if one does.
SourceLine CurrentCaller();

}  // namespace screen::detail
