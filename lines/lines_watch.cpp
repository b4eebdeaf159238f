// What the screen services show of the line routines at every step: the
// end points each call is given, the globals it works in, the segment it
// approximates and the colour it draws in. Dx, Dy and I are shared by DdaLine and BresenhamLine and
// so are shown for both; the steps are told apart by the globals each
// routine alone works in. SignX and SignY are left out: DdaStartSigns sets
// them to 0 on every call.

#include "lines_watch.hpp"

#include "lines_routine_objects_sources.hpp"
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
         .colour = screen::White,
         .source = {sources::step_line_cpp},
         .pass = "StepX",
         .about = "The slope-intercept form as the textbooks give it: y is worked out afresh "
                  "for each column and rounded, one pixel a column whatever the slope. A "
                  "segment steeper than 45 degrees falls apart into dots: (160,50) to (170,5) "
                  "is 11 pixels with 10 gaps, (65,35) to (80,85) 16 pixels with 15. Watch "
                  "exact_y beside the y plotted: the pixels are never more than half a pixel "
                  "off, the gaps are the method's."},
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
         .colour = screen::LightRed,
         .source = {sources::dda_line_cpp, sources::dda_start_signs_cpp},
         .pass = "I",
         .about = "Not the textbook DDA, which keeps its point in real numbers and rounds it "
                  "only to plot: this one rounds the point back to whole pixels after every "
                  "step, so an increment below one half never adds up. Every segment comes out "
                  "horizontal, vertical or at 45 degrees, DdaLength pixels from the start "
                  "point, and the end point itself is never plotted. (265,35) to (290,85) "
                  "(Dx 0.5) ends 24 columns right of its end point, 24.021 pixels off at "
                  "worst, and the flat segments drift up to 9.610 off; the textbook form "
                  "(RealDdaLine) keeps within 0.499. Do not take it for the DDA being worse "
                  "than the step method: it is this rounding. Watch DdaX and DdaY against Dx "
                  "and Dy."},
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
         .colour = screen::LightBlue,
         .source = {sources::bresenham_line_cpp, sources::sign_cpp},
         .pass = "I",
         .about = "Bresenham's all-octant form with two particulars: the error term and the "
                  "distances are Reals, and a pixel is plotted after every step of the minor "
                  "coordinate as well as once a pass. The line is a 4-connected staircase from "
                  "the start point to the end point, |dx| + |dy| + 1 pixels: the 30-step "
                  "diagonal (530,90) to (560,60) takes 61 pixels where the 8-connected "
                  "textbook form (EightWayLine) takes 31, exactly on the line. Watch ErrorTerm: "
                  "each time it is 0 or more, the minor step and its extra pixel come before "
                  "the major step."},
    };
    return routines;
}

}  // namespace lines
