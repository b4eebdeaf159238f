// The circle routines a student may write in place of the program's own,
// with the circles the program gives them (its main block stores these
// values before each call). What each reads and works in is its watch
// declaration (circles_watch.cpp).

#include "circles_routines.hpp"
#include "screen/exercise.hpp"

namespace {

using namespace circles;

const screen::exercise::Table Exercises{
    "circles",
    {
        // Radius, CentreX, CentreY.
        {.name = "ParamCircle", .call = ParamCircle, .cases = {{40, 50, 150}}},
        // Radius, PointX, PointY, CentreXY.
        {.name = "BresenhamCircle",
         .call = BresenhamCircle,
         .cases = {{40, 0, 0, 150}},
         .helpers = {"Plot4"}},
    }};

}  // namespace
