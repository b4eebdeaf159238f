#pragma once

// A report or a starter written whole or not at all, through the library's
// one writer (output_file.hpp), so that a grader never reads half a
// results.json.

#include <cstdint>
#include <string>
#include <string_view>

namespace exercise {

enum class Replace : std::uint8_t { Yes, No };

// Empty when written; else why not. With Replace::No an existing file
// stays as it is and is the reason.
std::string WriteWholeFile(const std::string& path, std::string_view bytes,
                           Replace replace = Replace::Yes);

}  // namespace exercise
