// What the screen services show of the circle routines at every step: the
// radius and centre each call is given, the globals it works in, the circle
// it approximates and the colour it draws in. Plot4 is BresenhamCircle's
// helper: its four PutPixels are steps of the BresenhamCircle call that
// made them.

#include "circles_watch.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "circles_routine_objects_sources.hpp"
#include "circles_routines.hpp"

namespace circles {
namespace {

using screen::watch::Circle;

// The cosine and sine of the current angle. Each step asks for both, and
// working them out together costs as much as either alone.
struct UnitPoint {
    Real cos = 1;
    Real sin = 0;
};

const UnitPoint& PointOfAngle() {
    static std::uint64_t angle = 0;  // its bits: a NaN is an angle too
    static UnitPoint point;
    std::uint64_t now = 0;
    std::memcpy(&now, &Angle, sizeof now);
    if (now != angle) {
        angle = now;
        point = {std::cos(Angle), std::sin(Angle)};
    }
    return point;
}

// The exact point of the current angle, before Round.
Real ParamExactX() {
    return Real(CentreX) + Real(Radius) * PointOfAngle().cos;
}

Real ParamExactY() {
    return Real(CentreY) + Real(Radius) * PointOfAngle().sin;
}

// The Bresenham walk starts from (PointX, PointY + Radius), never plotted.
screen::watch::Offsets BresenhamStart() {
    return {PointX, PointY + Radius};
}

}  // namespace

const std::vector<screen::watch::Routine>& WatchedRoutines() {
    static const std::vector<screen::watch::Routine> routines{
        {.name = "ParamCircle",
         .inputs = {{"Radius", Radius}, {"CentreX", CentreX}, {"CentreY", CentreY}},
         .working = {{"Angle", Angle},
                     {"AngleLimit", AngleLimit},
                     {"PointX", PointX},
                     {"PointY", PointY},
                     {"exact_x", ParamExactX},
                     {"exact_y", ParamExactY}},
         .ideal = Circle{CentreX, CentreY, Radius},
         .run = ParamCircle,
         .colour = screen::LightRed,
         .source = {sources::param_circle_cpp},
         .pass = "Angle",
         .about = "The parametric circle with the angle in steps of 0.01 radian up to Radius x "
                  "6.28, not up to 6.28: radius 40 goes round 40 times, 25,121 PutPixel calls "
                  "for 320 pixels, 24,801 of them on a pixel already set. The first turn alone "
                  "sets 298; the later turns, at other angles, add 22 where a rounded offset "
                  "falls the other way. The textbook form once round (OneTurnCircle, steps of "
                  "1/Radius) plots 252 points on 244 pixels. Watch Angle against AngleLimit, "
                  "and the pixel drawn again and again."},
        // PointX and PointY are the walk's start offsets here, and
        // ParamCircle's working globals above.
        {.name = "BresenhamCircle",
         .inputs =
             {{"Radius", Radius}, {"PointX", PointX}, {"PointY", PointY}, {"CentreXY", CentreXY}},
         .working = {{"Pass", Pass},
                     {"OffsetX", OffsetX},
                     {"OffsetY", OffsetY},
                     {"Delta", Delta},
                     {"Sigma", Sigma}},
         .ideal = Circle{CentreXY, CentreXY, Radius},
         .run = BresenhamCircle,
         .colour = screen::Yellow,
         .source = {sources::bresenham_circle_cpp, sources::plot4_cpp},
         .pass = "Pass",
         .walk = screen::watch::Walk{OffsetX, OffsetY, BresenhamStart},
         .about = "Bresenham's circle walked from the top, a quarter at a time mirrored four "
                  "ways, and ended by a fixed Radius + 14 passes of one to three steps, not by "
                  "reaching the axis. The start offsets are never plotted, so the top and the "
                  "bottom pixels, (150,110) and (150,190), stay unset; the last pass steps past "
                  "the axis to (40,-1) and sets six pixels twice: 232 calls, 226 pixels, 2 "
                  "gaps. The textbook midpoint circle (MidpointCircle, eight ways) closes its "
                  "ring: 228 pixels, no gap. Watch the move column (H, D, V) as Delta and "
                  "Sigma choose it, and the branch the source panel marks."},
    };
    return routines;
}

}  // namespace circles
