#pragma once

// One case of a check: the values stored into the routine's inputs, where
// the case comes from, and whether its student may see it.

#include <string>

#include "screen/exercise.hpp"

namespace exercise {

using screen::exercise::Inputs;

enum class Visibility : std::uint8_t { Visible, Hidden };

struct Case {
    Inputs inputs;
    Visibility visibility = Visibility::Visible;
    // Where it comes from, for the teacher: "the program's case 3",
    // "cases.csv line 4", "random case 2 of seed s1234".
    std::string source = {};
    // For a refusal, as a compiler names a place: "cases.csv:4"; empty
    // for a case of no file.
    std::string place = {};
};

}  // namespace exercise
