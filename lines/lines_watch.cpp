// What the screen services show of the line routines at every step: the
// end points each call is given, the globals it works in, the segment it
// approximates and the colour it draws in. Dx, Dy and I are shared by DdaLine and BresenhamLine and
// so are shown for both; the steps are told apart by the globals each
// routine alone works in. SignX and SignY are left out: DdaStartSigns sets
// them to 0 on every call.

#include "lines_watch.hpp"

#include "lines_routines.hpp"

namespace lines {
namespace {

using screen::watch::Segment;

// The exact y of the line at the current column, before Round: the value a
// lab sheet puts beside the pixel's y.
Real StepExactY() {
    return Real(StepX) * Slope + Intercept;
}

}  // namespace

const std::vector<screen::watch::Routine>& WatchedRoutines() {
    static const std::vector<screen::watch::Routine> routines{
        {.name = "StepLine",
         .inputs = {{"StepX1", StepX1}, {"StepY1", StepY1}, {"StepX2", StepX2}, {"StepY2", StepY2}},
         .working = {{"StepX", StepX},
                     {"Slope", Slope},
                     {"Intercept", Intercept},
                     {"exact_y", StepExactY}},
         .ideal = Segment{StepX1, StepY1, StepX2, StepY2},
         .run = StepLine,
         .colour = screen::White},
        {.name = "DdaLine",
         .inputs = {{"DdaX1", DdaX1}, {"DdaY1", DdaY1}, {"DdaX2", DdaX2}, {"DdaY2", DdaY2}},
         .working = {{"DdaLength", DdaLength},
                     {"I", I},
                     {"DdaX", DdaX},
                     {"DdaY", DdaY},
                     {"Dx", Dx},
                     {"Dy", Dy}},
         .ideal = Segment{DdaX1, DdaY1, DdaX2, DdaY2},
         .run = DdaLine,
         .colour = screen::LightRed},
        {.name = "BresenhamLine",
         .inputs = {{"BresenhamX1", BresenhamX1},
                    {"BresenhamY1", BresenhamY1},
                    {"BresenhamX2", BresenhamX2},
                    {"BresenhamY2", BresenhamY2}},
         .working = {{"I", I},
                     {"BresenhamX", BresenhamX},
                     {"BresenhamY", BresenhamY},
                     {"ErrorTerm", ErrorTerm},
                     {"Interchange", Interchange},
                     {"DirX", DirX},
                     {"DirY", DirY},
                     {"Dx", Dx},
                     {"Dy", Dy}},
         .ideal = Segment{BresenhamX1, BresenhamY1, BresenhamX2, BresenhamY2},
         .run = BresenhamLine,
         .colour = screen::LightBlue},
    };
    return routines;
}

}  // namespace lines
