#pragma once

// The program's settings, read from its environment once, when the library
// first needs one: the one place in the library that reads the
// environment. A note on each value not taken as it stands is said then,
// once, on standard error; outputs that would share one file are refused
// then, before anything is written: a line naming each pair, and exit
// status 2.

#include "settings.hpp"

namespace screen::detail {

inline constexpr int SameFileExitCode = 2;

const Settings& ProgramSettings();

// Reads the environment again, for tests that change it between runs of
// the library in one process.
void ReloadProgramSettings();

}  // namespace screen::detail
