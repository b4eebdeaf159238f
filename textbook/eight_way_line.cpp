/*
 * Draws a straight line from (X1, Y1) to (X2, Y2) in integer arithmetic, keeping its working state
 * in variables outside the function, so each call overwrites them.
 */
#include "textbook_routines.hpp"

namespace textbook {

using screen::Abs16;
using screen::Int16;
using screen::PutPixel;

void EightWayLine() {
    EightWayX = X1;
    EightWayY = Y1;
    EightWayDx = Abs16(X2 - X1);
    EightWayDy = Abs16(Y2 - Y1);
    EightWayDirX = Sign(X2 - X1);
    EightWayDirY = Sign(Y2 - Y1);
    // After the swap EightWayDx holds the longer extent, so one loop serves steep and shallow
    // lines alike.
    if (EightWayDy > EightWayDx) {
        const std::int16_t larger = EightWayDy;
        EightWayDy = EightWayDx;
        EightWayDx = larger;
        EightWayInterchange = 1;
    } else {
        EightWayInterchange = 0;
    }
    // From (0,0) to (4,2) this starts at 0, so y steps at once: (0,0), (1,1), (2,1), (3,2), (4,2).
    EightWayError = Int16(2 * EightWayDy - EightWayDx);
    const std::int16_t passes = EightWayDx;
    for (int pass = 1; pass <= passes; ++pass) {
        EightWayI = Int16(pass);
        PutPixel(EightWayX, EightWayY, EightWayColour);
        // A tie (an error of 0) takes the step, as the program's own
        // Bresenham line does; unlike it, the two steps make one move.
        if (EightWayError >= 0) {
            if (EightWayInterchange == 1) {
                EightWayX = Int16(EightWayX + EightWayDirX);
            } else {
                EightWayY = Int16(EightWayY + EightWayDirY);
            }
            EightWayError = Int16(EightWayError - 2 * EightWayDx);
        }
        if (EightWayInterchange == 1) {
            EightWayY = Int16(EightWayY + EightWayDirY);
        } else {
            EightWayX = Int16(EightWayX + EightWayDirX);
        }
        EightWayError = Int16(EightWayError + 2 * EightWayDy);
    }
    // The loop plots before it moves, leaving the end point for here; with equal ends this is the
    // only pixel.
    PutPixel(EightWayX, EightWayY, EightWayColour);
}

}  // namespace textbook
