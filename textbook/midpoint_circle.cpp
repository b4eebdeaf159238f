#include "textbook_routines.hpp"

namespace textbook {

using screen::Int16;

void MidpointCircle() {
    MidpointX = 0;
    MidpointY = Radius;
    MidpointDecision = Int16(1 - Radius);
    Plot8();
    while (MidpointY > MidpointX) {
        // The decision variable is the circle's equation at the midpoint
        // between the two candidates, less a quarter: negative when the
        // midpoint lies inside, and the point goes straight on.
        if (MidpointDecision < 0) {
            MidpointDecision = Int16(MidpointDecision + 2 * MidpointX + 3);
        } else {
            MidpointDecision = Int16(MidpointDecision + 2 * (MidpointX - MidpointY) + 5);
            MidpointY = Int16(MidpointY - 1);
        }
        MidpointX = Int16(MidpointX + 1);
        Plot8();
    }
}

}  // namespace textbook
