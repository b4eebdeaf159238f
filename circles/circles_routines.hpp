#pragma once

// The circle demo's global variables and its two ways of drawing a circle.
// The routines take no parameters: the main block stores their inputs into
// these variables first, and every working variable keeps its last value.

#include <cstdint>

#include "screen/screen.hpp"
// The walk's steps say which branch made them (screen::watch::CalledFrom).
#include "screen/watch.hpp"

namespace circles {

using screen::Real;

extern std::int16_t GraphDriver;
extern std::int16_t GraphMode;

// Radius in pixels, for both routines.
extern std::int16_t Radius;
// Centre of the parametric circle.
extern std::int16_t CentreX;
extern std::int16_t CentreY;
// The parametric circle's current pixel; the start offsets of the
// Bresenham circle.
extern std::int16_t PointX;
extern std::int16_t PointY;
// The Bresenham circle's centre: its x and at the same time its y.
extern std::int16_t CentreXY;

// Working variables of ParamCircle.
extern Real Angle;
extern Real AngleLimit;

// Working variables of BresenhamCircle; Plot4 reads OffsetX and OffsetY.
extern std::int16_t OffsetX;
extern std::int16_t OffsetY;
extern std::int16_t Delta;
extern std::int16_t Sigma;
extern std::int16_t Pass;

// Plots (CentreX + Radius cos a, CentreY + Radius sin a) in LightRed for
// a = 0, 0.01, 0.02 ... up to Radius x 6.28: the circle traced many times.
void ParamCircle();

// Walks one quarter of the circle from (PointX, PointY + Radius) in
// Radius + 14 passes of one to three unit steps, plotting the four mirror
// images of the offsets after every step.
void BresenhamCircle();

// The four mirror images of (OffsetX, OffsetY) around (CentreXY, CentreXY),
// in Yellow.
void Plot4();

}  // namespace circles
