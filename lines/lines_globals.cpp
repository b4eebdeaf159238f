// The line demo's global variables: the end points each routine is given and
// the working variables every routine keeps after its call.

#include "lines_routines.hpp"

namespace lines {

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

}  // namespace lines
