// What the screen services show of the circle routines at every step: the
// radius and centre each call is given, the globals it works in, the circle
// it approximates and the colour it draws in. Plot4 is BresenhamCircle's
// helper: its four PutPixels are steps of the BresenhamCircle call that
// made them.

#include "circles_watch.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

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
         .colour = screen::LightRed},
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
         .colour = screen::Yellow},
    };
    return routines;
}

}  // namespace circles
