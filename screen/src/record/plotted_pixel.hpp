#pragma once

namespace screen::detail {

// Where a PutPixel step plotted, in the colour it was called with.
struct PlottedPixel {
    int x = 0;
    int y = 0;
    int colour = 0;
    friend bool operator==(const PlottedPixel&, const PlottedPixel&) = default;
};

}  // namespace screen::detail
