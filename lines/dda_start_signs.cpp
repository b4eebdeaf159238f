/*
 * Zeroes both start offsets, so DdaLine begins exactly on its first end point.
 */
#include "lines_routines.hpp"

namespace lines {

void DdaStartSigns() {
    SignX = 0;
    SignY = 0;
}

}  // namespace lines
