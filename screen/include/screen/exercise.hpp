#pragma once

// What a program offers for exercises: the routines a student may write in
// place of the program's own, each with the cases the program itself gives
// it. A program lists them once, in a small file of its own beside its watch
// declaration (screen/watch.hpp), under the same names:
//
//   const screen::exercise::Table exercises{"lines", {
//       {.name = "StepLine", .cases = {{120, 50, 122, 5}},
//        .outside_domain = StepLineOutsideDomain},
//   }};
//
// A routine's inputs, working globals, colour and the routine itself come
// from its watch description; a case gives the inputs in the order they are declared
// there. A routine a student may replace lives in a source file of its own,
// named after it (StepLine in step_line.cpp), so that the student's
// definition takes its place and the rest of the program stays as it is.

#include <cstdint>
#include <string_view>
#include <vector>

namespace screen::exercise {

// A case: the values stored into the routine's inputs before the call.
using Inputs = std::vector<std::int16_t>;

struct Routine {
    std::string_view name;
    // The program's own cases, in the order its main block makes them.
    std::vector<Inputs> cases = {};
    // Asked with a case's inputs stored: why they lie outside the routine's
    // domain (a division by zero), or empty when the routine takes them.
    // Without it every case is inside.
    std::string_view (*outside_domain)() = nullptr;
    // The program's other routines it may call (Sign, Plot4).
    std::vector<std::string_view> helpers = {};
};

// Lists a program's exercise routines; the names must outlive the program
// run (string literals). Tables of several programs add up.
class Table {
  public:
    Table(std::string_view program, const std::vector<Routine>& routines);
};

}  // namespace screen::exercise
