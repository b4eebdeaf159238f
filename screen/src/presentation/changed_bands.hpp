#pragma once

// The rows a frame changed, as the few bands a backend uploads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "backend.hpp"

namespace screen::detail {

// Runs of changed rows (one flag a row), joined across gaps of fewer than
// join_gap rows, since each upload has a cost of its own, and then across
// the smallest gaps until at most `most` are left; in order, into bands.
void ChangedBands(std::span<const std::uint8_t> changed, int join_gap, std::size_t most,
                  std::vector<RowBand>& bands);

}  // namespace screen::detail
