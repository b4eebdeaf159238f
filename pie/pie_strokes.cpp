/*
 * Draws a thick line by stepping along the longer axis of a segment and stamping nine pixels at
 * each rounded position. DrawStroke works out the increments, RealSign gives the direction of its
 * half-pixel lead, and BrushOf picks the table of offsets. Nothing is kept between calls.
 */
#include "pie_strokes.hpp"

#include <array>
#include <cstddef>
#include <span>

namespace pie {

using screen::Real;
using screen::Round;

namespace {

constexpr std::int16_t Int16(int value) {
    return static_cast<std::int16_t>(value);
}

struct Offset {
    int dx;
    int dy;
};

using Brush = std::array<Offset, 9>;

// Each brush's offsets from the rounded position, in plotting order: the
// centre first, then from one end of the bar to the other.
constexpr Brush VerticalBar = {
    {{0, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}};
constexpr Brush HorizontalBar = {
    {{0, 0}, {-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}};
constexpr Brush FallingBar = {
    {{0, 0}, {-4, -4}, {-3, -3}, {-2, -2}, {-1, -1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}};

// The span points into the tables above, which last as long as the program. An unknown kind gets
// an empty span, so DrawStroke still walks but plots nothing.
std::span<const Offset> BrushOf(std::uint8_t kind) {
    switch (kind) {
        case 1:
            return VerticalBar;
        case 2:
            return HorizontalBar;
        case 3:
            return FallingBar;
        default:
            return {};
    }
}

}  // namespace

Real RealSign(Real Value) {
    Real result = 0.0;
    if (Value < 0) {
        result = -1.0;
    }
    if (Value > 0) {
        result = 1.0;
    }
    if (Value == 0) {
        result = 0.0;
    }
    return result;
}

void DrawStroke(std::int16_t X1, std::int16_t Y1, std::int16_t X2, std::int16_t Y2,
                std::uint8_t PenColour, std::uint8_t BrushKind) {
    const int distance_x = X2 > X1 ? X2 - X1 : X1 - X2;
    const int distance_y = Y2 > Y1 ? Y2 - Y1 : Y1 - Y2;
    // The longer distance sets the count, so one axis moves a whole pixel per step and the other
    // at most that.
    const std::int16_t Steps = Int16(distance_x >= distance_y ? distance_x : distance_y);
    if (Steps == 0) {
        // Coinciding points give no direction to walk in.
        return;
    }
    const Real IncX = Real(Int16(X2 - X1)) / Real(Steps);
    const Real IncY = Real(Int16(Y2 - Y1)) / Real(Steps);
    // From 419 to 399 the positions run from 418.5 to 399.5 and are plotted as 419 to 400. An axis
    // that does not move gets no lead.
    Real PosX = RealSign(IncX) * 0.5 + Real(X1);
    Real PosY = RealSign(IncY) * 0.5 + Real(Y1);
    for (int Step = 1; Step <= Steps; ++Step) {
        const std::int32_t x = Round(PosX);
        const std::int32_t y = Round(PosY);
        for (const Offset& offset : BrushOf(BrushKind)) {
            screen::PutPixel(Int16(x + offset.dx), Int16(y + offset.dy), PenColour);
        }
        PosX = PosX + IncX;
        PosY = PosY + IncY;
    }
}

}  // namespace pie
