// The circle demo's global variables: the inputs each routine is given and
// the working variables every routine keeps after its call.

#include "circles_routines.hpp"

namespace circles {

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

}  // namespace circles
