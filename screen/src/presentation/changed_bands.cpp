/*
 * Collects runs of flagged rows into bands, joining near ones on the way, then merges neighbours
 * until the limit is met. Bands stay in row order, so a gap is simply the distance to the next
 * band.
 */
#include "changed_bands.hpp"

#include <algorithm>

namespace screen::detail {

void ChangedBands(std::span<const std::uint8_t> changed, int join_gap, std::size_t most,
                  std::vector<RowBand>& bands) {
    bands.clear();
    const int rows = static_cast<int>(changed.size());
    for (int y = 0; y < rows; ++y) {
        if (changed[static_cast<std::size_t>(y)] == 0) {
            continue;
        }
        int end = y + 1;
        while (end < rows && changed[static_cast<std::size_t>(end)] != 0) {
            ++end;
        }
        // With join_gap 4, a band of rows 2 to 4 takes in a run starting at 8 (gap 3) but not one
        // at 9.
        if (!bands.empty() && y - (bands.back().first + bands.back().count) < join_gap) {
            bands.back().count = end - bands.back().first;
        } else {
            bands.push_back({y, end - y});
        }
        y = end;
    }
    // A limit of 0 counts as 1, since a lone band has no neighbour to join.
    while (bands.size() > std::max<std::size_t>(most, 1)) {
        // The smallest gap goes.
        std::size_t joined = 0;
        int smallest = rows;
        for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
            const int gap = bands[i + 1].first - (bands[i].first + bands[i].count);
            if (gap < smallest) {
                smallest = gap;
                joined = i;
            }
        }
        bands[joined].count =
            bands[joined + 1].first + bands[joined + 1].count - bands[joined].first;
        bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(joined) + 1);
    }
}

}  // namespace screen::detail
