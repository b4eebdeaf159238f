#include "textbook_routines.hpp"

namespace textbook {

using screen::Abs16;
using screen::Int16;
using screen::PutPixel;
using screen::Round;

void RealDdaLine() {
    const std::int16_t distance_x = Abs16(X2 - X1);
    const std::int16_t distance_y = Abs16(Y2 - Y1);
    RealDdaLength = distance_x >= distance_y ? distance_x : distance_y;
    if (RealDdaLength == 0) {
        // A single point: no step to take, and no division by zero.
        RealDdaDx = 0;
        RealDdaDy = 0;
    } else {
        RealDdaDx = Real(Int16(X2 - X1)) / Real(RealDdaLength);
        RealDdaDy = Real(Int16(Y2 - Y1)) / Real(RealDdaLength);
    }
    RealDdaX = Real(X1);
    RealDdaY = Real(Y1);
    RealDdaI = 0;
    PutPixel(Int16(Round(RealDdaX)), Int16(Round(RealDdaY)), RealDdaColour);
    while (RealDdaI < RealDdaLength) {
        // The fractions are kept: a long run of additions drifts a little
        // from the exact point, which is the DDA's own rounding error.
        RealDdaX = RealDdaX + RealDdaDx;
        RealDdaY = RealDdaY + RealDdaDy;
        RealDdaI = Int16(RealDdaI + 1);
        PutPixel(Int16(Round(RealDdaX)), Int16(Round(RealDdaY)), RealDdaColour);
    }
}

}  // namespace textbook
