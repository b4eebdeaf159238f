#include "circles_routines.hpp"

#include <cmath>

namespace circles {

using screen::PutPixel;
using screen::Round;

std::int16_t GraphDriver = 0;
std::int16_t GraphMode = 0;

std::int16_t Radius = 0;
std::int16_t CentreX = 0;
std::int16_t CentreY = 0;
std::int16_t PointX = 0;
std::int16_t PointY = 0;
std::int16_t CentreXY = 0;

Real Angle = 0;
Real AngleLimit = 0;

std::int16_t OffsetX = 0;
std::int16_t OffsetY = 0;
std::int16_t Delta = 0;
std::int16_t Sigma = 0;
std::int16_t Pass = 0;

namespace {

// The program's integers are 16 bits wide: every integer result is stored
// back as one, wrapping as the original arithmetic would.
constexpr std::int16_t Int16(int value) {
    return static_cast<std::int16_t>(value);
}

// The three unit steps of the walk: the offsets change first, then Delta is
// updated from the changed offsets, then the four images are plotted.
void HorizontalStep() {
    OffsetX = Int16(OffsetX + 1);
    Delta = Int16(Delta + 2 * OffsetX + 1);
    Plot4();
}

void DiagonalStep() {
    OffsetX = Int16(OffsetX + 1);
    OffsetY = Int16(OffsetY - 1);
    Delta = Int16(Delta + 2 * OffsetX - 2 * OffsetY + 2);
    Plot4();
}

void VerticalStep() {
    OffsetY = Int16(OffsetY - 1);
    Delta = Int16(Delta - 2 * OffsetY + 1);
    Plot4();
}

}  // namespace

void ParamCircle() {
    Angle = 0;
    AngleLimit = Real(Radius) * 6.28;
    while (Angle <= AngleLimit) {
        PointX = Int16(CentreX + Round(Real(Radius) * std::cos(Angle)));
        PointY = Int16(CentreY + Round(Real(Radius) * std::sin(Angle)));
        PutPixel(PointX, PointY, screen::LightRed);
        Angle = Angle + 0.01;
    }
}

void Plot4() {
    PutPixel(Int16(CentreXY - OffsetX), Int16(CentreXY + OffsetY), screen::Yellow);
    PutPixel(Int16(CentreXY + OffsetX), Int16(CentreXY + OffsetY), screen::Yellow);
    PutPixel(Int16(CentreXY + OffsetX), Int16(CentreXY - OffsetY), screen::Yellow);
    PutPixel(Int16(CentreXY - OffsetX), Int16(CentreXY - OffsetY), screen::Yellow);
}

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
