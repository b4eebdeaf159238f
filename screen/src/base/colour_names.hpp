#pragma once

#include "screen/colours.hpp"

namespace screen::detail {

// The colour numbers' usual names, as the info line shows them.
using screen::ColourNames;

}  // namespace screen::detail
