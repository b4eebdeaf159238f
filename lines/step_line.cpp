#include "lines_routines.hpp"

namespace lines {

using screen::Int16;
using screen::PutPixel;
using screen::Round;

void StepLine() {
    if (StepX1 == StepX2) {
        // A vertical segment has no slope; taken as a flat line through the
        // start point, the single column gets its one pixel, the start point.
        Slope = 0;
    } else {
        Slope = Real(Int16(StepY2 - StepY1)) / Real(Int16(StepX2 - StepX1));
    }
    Intercept = Real(StepY1) - Real(StepX1) * Slope;
    if (StepX1 > StepX2) {
        return;
    }
    const std::int16_t last = StepX2;
    for (int x = StepX1; x <= last; ++x) {
        StepX = Int16(x);
        PutPixel(StepX, Int16(Round(Real(StepX) * Slope + Intercept)), screen::White);
    }
}

}  // namespace lines
