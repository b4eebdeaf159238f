#pragma once

// Standard output as the text screen: code page 866 text goes out in the
// locale's character set, every write checked.

#include <string>
#include <string_view>

namespace screen::detail {

// Writes all of text to standard output in the locale's character set;
// 0, or the run-time error code of the failure.
[[nodiscard]] int WriteText(std::string_view cp866);
// The same for bytes that need no transcoding.
[[nodiscard]] int WriteBytes(std::string_view bytes);

}  // namespace screen::detail
