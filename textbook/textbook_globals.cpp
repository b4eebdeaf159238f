// The textbook routines' globals: their inputs and every working variable,
// which keep their last values from call to call, as the programs' do.

#include "textbook_routines.hpp"

namespace textbook {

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

}  // namespace textbook
