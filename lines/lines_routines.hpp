#pragma once

// The line demo's global variables and its three ways of drawing a segment.
// The routines take no parameters: the main block stores a segment's end
// points into the method's variables and then calls the routine, and every
// working variable is a global that keeps its last value after the call.

#include <cstdint>

#include "screen/screen.hpp"

namespace lines {

using screen::Real;

extern std::int16_t GraphDriver;
extern std::int16_t GraphMode;

extern std::int16_t StepX1;
extern std::int16_t StepY1;
extern std::int16_t StepX2;
extern std::int16_t StepY2;

extern std::int16_t DdaX1;
extern std::int16_t DdaY1;
extern std::int16_t DdaX2;
extern std::int16_t DdaY2;

extern std::int16_t BresenhamX1;
extern std::int16_t BresenhamY1;
extern std::int16_t BresenhamX2;
extern std::int16_t BresenhamY2;

// Working variables of StepLine.
extern std::int16_t StepX;
extern Real Slope;
extern Real Intercept;

// Working variables of DdaLine and DdaStartSigns.
extern std::int16_t DdaLength;
extern std::int16_t SignX;
extern std::int16_t SignY;
extern std::int16_t DdaX;
extern std::int16_t DdaY;

// Working variables of BresenhamLine.
extern std::int16_t BresenhamX;
extern std::int16_t BresenhamY;
extern std::int16_t DirX;
extern std::int16_t DirY;
extern std::int16_t Interchange;
extern Real ErrorTerm;

// Shared by DdaLine (the increments per step) and BresenhamLine (the two
// absolute distances).
extern Real Dx;
extern Real Dy;
// Step counter shared by DdaLine and BresenhamLine.
extern std::int16_t I;

// One panel's axes in LightGreen, the vertical axis at x = Centre.
void DrawAxes(std::int16_t Centre);

// (StepX1, StepY1) to (StepX2, StepY2) by the slope-intercept method: one
// White pixel per column from StepX1 to StepX2; nothing when StepX1 > StepX2.
void StepLine();

// (DdaX1, DdaY1) towards (DdaX2, DdaY2) by a DDA whose current point is
// rounded after every step; DdaLength LightRed pixels, the end point not
// among them.
void DdaLine();
// Sets the start-offset signs SignX and SignY (always 0).
void DdaStartSigns();

// (BresenhamX1, BresenhamY1) to (BresenhamX2, BresenhamY2) as a 4-connected
// LightBlue staircase, both end points included.
void BresenhamLine();
// -1, 0 or +1.
std::int16_t Sign(std::int16_t Value);

}  // namespace lines
