// The textbook routines a student may write, with the cases the textbook
// gives them; and the name a check finds them by when a course grades a
// program's routine against one of them (--against EightWayLine). What
// each reads and works in is its watch declaration (textbook_watch.cpp).

#include <vector>

#include "screen/exercise.hpp"
#include "screen/watch.hpp"
#include "textbook_watch.hpp"

namespace {

using screen::exercise::Inputs;

// A check runs the routines alone, so the exercise declares them itself.
const screen::watch::Declaration Watched{textbook::WatchedRoutines()};

// X1, Y1, X2, Y2: from the middle of the screen into each of the eight
// octants, then a single point, a horizontal, a diagonal and the segment
// practice draws by default.
const std::vector<Inputs> Segments = {
    {320, 175, 380, 195}, {320, 175, 340, 235}, {320, 175, 300, 235}, {320, 175, 260, 195},
    {320, 175, 260, 155}, {320, 175, 300, 115}, {320, 175, 340, 115}, {320, 175, 380, 155},
    {100, 100, 100, 100}, {10, 10, 70, 10},     {10, 10, 50, 50},     {10, 10, 70, 30},
};

// Radius, CentreX, CentreY: a point, the smallest circles, the circle of
// circles and the largest the screen holds.
const std::vector<Inputs> Circles = {
    {0, 320, 175}, {1, 320, 175}, {2, 100, 100}, {40, 150, 150}, {170, 320, 175},
};

const screen::exercise::Table Exercises{
    "textbook",
    {
        {.name = "RealDdaLine", .cases = Segments},
        {.name = "EightWayLine", .cases = Segments, .helpers = {"Sign"}},
        {.name = "MidpointCircle", .cases = Circles, .helpers = {"Plot8"}},
        {.name = "OneTurnCircle", .cases = Circles},
    }};

}  // namespace
