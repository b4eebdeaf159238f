// Both line forms read X1, Y1, X2, Y2 and both circle forms Radius,
// CentreX, CentreY; their steps are told apart by the working globals each
// alone sets.

#include "textbook_watch.hpp"

#include <cmath>

#include "textbook_routine_objects_sources.hpp"
#include "textbook_routines.hpp"

namespace textbook {
namespace {

using screen::Int16;
using screen::watch::Circle;
using screen::watch::Segment;

// The point of the exact line at the current step, which the real point
// reached by adding the increments may drift from.
Real RealDdaExact(std::int16_t start, std::int16_t end) {
    // The length is 0 for a single point, and also before RealDdaLine has first run, since the
    // global starts at 0. The start is then the answer, and the division below is never reached
    // with a zero divisor.
    if (RealDdaLength == 0) {
        return start;
    }
    // Multiplying first and dividing once leaves no sum of increments to drift. From 100 to 103 in
    // 8 steps, step 4 gives (800 + 12) / 8 = 101.5, and step 8 gives 103, the end itself. The
    // difference goes through Int16 just as it does for the increments in RealDdaLine.
    return (Real(start) * RealDdaLength + Real(RealDdaI) * Int16(end - start)) / RealDdaLength;
}

// Takes no arguments, so that the table below can hold the function itself as exact_x. RealDdaLine
// raises RealDdaI before it plots, so at each PutPixel this belongs to the same step as RealDdaX.
Real RealDdaExactX() {
    return RealDdaExact(X1, X2);
}

// Shares the divisor with x, the larger distance: on a segment 40 across and 15 down, y gains 15 /
// 40 = 0.375 a step.
Real RealDdaExactY() {
    return RealDdaExact(Y1, Y2);
}

// The exact point of the current angle, before Round.
Real OneTurnExactX() {
    // OneTurnCircle advances the angle after PutPixel, so this agrees with OneTurnX, rounding
    // apart, only from the assignment of OneTurnX up to that advance. Later it already gives the
    // next point.
    return Real(CentreX) + Real(Radius) * std::cos(OneTurnAngle);
}

// With CentreY 150 and Radius 40 this runs from 150 at angle 0 to 190 after a quarter turn.
Real OneTurnExactY() {
    return Real(CentreY) + Real(Radius) * std::sin(OneTurnAngle);
}

}  // namespace

// Joins each routine to its inputs, working globals, ideal figure and source text. The names are
// plain strings the compiler can't check: pass repeats the name of a working entry, and the
// routine names match those in the exercise table, so a renaming has to reach all of them. A
// routine that calls a helper lists the helper's source after its own, as with Sign and Plot8.
const std::vector<screen::watch::Routine>& WatchedRoutines() {
    // Built on the first call, so it is ready even for a namespace-scope object in another source
    // file, such as Watched in the exercise, whatever order the files are initialised in.
    static const std::vector<screen::watch::Routine> routines{
        {.name = "RealDdaLine",
         .inputs = {{"X1", X1}, {"Y1", Y1}, {"X2", X2}, {"Y2", Y2}},
         .working = {{"RealDdaLength", RealDdaLength},
                     {"RealDdaI", RealDdaI},
                     {"RealDdaX", RealDdaX},
                     {"RealDdaY", RealDdaY},
                     {"RealDdaDx", RealDdaDx},
                     {"RealDdaDy", RealDdaDy},
                     {"exact_x", RealDdaExactX},
                     {"exact_y", RealDdaExactY}},
         .ideal = Segment{X1, Y1, X2, Y2},
         .run = RealDdaLine,
         .colour = RealDdaColour,
         .source = {sources::real_dda_line_cpp},
         .pass = "RealDdaI",
         .about = "The DDA as the textbooks give it: the point is kept in real numbers and "
                  "rounded only to plot, so the increments add up and both end points are drawn, "
                  "max(|dx|, |dy|) + 1 pixels within half a pixel of the line. Set beside the "
                  "program's DdaLine, which rounds its point at every step."},
        {.name = "EightWayLine",
         .inputs = {{"X1", X1}, {"Y1", Y1}, {"X2", X2}, {"Y2", Y2}},
         .working = {{"EightWayI", EightWayI},
                     {"EightWayX", EightWayX},
                     {"EightWayY", EightWayY},
                     {"EightWayError", EightWayError},
                     {"EightWayInterchange", EightWayInterchange},
                     {"EightWayDirX", EightWayDirX},
                     {"EightWayDirY", EightWayDirY},
                     {"EightWayDx", EightWayDx},
                     {"EightWayDy", EightWayDy}},
         .ideal = Segment{X1, Y1, X2, Y2},
         .run = EightWayLine,
         .colour = EightWayColour,
         .source = {sources::eight_way_line_cpp, sources::sign_cpp},
         .pass = "EightWayI",
         .about = "The 8-connected Bresenham line with an integer error term: one pixel a step "
                  "along the larger distance, the other coordinate stepping with it when the "
                  "error term says so. Set beside the program's BresenhamLine, whose staircase "
                  "takes |dx| + |dy| + 1 pixels."},
        {.name = "MidpointCircle",
         .inputs = {{"Radius", Radius}, {"CentreX", CentreX}, {"CentreY", CentreY}},
         .working = {{"MidpointX", MidpointX},
                     {"MidpointY", MidpointY},
                     {"MidpointDecision", MidpointDecision}},
         .ideal = Circle{CentreX, CentreY, Radius},
         .run = MidpointCircle,
         .colour = MidpointColour,
         .source = {sources::midpoint_circle_cpp, sources::plot8_cpp},
         .pass = "MidpointX",
         .about = "The midpoint circle: one octant walked, its points mirrored eight ways, the "
                  "decision variable from 1 - R. The ring closes: top, bottom and sides are "
                  "plotted. Set beside the program's BresenhamCircle."},
        {.name = "OneTurnCircle",
         .inputs = {{"Radius", Radius}, {"CentreX", CentreX}, {"CentreY", CentreY}},
         .working = {{"OneTurnAngle", OneTurnAngle},
                     {"OneTurnStep", OneTurnStep},
                     {"OneTurnX", OneTurnX},
                     {"OneTurnY", OneTurnY},
                     {"exact_x", OneTurnExactX},
                     {"exact_y", OneTurnExactY}},
         .ideal = Circle{CentreX, CentreY, Radius},
         .run = OneTurnCircle,
         .colour = OneTurnColour,
         .source = {sources::one_turn_circle_cpp},
         .pass = "OneTurnAngle",
         .about = "The parametric circle once round, the angle in steps of 1/Radius, so that "
                  "neighbouring points are about a pixel apart. Set beside the program's "
                  "ParamCircle, which goes round Radius times."},
    };
    return routines;
}

}  // namespace textbook
