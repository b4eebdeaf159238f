/*
 * Mirrors the walk's current offsets into four pixels.
 */
#include "circles_routines.hpp"

namespace circles {

using screen::Int16;
using screen::PutPixel;

void Plot4() {
    // Offsets (1, 40) around 150 give (149,190), (151,190), (151,110), (149,110); a zero offset
    // plots pixels twice.
    PutPixel(Int16(CentreXY - OffsetX), Int16(CentreXY + OffsetY), screen::Yellow);
    PutPixel(Int16(CentreXY + OffsetX), Int16(CentreXY + OffsetY), screen::Yellow);
    PutPixel(Int16(CentreXY + OffsetX), Int16(CentreXY - OffsetY), screen::Yellow);
    PutPixel(Int16(CentreXY - OffsetX), Int16(CentreXY - OffsetY), screen::Yellow);
}

}  // namespace circles
