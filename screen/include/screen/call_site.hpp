#pragma once

// Where in the program's source a call was made: PutPixel takes its
// caller's line by a default argument, so that the window can show the
// line of the routine that plotted each pixel. std::source_location where
// the C++ library has it; the browser build's library does not yet, and
// there the same is had from the compiler's builtins.

#include <cstdint>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace screen {

#if defined(__cpp_lib_source_location)

using CallSite = std::source_location;

#else

class CallSite {
  public:
    static constexpr CallSite current(const char* file = __builtin_FILE(),
                                      std::uint_least32_t line = __builtin_LINE()) noexcept {
        CallSite site;
        site.file_ = file;
        site.line_ = line;
        return site;
    }
    constexpr CallSite() noexcept = default;
    [[nodiscard]] constexpr std::uint_least32_t line() const noexcept { return line_; }
    [[nodiscard]] constexpr const char* file_name() const noexcept { return file_; }

  private:
    const char* file_ = "";
    std::uint_least32_t line_ = 0;
};

#endif

}  // namespace screen
