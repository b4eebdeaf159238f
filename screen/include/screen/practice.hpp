#pragma once

// What a tool that draws a watched routine on inputs of its own tells the
// display it is watched on, in graphics mode:
//
// - the practice program's drawing: its routine (and one drawn over it on
//   the same inputs), the inputs of each call, and how it reads inputs. A
//   window or a page then shows it as a practice view: the shape fills the
//   view on a grid, the ideal shape over it, the inputs in a form, the end
//   points to drag, the next pixel to predict; and the inputs changed there
//   come back at the end of the drawing:
//
//       for (;;) {
//           ClearDevice();
//           screen::practice::Show(drawing);
//           ... store each call's inputs, call the routine(s) ...
//           auto changed = screen::practice::WaitForChange();  // ReadLn, or new inputs
//           if (!changed) break;
//           drawing.calls = *changed;
//       }
//
// - an exercise's reference run: the calls the program's routine makes on
//   the case, with its values, held against the student's run as it is
//   drawn, PutPixel by PutPixel (HoldAgainst).
//
// Headless, or on a display that has no such view, Show and HoldAgainst do
// nothing and WaitForChange is ReadLn; the picture, the snapshots and the
// trace are the same everywhere.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/watch.hpp"

namespace screen::practice {

// One call's inputs, in the order of the routine's watch declaration.
using Inputs = std::vector<std::int16_t>;

// Inputs as the view was given them (typed into its form, or a point
// dragged, as words in the declaration's order): the program reads them as
// it reads its command line, into inputs or why they are refused.
struct Reading {
    Inputs inputs;
    std::string refused;  // empty: taken
};
using Reader = std::function<Reading(std::span<const std::string> words)>;

struct Drawing {
    const watch::Routine* routine = nullptr;
    // Drawn over it on the same inputs, the pixels only one of them plots
    // marked; or none.
    const watch::Routine* compared = nullptr;
    std::vector<Inputs> calls;  // the routine's inputs, one group per call
    Reader read;
    bool predict = false;  // begin with the next pixel to predict
    // The routines the program can draw instead, for a page to offer.
    std::vector<std::string_view> routines;
};

// A drawing begins (after its ClearDevice): shown as a practice view where
// the display has one.
void Show(const Drawing& drawing);

// Waits for Enter as ReadLn does; or, when the inputs were changed in the
// view meanwhile, returns them at once (the drawing may still have been
// under way: the rest of it was drawn unseen), for the program to draw
// again.
std::optional<std::vector<Inputs>> WaitForChange();

// A PutPixel call as a run made it.
struct Call {
    int x = 0;
    int y = 0;
    int colour = 0;
};

// Another run of the routine drawn next, to hold it against call by call:
// where they differ is marked, both runs' values are shown side by side.
struct Reference {
    std::string name;   // "BresenhamLine, the program's"
    std::string drawn;  // "yours"
    std::vector<Call> calls;
    // The values compared at each call: their names, whether each is a
    // 16-bit integer, and for each call the reference's and the drawn
    // run's, in that order.
    std::vector<std::string_view> value_names;
    std::vector<bool> integer;
    std::vector<std::vector<double>> values;
    std::vector<std::vector<double>> drawn_values;
    // The drawn run's calls, each of its PutPixel steps in turn: once all
    // are drawn the reference's calls past them are marked too.
    std::vector<Call> drawn_calls;
    // The first call of the drawn run that differs: the view pauses once it
    // is drawn, the magnifier on its pixel.
    std::optional<std::size_t> first_difference;
};

// Before the run is drawn.
void HoldAgainst(const Reference& reference);

}  // namespace screen::practice
