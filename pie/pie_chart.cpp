/*
 * Draws a pie chart of five shares inside a wider band that groups them in three. Shares become
 * whole degrees in ShareAngle, SectorAngles adds these up into boundaries for both rings, and
 * DrawPie paints from them. The painting order matters: the band's sectors reach the centre and
 * are then covered by the smaller inner ones, and the labels go on top. Label positions are fixed
 * offsets from the centre, so they do not follow a change in the shares.
 */
#include "pie_chart.hpp"

#include <cstddef>
#include <string>

#include "screen/screen.hpp"

#ifdef PIE_WITH_STROKES
#include "pie_strokes.hpp"
#endif

namespace pie {

using screen::Int16;
using screen::OutTextXY;
using screen::Real;
using screen::Sector;
using screen::SetFillPattern;

namespace {

// Sector boundaries are kept in 16-bit unsigned variables.
constexpr std::uint16_t Sum16(int value) {
    // Keeps the low 16 bits, so a sum of 65537 would become 1.
    return static_cast<std::uint16_t>(value);
}

// Share k as the label shows it: its decimal digits and "%".
std::string LabelText(std::uint8_t value) {
    // An 8-bit value has at most three digits, so five places are enough.
    screen::ShortString<5> digits;
    screen::Str(value, digits);
    return digits + "%";
}

}  // namespace

std::uint16_t ShareAngle(std::uint8_t share) {
    // Multiplying before dividing keeps the fraction for rounding: 12 gives 4320, then 43.2, then
    // 43. Shares up to 91 keep the product, 32760, within 16 signed bits.
    const std::int16_t product = Int16(share * 360);
    return static_cast<std::uint16_t>(screen::Round(Real(product) / 100.0));
}

// Shares are rounded one by one and then summed, so the last boundary can miss 360: shares 17, 17,
// 17, 17, 32 give 61 four times and 115, ending at 359.
PieAngles SectorAngles(const Shares& shares) {
    std::array<std::uint16_t, 5> a{};
    for (std::size_t k = 0; k < a.size(); ++k) {
        a[k] = ShareAngle(shares[k]);
    }
    PieAngles angles{};
    angles.inner[0] = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        angles.inner[k + 1] = Sum16(angles.inner[k] + a[k]);
    }
    angles.outer[0] = 0;
    // Built from the same rounded angles, so the band's boundaries fall exactly on inner[2],
    // inner[3] and inner[5].
    angles.outer[1] = Sum16(angles.outer[0] + a[0] + a[1]);
    angles.outer[2] = Sum16(angles.outer[1] + a[2]);
    angles.outer[3] = Sum16(angles.outer[2] + a[3] + a[4]);
    return angles;
}

void DrawPie(std::int16_t CentreX, std::int16_t CentreY) {
    screen::FillPatternType Pattern{};
    // The current pattern is read once and handed back with each colour, so only the colour
    // changes between sectors.
    screen::GetFillPattern(Pattern);
    const PieAngles angles = SectorAngles(PieShares);
    const auto& outer = angles.outer;
    const auto& inner = angles.inner;

    // The outlines are in the default drawing colour, White.
    screen::SetLineStyle(screen::SolidLn, 1, screen::ThickWidth);
    SetFillPattern(Pattern, screen::Cyan);
    Sector(CentreX, CentreY, outer[0], outer[1], 100, 100);
    SetFillPattern(Pattern, screen::LightGreen);
    Sector(CentreX, CentreY, outer[1], outer[2], 100, 100);
    SetFillPattern(Pattern, screen::LightMagenta);
    Sector(CentreX, CentreY, outer[2], outer[3], 100, 100);

    screen::SetLineStyle(screen::SolidLn, 1, screen::NormWidth);
    SetFillPattern(Pattern, screen::Green);
    // Radius 80 over 100 leaves a band 20 pixels wide visible outside.
    Sector(CentreX, CentreY, inner[0], inner[1], 80, 80);
    SetFillPattern(Pattern, screen::Red);
    Sector(CentreX, CentreY, inner[1], inner[2], 80, 80);
    SetFillPattern(Pattern, screen::Blue);
    Sector(CentreX, CentreY, inner[2], inner[3], 80, 80);
    SetFillPattern(Pattern, screen::Brown);
    Sector(CentreX, CentreY, inner[3], inner[4], 80, 80);
    SetFillPattern(Pattern, screen::Yellow);
    Sector(CentreX, CentreY, inner[4], inner[5], 80, 80);

    screen::SetTextStyle(screen::SmallFont, screen::HorizDir, 4);
    // Set only after the last sector, since sector outlines use the current colour too.
    screen::SetColor(screen::Black);
    // Labels 2 and 5 show shares 2 and 5 wherever they stand, and the two
    // band labels sum shares 5+1 and 4+2, formed in 8 bits like the shares.
    OutTextXY(Int16(CentreX + 35), Int16(CentreY - 20), LabelText(PieShares[0]));
    OutTextXY(Int16(CentreX + 25), Int16(CentreY + 15), LabelText(PieShares[1]));
    OutTextXY(Int16(CentreX - 40), Int16(CentreY - 20), LabelText(PieShares[2]));
    OutTextXY(Int16(CentreX - 30), Int16(CentreY + 30), LabelText(PieShares[3]));
    OutTextXY(Int16(CentreX + 5), Int16(CentreY - 40), LabelText(PieShares[4]));
    OutTextXY(Int16(CentreX + 50), Int16(CentreY - 75),
              LabelText(static_cast<std::uint8_t>(PieShares[4] + PieShares[0])));
    OutTextXY(Int16(CentreX + 20), Int16(CentreY + 80),
              LabelText(static_cast<std::uint8_t>(PieShares[3] + PieShares[1])));
    // The third share is alone in its group, so its label appears twice, in the inner ring and
    // here on the band.
    OutTextXY(Int16(CentreX - 90), Int16(CentreY - 40), LabelText(PieShares[2]));

#ifdef PIE_WITH_STROKES
    // White pointers across the band at the three group boundaries.
    DrawStroke(Int16(CentreX + 100), CentreY, Int16(CentreX + 80), CentreY, screen::White, 1);
    DrawStroke(CentreX, Int16(CentreY - 100), CentreX, Int16(CentreY - 80), screen::White, 2);
    // The outer end lies at radius 100, as 80 and 60 make a 3-4-5 triangle, and the inner end at
    // about 79. These points are constants, not derived from the angles.
    DrawStroke(Int16(CentreX - 80), Int16(CentreY + 60), Int16(CentreX - 65), Int16(CentreY + 45),
               screen::White, 3);
#endif
}

}  // namespace pie
