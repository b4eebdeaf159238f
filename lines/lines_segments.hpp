#pragma once

// The segments each panel of the line demo draws, in drawing order: the
// values its main block stores into the method's end points before each
// call. The exercises take them as the program's own cases.

#include <array>
#include <cstdint>

namespace lines {

struct SegmentEnds {
    std::int16_t x1;
    std::int16_t y1;
    std::int16_t x2;
    std::int16_t y2;
};

inline constexpr std::array<SegmentEnds, 8> StepSegments = {{
    {120, 50, 122, 5},
    {140, 50, 145, 5},
    {160, 50, 170, 5},
    {120, 95, 170, 95},
    {110, 90, 140, 60},
    {65, 35, 80, 85},
    {40, 125, 90, 115},
    {110, 115, 160, 125},
}};

inline constexpr std::array<SegmentEnds, 8> DdaSegments = {{
    {320, 80, 320, 35},
    {360, 90, 410, 87},
    {360, 75, 410, 70},
    {360, 60, 410, 50},
    {320, 90, 350, 60},
    {265, 35, 290, 85},
    {250, 125, 300, 115},
    {320, 115, 370, 125},
}};

inline constexpr std::array<SegmentEnds, 8> BresenhamSegments = {{
    {540, 50, 540, 5},
    {560, 50, 565, 5},
    {580, 50, 590, 5},
    {540, 95, 590, 95},
    {530, 90, 560, 60},
    {485, 35, 500, 85},
    {460, 125, 510, 115},
    {530, 115, 580, 125},
}};

}  // namespace lines
