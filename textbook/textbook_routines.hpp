#pragma once

// The textbook forms of the line and circle methods, beside which the
// programs' own forms show what is particular about them. They are written
// as the programs write theirs: no parameters, the inputs stored into
// globals first, every working variable a global that keeps its last value.
// Each plots in the colour opposite to that of the program's form it is
// set beside (the DDA's LightRed, Bresenham's LightBlue, the parametric
// circle's LightRed, the Bresenham circle's Yellow), so that the two drawn
// over each other can be told apart. Each routine lives in a source file
// named after it (EightWayLine in eight_way_line.cpp), so that a student's
// own can take its place in an exercise.

#include <cstdint>

#include "screen/screen.hpp"

namespace textbook {

using screen::Real;

// The segment both line forms draw, from (X1, Y1) to (X2, Y2).
extern std::int16_t X1;
extern std::int16_t Y1;
extern std::int16_t X2;
extern std::int16_t Y2;

// The circle both circle forms draw.
extern std::int16_t Radius;
extern std::int16_t CentreX;
extern std::int16_t CentreY;

// Working variables of RealDdaLine: the number of steps, the increments
// per step, the current point in real coordinates and the step counter.
extern std::int16_t RealDdaLength;
extern Real RealDdaDx;
extern Real RealDdaDy;
extern Real RealDdaX;
extern Real RealDdaY;
extern std::int16_t RealDdaI;

// Working variables of EightWayLine: the current point, the two distances
// (the larger in EightWayDx once exchanged), the directions, whether x and
// y swapped roles, the integer error term and the pass counter.
extern std::int16_t EightWayX;
extern std::int16_t EightWayY;
extern std::int16_t EightWayDx;
extern std::int16_t EightWayDy;
extern std::int16_t EightWayDirX;
extern std::int16_t EightWayDirY;
extern std::int16_t EightWayInterchange;
extern std::int16_t EightWayError;
extern std::int16_t EightWayI;

// Working variables of MidpointCircle: the offsets of the current point of
// the second octant and the decision variable.
extern std::int16_t MidpointX;
extern std::int16_t MidpointY;
extern std::int16_t MidpointDecision;

// Working variables of OneTurnCircle: the angle, its step and the pixel.
extern Real OneTurnAngle;
extern Real OneTurnStep;
extern std::int16_t OneTurnX;
extern std::int16_t OneTurnY;

// The half turn, in radians; OneTurnCircle goes round once, 2 Pi.
inline constexpr Real Pi = 3.14159265358979323846;

inline constexpr screen::Colour RealDdaColour = screen::LightCyan;
inline constexpr screen::Colour EightWayColour = screen::Yellow;
inline constexpr screen::Colour MidpointColour = screen::LightBlue;
inline constexpr screen::Colour OneTurnColour = screen::LightCyan;

// (X1, Y1) to (X2, Y2) by a DDA that keeps its point in real coordinates
// and rounds it only to plot it: max(|X2 - X1|, |Y2 - Y1|) steps, both end
// points included.
void RealDdaLine();

// (X1, Y1) to (X2, Y2) as an 8-connected line: one pixel per step along the
// larger distance, the other coordinate stepping with it when the integer
// error term says so; both end points included.
void EightWayLine();

// -1, 0 or +1, as the value is negative, zero or positive.
std::int16_t Sign(int value);

// The circle by the midpoint method: the offsets of the second octant from
// (0, Radius), the decision variable starting at 1 - Radius, each point
// plotted with its eight mirror images by Plot8.
void MidpointCircle();
// The eight images of (MidpointX, MidpointY) around (CentreX, CentreY).
void Plot8();

// The circle from its parametric equations, once round: the angle from 0
// up to 2 pi in steps of 1 / Radius.
void OneTurnCircle();

}  // namespace textbook
