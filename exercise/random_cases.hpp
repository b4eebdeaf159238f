#pragma once

// --random N --seed S: N cases drawn from the seed, so that no answer can
// be written for the listed cases alone, and the same seed (a student's id)
// always gives the same cases, on any machine. Segments take every octant,
// the directions between them (along an axis, on a diagonal) and short,
// middling and long lengths in turn; circles small, middling and large
// radii. Whatever acceptable refuses (outside the routine's domain, or
// off the screen) is drawn again.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "exercise_case.hpp"
#include "routine_catalogue.hpp"

namespace exercise {

// The programs' screen, VGAMed.
inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 350;

// Whether the routine, given these inputs, plots only on the programs'
// screen and within call_limit calls.
bool FitsTheScreen(const screen::detail::KnownRoutine& routine, const Inputs& inputs,
                   std::size_t call_limit);

// Empty when the routine's inputs are not the end points of a segment or a
// circle's centre and radius: there is nothing to draw them from.
std::vector<Case> DrawRandomCases(const screen::detail::KnownRoutine& routine, std::size_t count,
                                  std::string_view seed,
                                  const std::function<bool(const Inputs&)>& acceptable);

}  // namespace exercise
