#pragma once

// What the screen services may show of the line routines at every step:
// their inputs, working globals, ideal segments and colours. The program
// declares them; the practice program runs them on inputs of its own.

#include <vector>

#include "screen/watch.hpp"

namespace lines {

// StepLine, DdaLine and BresenhamLine, in the order the program draws them.
const std::vector<screen::watch::Routine>& WatchedRoutines();

}  // namespace lines
