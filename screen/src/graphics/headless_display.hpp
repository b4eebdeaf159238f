#pragma once

#include <memory>

#include "display.hpp"

namespace screen::detail {

// An off-screen framebuffer only; keys come from standard input.
std::unique_ptr<Display> CreateHeadlessDisplay();

// No adapter at all: InitGraph reports the hardware as not detected.
std::unique_ptr<Display> CreateNoDisplay();

}  // namespace screen::detail
