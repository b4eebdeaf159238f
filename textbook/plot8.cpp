/*
 * Turns the one point MidpointCircle has just stored in MidpointX and MidpointY into eight pixels,
 * by swapping the two offsets and changing their signs.
 */
#include "textbook_routines.hpp"

namespace textbook {

using screen::Int16;
using screen::PutPixel;

void Plot8() {
    // When MidpointX is 0 or equals MidpointY, images coincide in pairs, yet all eight are still
    // put.
    PutPixel(Int16(CentreX + MidpointX), Int16(CentreY + MidpointY), MidpointColour);
    PutPixel(Int16(CentreX + MidpointY), Int16(CentreY + MidpointX), MidpointColour);
    PutPixel(Int16(CentreX + MidpointY), Int16(CentreY - MidpointX), MidpointColour);
    PutPixel(Int16(CentreX + MidpointX), Int16(CentreY - MidpointY), MidpointColour);
    PutPixel(Int16(CentreX - MidpointX), Int16(CentreY - MidpointY), MidpointColour);
    PutPixel(Int16(CentreX - MidpointY), Int16(CentreY - MidpointX), MidpointColour);
    PutPixel(Int16(CentreX - MidpointY), Int16(CentreY + MidpointX), MidpointColour);
    PutPixel(Int16(CentreX - MidpointX), Int16(CentreY + MidpointY), MidpointColour);
}

}  // namespace textbook
