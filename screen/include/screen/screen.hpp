#pragma once

// Everything a program of this project uses of its screen services.

#include "screen/colours.hpp"
#include "screen/console.hpp"
#include "screen/cp866.hpp"
#include "screen/graphics.hpp"
#include "screen/numbers.hpp"
#include "screen/vocabulary.hpp"
