#pragma once

// A student's PutPixel calls against the expected ones: where they first
// part, and how the two differ as a whole.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "plotted_pixel.hpp"

namespace exercise {

using screen::detail::PlottedPixel;

// The index of the first call that differs, or that one has and the other
// not; nullopt when the two are the same calls in the same order.
std::optional<std::size_t> FirstDifference(std::span<const PlottedPixel> expected,
                                           std::span<const PlottedPixel> actual);

// Calls (x, y and colour) counted as often as they are made: expected ones
// the student's lack, ones the student's make beyond the expected, and,
// of the calls both make, how many stand elsewhere in the order once the
// missing and extra ones are left out.
struct PixelCounts {
    std::size_t missing = 0;
    std::size_t extra = 0;
    std::size_t reordered = 0;
    friend bool operator==(const PixelCounts&, const PixelCounts&) = default;
};

PixelCounts CountPixels(std::span<const PlottedPixel> expected,
                        std::span<const PlottedPixel> actual);

// The globals that differ after the call, by index.
std::vector<std::size_t> DifferingGlobals(std::span<const double> expected,
                                          std::span<const double> actual);

}  // namespace exercise
