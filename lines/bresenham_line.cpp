/*
 * Walks the longer axis one step per pass, while an error term decides when the shorter axis steps
 * and plots an extra pixel.
 */
#include "lines_routines.hpp"

namespace lines {

using screen::Abs16;
using screen::Int16;
using screen::PutPixel;
using screen::Round;

void BresenhamLine() {
    BresenhamX = BresenhamX1;
    BresenhamY = BresenhamY1;
    Dx = Real(Abs16(BresenhamX2 - BresenhamX1));
    Dy = Real(Abs16(BresenhamY2 - BresenhamY1));
    DirX = Sign(Int16(BresenhamX2 - BresenhamX1));
    DirY = Sign(Int16(BresenhamY2 - BresenhamY1));
    if (Dy > Dx) {
        const Real larger = Dy;
        Dy = Dx;
        Dx = larger;
        Interchange = 1;
    } else {
        Interchange = 0;
    }
    // For (0, 0) to (4, 2) this starts at 0, so pass 1 plots (0, 0) and (0, 1), then leaves -4 for
    // pass 2.
    ErrorTerm = 2.0 * Dy - Dx;
    const std::int32_t passes = Round(Dx);
    for (std::int32_t pass = 1; pass <= passes; ++pass) {
        I = Int16(pass);
        PutPixel(BresenhamX, BresenhamY, screen::LightBlue);
        while (ErrorTerm >= 0) {
            if (Interchange == 1) {
                BresenhamX = Int16(BresenhamX + DirX);
            } else {
                BresenhamY = Int16(BresenhamY + DirY);
            }
            ErrorTerm = ErrorTerm - 2.0 * Dx;
            PutPixel(BresenhamX, BresenhamY, screen::LightBlue);
        }
        if (Interchange == 1) {
            BresenhamY = Int16(BresenhamY + DirY);
        } else {
            BresenhamX = Int16(BresenhamX + DirX);
        }
        ErrorTerm = ErrorTerm + 2.0 * Dy;
    }
    // Each pass plots before its major step, so the end point is still due; coinciding ends skip
    // the loop and get this pixel alone.
    PutPixel(BresenhamX, BresenhamY, screen::LightBlue);
}

}  // namespace lines
