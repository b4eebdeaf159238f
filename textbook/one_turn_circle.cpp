#include <cmath>

#include "textbook_routines.hpp"

namespace textbook {

using screen::Int16;
using screen::PutPixel;
using screen::Round;

void OneTurnCircle() {
    OneTurnAngle = 0;
    // A step of 1 / Radius moves the point about one pixel along the
    // circle. A circle of radius 0 (or less) has no length: one pass.
    OneTurnStep = Radius > 0 ? 1 / Real(Radius) : 2 * Pi;
    while (OneTurnAngle < 2 * Pi) {
        OneTurnX = Int16(CentreX + Round(Real(Radius) * std::cos(OneTurnAngle)));
        OneTurnY = Int16(CentreY + Round(Real(Radius) * std::sin(OneTurnAngle)));
        PutPixel(OneTurnX, OneTurnY, OneTurnColour);
        OneTurnAngle = OneTurnAngle + OneTurnStep;
    }
}

}  // namespace textbook
