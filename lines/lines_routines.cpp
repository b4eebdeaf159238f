/*
 * Holds the demo's globals and draws segments three ways: by evaluating the line equation per
 * column, by repeated rounded increments, and by an error term that decides when to take a minor
 * step. The caller stores the end points before each call, and results go to the screen and the
 * globals. DdaLine and BresenhamLine both overwrite Dx, Dy and I, so their values belong to
 * whichever ran last.
 */
#include "lines_routines.hpp"

namespace lines {

using screen::Line;
using screen::PutPixel;
using screen::Round;
using screen::SetColor;

std::int16_t GraphDriver = 0;
std::int16_t GraphMode = 0;

std::int16_t StepX1 = 0;
std::int16_t StepY1 = 0;
std::int16_t StepX2 = 0;
std::int16_t StepY2 = 0;

std::int16_t DdaX1 = 0;
std::int16_t DdaY1 = 0;
std::int16_t DdaX2 = 0;
std::int16_t DdaY2 = 0;

std::int16_t BresenhamX1 = 0;
std::int16_t BresenhamY1 = 0;
std::int16_t BresenhamX2 = 0;
std::int16_t BresenhamY2 = 0;

std::int16_t StepX = 0;
Real Slope = 0;
Real Intercept = 0;

std::int16_t DdaLength = 0;
std::int16_t SignX = 0;
std::int16_t SignY = 0;
std::int16_t DdaX = 0;
std::int16_t DdaY = 0;

std::int16_t BresenhamX = 0;
std::int16_t BresenhamY = 0;
std::int16_t DirX = 0;
std::int16_t DirY = 0;
std::int16_t Interchange = 0;
Real ErrorTerm = 0;

Real Dx = 0;
Real Dy = 0;
std::int16_t I = 0;

namespace {

// The program's integers are 16 bits wide: every integer result is stored
// back as one, wrapping as the original arithmetic would.
constexpr std::int16_t Int16(int value) {
    return static_cast<std::int16_t>(value);
}

constexpr std::int16_t Abs16(int value) {
    return Int16(value < 0 ? -value : value);
}

}  // namespace

void DrawAxes(std::int16_t Centre) {
    SetColor(screen::LightGreen);
    Line(Int16(Centre - 100), 100, Int16(Centre + 100), 100);
    Line(Centre, 0, Centre, 200);
    Line(Int16(Centre - 5), 10, Centre, 0);
    Line(Centre, 0, Int16(Centre + 5), 10);
    Line(Int16(Centre + 90), 95, Int16(Centre + 100), 100);
    Line(Int16(Centre + 90), 105, Int16(Centre + 100), 100);
}

void StepLine() {
    if (StepX1 == StepX2) {
        // A vertical segment has no slope; taken as a flat line through the
        // start point, the single column gets its one pixel, the start point.
        Slope = 0;
    } else {
        // From (160, 50) to (170, 5) the slope is -45 / 10 = -4.5 and the intercept 50 + 720 =
        // 770, so column 162 gets y 41.
        Slope = Real(Int16(StepY2 - StepY1)) / Real(Int16(StepX2 - StepX1));
    }
    Intercept = Real(StepY1) - Real(StepX1) * Slope;
    if (StepX1 > StepX2) {
        return;
    }
    const std::int16_t last = StepX2;
    // The counter is an int because a 16-bit one would wrap past 32767 and never exceed last.
    for (int x = StepX1; x <= last; ++x) {
        StepX = Int16(x);
        PutPixel(StepX, Int16(Round(Real(StepX) * Slope + Intercept)), screen::White);
    }
}

void DdaStartSigns() {
    SignX = 0;
    SignY = 0;
}

void DdaLine() {
    const std::int16_t distance_x = Abs16(DdaX2 - DdaX1);
    const std::int16_t distance_y = Abs16(DdaY2 - DdaY1);
    // Dividing by the longer distance keeps both increments within -1 to 1, so no step skips a
    // column or row.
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
    // Must run before the start point is computed, which reads both signs.
    DdaStartSigns();
    DdaX = Int16(Round(Real(DdaX1) + Real(SignX) * 0.5));
    DdaY = Int16(Round(Real(DdaY1) + Real(SignY) * 0.5));
    I = 1;
    while (I <= DdaLength) {
        PutPixel(DdaX, DdaY, screen::LightRed);
        DdaX = Int16(Round(Real(DdaX) + Dx));
        // The rounded value is stored back, so small increments are lost: from (360, 90) to (410,
        // 87) Dy is -0.06, 89.94 rounds to 90 and y never changes.
        DdaY = Int16(Round(Real(DdaY) + Dy));
        I = Int16(I + 1);
    }
}

std::int16_t Sign(std::int16_t Value) {
    if (Value < 0) {
        return -1;
    }
    if (Value > 0) {
        return 1;
    }
    return 0;
}

void BresenhamLine() {
    BresenhamX = BresenhamX1;
    BresenhamY = BresenhamY1;
    Dx = Real(Abs16(BresenhamX2 - BresenhamX1));
    Dy = Real(Abs16(BresenhamY2 - BresenhamY1));
    DirX = Sign(Int16(BresenhamX2 - BresenhamX1));
    DirY = Sign(Int16(BresenhamY2 - BresenhamY1));
    // After the swap Dx is the longer distance and Interchange tells which coordinate steps once
    // per pass; equal distances leave x as the major one.
    if (Dy > Dx) {
        const Real larger = Dy;
        Dy = Dx;
        Dx = larger;
        Interchange = 1;
    } else {
        Interchange = 0;
    }
    ErrorTerm = 2.0 * Dy - Dx;
    const std::int32_t passes = Round(Dx);
    for (std::int32_t pass = 1; pass <= passes; ++pass) {
        I = Int16(pass);
        PutPixel(BresenhamX, BresenhamY, screen::LightBlue);
        // The term stays below 2 * Dy, and Dy is at most Dx, so one subtraction makes it negative
        // and the body runs at most once per pass.
        while (ErrorTerm >= 0) {
            if (Interchange == 1) {
                BresenhamX = Int16(BresenhamX + DirX);
            } else {
                BresenhamY = Int16(BresenhamY + DirY);
            }
            ErrorTerm = ErrorTerm - 2.0 * Dx;
            PutPixel(BresenhamX, BresenhamY, screen::LightBlue);
        }
        if (Interchange == 1) {
            BresenhamY = Int16(BresenhamY + DirY);
        } else {
            BresenhamX = Int16(BresenhamX + DirX);
        }
        ErrorTerm = ErrorTerm + 2.0 * Dy;
    }
    PutPixel(BresenhamX, BresenhamY, screen::LightBlue);
}

}  // namespace lines
