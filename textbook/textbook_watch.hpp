#pragma once

// What the screen services may show of the textbook routines at every
// step: their inputs, working globals, ideal shapes and colours. The
// practice program runs them on inputs of its own, and an exercise grades
// a student's routine against them.

#include <vector>

#include "screen/watch.hpp"

namespace textbook {

// RealDdaLine, EightWayLine, MidpointCircle and OneTurnCircle.
const std::vector<screen::watch::Routine>& WatchedRoutines();

}  // namespace textbook
