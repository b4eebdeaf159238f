#include "circles_routines.hpp"

namespace circles {

using screen::Int16;

namespace {

// The three unit steps of the walk: the offsets change first, then Delta is
// updated from the changed offsets, then the four images are plotted. Each
// takes the line it is called from, so that a watched run shows which
// branch of the pass made the step.
using Branch = screen::CallSite;

void HorizontalStep(Branch from = Branch::current()) {
    const screen::watch::CalledFrom called{from};
    OffsetX = Int16(OffsetX + 1);
    Delta = Int16(Delta + 2 * OffsetX + 1);
    Plot4();
}

void DiagonalStep(Branch from = Branch::current()) {
    const screen::watch::CalledFrom called{from};
    OffsetX = Int16(OffsetX + 1);
    OffsetY = Int16(OffsetY - 1);
    Delta = Int16(Delta + 2 * OffsetX - 2 * OffsetY + 2);
    Plot4();
}

void VerticalStep(Branch from = Branch::current()) {
    const screen::watch::CalledFrom called{from};
    OffsetY = Int16(OffsetY - 1);
    Delta = Int16(Delta - 2 * OffsetY + 1);
    Plot4();
}

}  // namespace

void BresenhamCircle() {
    OffsetX = PointX;
    OffsetY = Int16(PointY + Radius);
    Delta = Int16(2 * (1 - Int16(PointY + Radius)));
    const std::int16_t last_pass = Int16(Radius + 14);
    for (int pass = 1; pass <= last_pass; ++pass) {
        Pass = Int16(pass);
        // Each block tests Delta as the blocks before it in this pass left it.
        if (Delta < 0) {
            Sigma = Int16(2 * Delta + 2 * OffsetY - 1);
            if (Sigma <= 0) {
                HorizontalStep();
            } else {
                DiagonalStep();
            }
        }
        if (Delta > 0) {
            Sigma = Int16(2 * Delta - 2 * OffsetX - 1);
            if (Sigma <= 0) {
                DiagonalStep();
            } else {
                VerticalStep();
            }
        }
        if (Delta == 0) {
            DiagonalStep();
        }
    }
}

}  // namespace circles
