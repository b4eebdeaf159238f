#pragma once

// A routine's inputs as the practice program is given them: whole numbers
// in the order of the routine's watch declaration, one group per call,
// each a 16-bit integer, and the segment or circle they make on the screen.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/watch.hpp"

namespace practice {

using screen::watch::Routine;

// The screen of lines and circles, which practice draws on too.
inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 350;

// One call's inputs, in the order of the routine's declaration.
using Inputs = std::vector<std::int16_t>;

// The names of the routine's inputs, in order, a blank between them.
std::string InputNames(const Routine& routine);

// What an input is to the routine's ideal shape.
enum class Role { StartX, StartY, EndX, EndY, CentreX, CentreY, Centre, Radius, Other };
Role RoleOf(const Routine& routine, std::size_t input);

// "segment" or "circle", as the routine's ideal shape is; "call" if none.
std::string_view ShapeWord(const Routine& routine);

// A segment or a circle, in screen pixels.
struct SegmentValues {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};
struct CircleValues {
    int centre_x = 0;
    int centre_y = 0;
    int radius = 0;
};
using ShapeValues = std::variant<SegmentValues, CircleValues>;

// The inputs with which the routine draws that shape, 0 for an input not
// part of it (as circles gives BresenhamCircle's start offsets); none if
// the routine draws another kind of shape, or cannot draw this one (its one
// centre global for a circle whose x and y differ).
std::optional<Inputs> InputsFor(const Routine& routine, const ShapeValues& shape);

// The segment or circle one call's inputs make; none if the routine
// approximates no such shape.
std::optional<ShapeValues> ShapeOf(const Routine& routine, const Inputs& inputs);

// The inputs with which another routine draws what these draw (the end
// points, or the centre and the radius, carried over by what they stand
// for), or why it cannot.
struct Carried {
    Inputs inputs;
    std::string refused;  // empty: carried over
};
Carried CarryOver(const Routine& from, const Routine& to, const Inputs& inputs);

// What a routine draws when given no inputs: one segment and one circle
// for all, so that any two can be compared as they are.
inline constexpr SegmentValues DefaultSegment{10, 10, 70, 30};
inline constexpr CircleValues DefaultCircle{150, 150, 40};

// The default segment or circle as the routine's inputs.
Inputs DefaultInputs(const Routine& routine);

struct InputReading {
    std::vector<Inputs> calls;
    std::string error;  // why they are refused; empty when all are good
};

// The numbers given after the routine's name: none (the default inputs) or
// as many groups as there are calls to make.
InputReading ReadInputs(const Routine& routine, std::span<const std::string_view> words);

// Stores one call's inputs into the routine's globals.
void StoreInputs(const Routine& routine, const Inputs& inputs);

}  // namespace practice
