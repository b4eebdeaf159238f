#pragma once

// Standard output as the text screen: code page 866 text goes out in the
// locale's character set, every write checked.

#include <string>
#include <string_view>

namespace screen::detail {

enum class Charset : unsigned char { Utf8, Cp866 };

// The character set of LC_CTYPE as the environment sets it: code page 866
// when the locale's codeset is CP866 or IBM866, UTF-8 for every other one
// (UTF-8 itself, and the C locale's ASCII, which would lose every letter).
[[nodiscard]] Charset CharsetOfCodeset(std::string_view codeset);
[[nodiscard]] Charset LocaleCharset();

[[nodiscard]] std::string Transcode(std::string_view cp866, Charset charset);

// Writes all of text to standard output in the locale's character set;
// 0, or the run-time error code of the failure.
[[nodiscard]] int WriteText(std::string_view cp866);
// The same for bytes that need no transcoding.
[[nodiscard]] int WriteBytes(std::string_view bytes);

}  // namespace screen::detail
