#pragma once

// `new`: a starter for a routine, which compiles as it stands: the
// routine's definition with an empty body, and above it what the routine
// is given, works in and draws in, all from its watch declaration.

#include <string>

#include "routine_catalogue.hpp"

namespace exercise {

// file_name is the name the check hint shows.
std::string StarterText(const screen::detail::KnownRoutine& routine, const std::string& file_name);

// Writes it, never over an existing file: empty when written, else why not.
std::string WriteStarter(const std::string& path, const std::string& text);

}  // namespace exercise
