#include "lines_routines.hpp"

namespace lines {

using screen::Abs16;
using screen::Int16;
using screen::PutPixel;
using screen::Round;

void DdaLine() {
    const std::int16_t distance_x = Abs16(DdaX2 - DdaX1);
    const std::int16_t distance_y = Abs16(DdaY2 - DdaY1);
    DdaLength = distance_x >= distance_y ? distance_x : distance_y;
    if (DdaLength == 0) {
        // Coinciding end points: no step to take, so no increment either
        // (and no division by zero).
        Dx = 0;
        Dy = 0;
    } else {
        Dx = Real(Int16(DdaX2 - DdaX1)) / Real(DdaLength);
        Dy = Real(Int16(DdaY2 - DdaY1)) / Real(DdaLength);
    }
    DdaStartSigns();
    DdaX = Int16(Round(Real(DdaX1) + Real(SignX) * 0.5));
    DdaY = Int16(Round(Real(DdaY1) + Real(SignY) * 0.5));
    I = 1;
    while (I <= DdaLength) {
        PutPixel(DdaX, DdaY, screen::LightRed);
        DdaX = Int16(Round(Real(DdaX) + Dx));
        DdaY = Int16(Round(Real(DdaY) + Dy));
        I = Int16(I + 1);
    }
}

}  // namespace lines
