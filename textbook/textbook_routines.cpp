#include "textbook_routines.hpp"

#include <cmath>

namespace textbook {

using screen::Abs16;
using screen::Int16;
using screen::PutPixel;
using screen::Round;

std::int16_t X1 = 0;
std::int16_t Y1 = 0;
std::int16_t X2 = 0;
std::int16_t Y2 = 0;

std::int16_t Radius = 0;
std::int16_t CentreX = 0;
std::int16_t CentreY = 0;

std::int16_t RealDdaLength = 0;
Real RealDdaDx = 0;
Real RealDdaDy = 0;
Real RealDdaX = 0;
Real RealDdaY = 0;
std::int16_t RealDdaI = 0;

std::int16_t EightWayX = 0;
std::int16_t EightWayY = 0;
std::int16_t EightWayDx = 0;
std::int16_t EightWayDy = 0;
std::int16_t EightWayDirX = 0;
std::int16_t EightWayDirY = 0;
std::int16_t EightWayInterchange = 0;
std::int16_t EightWayError = 0;
std::int16_t EightWayI = 0;

std::int16_t MidpointX = 0;
std::int16_t MidpointY = 0;
std::int16_t MidpointDecision = 0;

Real OneTurnAngle = 0;
Real OneTurnStep = 0;
std::int16_t OneTurnX = 0;
std::int16_t OneTurnY = 0;

namespace {

constexpr Real Pi = 3.14159265358979323846;

// -1, 0 or +1.
std::int16_t Sign(int value) {
    if (value < 0) {
        return -1;
    }
    if (value > 0) {
        return 1;
    }
    return 0;
}

}  // namespace

void RealDdaLine() {
    const std::int16_t distance_x = Abs16(X2 - X1);
    const std::int16_t distance_y = Abs16(Y2 - Y1);
    RealDdaLength = distance_x >= distance_y ? distance_x : distance_y;
    if (RealDdaLength == 0) {
        // A single point: no step to take, and no division by zero.
        RealDdaDx = 0;
        RealDdaDy = 0;
    } else {
        RealDdaDx = Real(Int16(X2 - X1)) / Real(RealDdaLength);
        RealDdaDy = Real(Int16(Y2 - Y1)) / Real(RealDdaLength);
    }
    RealDdaX = Real(X1);
    RealDdaY = Real(Y1);
    RealDdaI = 0;
    PutPixel(Int16(Round(RealDdaX)), Int16(Round(RealDdaY)), RealDdaColour);
    while (RealDdaI < RealDdaLength) {
        // The fractions are kept: a long run of additions drifts a little
        // from the exact point, which is the DDA's own rounding error.
        RealDdaX = RealDdaX + RealDdaDx;
        RealDdaY = RealDdaY + RealDdaDy;
        RealDdaI = Int16(RealDdaI + 1);
        PutPixel(Int16(Round(RealDdaX)), Int16(Round(RealDdaY)), RealDdaColour);
    }
}

void EightWayLine() {
    EightWayX = X1;
    EightWayY = Y1;
    EightWayDx = Abs16(X2 - X1);
    EightWayDy = Abs16(Y2 - Y1);
    EightWayDirX = Sign(X2 - X1);
    EightWayDirY = Sign(Y2 - Y1);
    if (EightWayDy > EightWayDx) {
        const std::int16_t larger = EightWayDy;
        EightWayDy = EightWayDx;
        EightWayDx = larger;
        EightWayInterchange = 1;
    } else {
        EightWayInterchange = 0;
    }
    EightWayError = Int16(2 * EightWayDy - EightWayDx);
    const std::int16_t passes = EightWayDx;
    for (int pass = 1; pass <= passes; ++pass) {
        EightWayI = Int16(pass);
        PutPixel(EightWayX, EightWayY, EightWayColour);
        // A tie (an error of 0) takes the step, as the program's own
        // Bresenham line does; unlike it, the two steps make one move.
        if (EightWayError >= 0) {
            if (EightWayInterchange == 1) {
                EightWayX = Int16(EightWayX + EightWayDirX);
            } else {
                EightWayY = Int16(EightWayY + EightWayDirY);
            }
            EightWayError = Int16(EightWayError - 2 * EightWayDx);
        }
        if (EightWayInterchange == 1) {
            EightWayY = Int16(EightWayY + EightWayDirY);
        } else {
            EightWayX = Int16(EightWayX + EightWayDirX);
        }
        EightWayError = Int16(EightWayError + 2 * EightWayDy);
    }
    PutPixel(EightWayX, EightWayY, EightWayColour);
}

void Plot8() {
    PutPixel(Int16(CentreX + MidpointX), Int16(CentreY + MidpointY), MidpointColour);
    PutPixel(Int16(CentreX + MidpointY), Int16(CentreY + MidpointX), MidpointColour);
    PutPixel(Int16(CentreX + MidpointY), Int16(CentreY - MidpointX), MidpointColour);
    PutPixel(Int16(CentreX + MidpointX), Int16(CentreY - MidpointY), MidpointColour);
    PutPixel(Int16(CentreX - MidpointX), Int16(CentreY - MidpointY), MidpointColour);
    PutPixel(Int16(CentreX - MidpointY), Int16(CentreY - MidpointX), MidpointColour);
    PutPixel(Int16(CentreX - MidpointY), Int16(CentreY + MidpointX), MidpointColour);
    PutPixel(Int16(CentreX - MidpointX), Int16(CentreY + MidpointY), MidpointColour);
}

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

void OneTurnCircle() {
    OneTurnAngle = 0;
    // A step of 1 / Radius moves the point about one pixel along the
    // circle. A circle of radius 0 (or less) has no length: one pass.
    OneTurnStep = Radius > 0 ? 1 / Real(Radius) : 2 * Pi;
    while (OneTurnAngle < 2 * Pi) {
        OneTurnX = Int16(CentreX + Round(Real(Radius) * std::cos(OneTurnAngle)));
        OneTurnY = Int16(CentreY + Round(Real(Radius) * std::sin(OneTurnAngle)));
        PutPixel(OneTurnX, OneTurnY, OneTurnColour);
        OneTurnAngle = OneTurnAngle + OneTurnStep;
    }
}

}  // namespace textbook
