// The circle routines a student may write in place of the program's own,
// with the circles the program gives them (its main block stores these
// values before each call). What each reads and works in is its watch
// declaration (circles_watch.cpp).

#include "circles_routines.hpp"
#include "circles_watch.hpp"
#include "screen/exercise.hpp"
#include "screen/watch.hpp"

namespace {

using namespace circles;

// A check runs the routines alone, so the exercise declares them itself.
const screen::watch::Declaration Watched{WatchedRoutines()};

const screen::exercise::Table Exercises{
    "circles",
    {
        // Radius, CentreX, CentreY.
        {.name = "ParamCircle", .cases = {{40, 50, 150}}},
        // Radius, PointX, PointY, CentreXY.
        {.name = "BresenhamCircle", .cases = {{40, 0, 0, 150}}, .helpers = {"Plot4"}},
    }};

}  // namespace
