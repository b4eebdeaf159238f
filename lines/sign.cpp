/*
 * Reduces a 16-bit difference to the unit step BresenhamLine adds to a coordinate.
 */
#include "lines_routines.hpp"

namespace lines {

std::int16_t Sign(std::int16_t Value) {
    if (Value < 0) {
        return -1;
    }
    if (Value > 0) {
        return 1;
    }
    return 0;
}

}  // namespace lines
