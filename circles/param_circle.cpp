/*
 * Traces a circle by stepping an angle, all through shared globals.
 */
#include <cmath>

#include "circles_routines.hpp"

namespace circles {

using screen::Int16;
using screen::PutPixel;
using screen::Round;

void ParamCircle() {
    Angle = 0;
    AngleLimit = Real(Radius) * 6.28;
    // A negative Radius makes the limit negative, so nothing is plotted; zero plots the centre
    // once.
    while (Angle <= AngleLimit) {
        PointX = Int16(CentreX + Round(Real(Radius) * std::cos(Angle)));
        PointY = Int16(CentreY + Round(Real(Radius) * std::sin(Angle)));
        PutPixel(PointX, PointY, screen::LightRed);
        Angle = Angle + 0.01;
    }
}

}  // namespace circles
