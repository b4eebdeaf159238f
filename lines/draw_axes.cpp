/*
 * Draws a panel's axes and their arrowheads, every x coordinate offset from Centre.
 */
#include "lines_routines.hpp"

namespace lines {

using screen::Int16;
using screen::Line;
using screen::SetColor;

void DrawAxes(std::int16_t Centre) {
    SetColor(screen::LightGreen);
    Line(Int16(Centre - 100), 100, Int16(Centre + 100), 100);
    Line(Centre, 0, Centre, 200);
    // Screen y grows downwards, so this arrowhead points up at y 0.
    Line(Int16(Centre - 5), 10, Centre, 0);
    Line(Centre, 0, Int16(Centre + 5), 10);
    Line(Int16(Centre + 90), 95, Int16(Centre + 100), 100);
    Line(Int16(Centre + 90), 105, Int16(Centre + 100), 100);
}

}  // namespace lines
