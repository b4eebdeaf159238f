#pragma once

// What the screen services may show of the circle routines at every step:
// their inputs, working globals, ideal circles and colours. The program
// declares them; the practice program runs them on inputs of its own.

#include <vector>

#include "screen/watch.hpp"

namespace circles {

// ParamCircle and BresenhamCircle, in the order the program draws them.
const std::vector<screen::watch::Routine>& WatchedRoutines();

}  // namespace circles
