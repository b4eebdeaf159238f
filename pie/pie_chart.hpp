#pragma once

// The two-ring pie chart of pie and piestrokes: an inner disc of the five
// shares one by one and, around it, an outer band of three groups of them.

#include <array>
#include <cstdint>

namespace pie {

using Shares = std::array<std::uint8_t, 5>;

// Percent, fixed when the program is built; shares 1 to 5 at indices 0 to 4.
inline constexpr Shares PieShares = {10, 15, 35, 15, 25};

// The sector boundaries in degrees: running sums of the shares' rounded
// angles, so every outer boundary is also an inner one.
struct PieAngles {
    std::array<std::uint16_t, 6> inner;  // 0, then the end of each share
    std::array<std::uint16_t, 4> outer;  // 0, shares 1+2, share 3, shares 4+5
};

// The angle of one share: share x 360 / 100 rounded, the product taken in
// 16 bits (shares up to 91 fit).
std::uint16_t ShareAngle(std::uint8_t share);

PieAngles SectorAngles(const Shares& shares);

// The chart of PieShares around (CentreX, CentreY), with its eight labels;
// in piestrokes followed by the three pointer strokes.
void DrawPie(std::int16_t CentreX, std::int16_t CentreY);

}  // namespace pie
