/*
 * Turns the words typed after a routine's name into groups of 16-bit inputs, or into one sentence
 * saying why they are refused. An input's meaning is found by matching the variable it watches
 * against the globals of the routine's ideal shape, so neither its name nor its position matters.
 * ReadInputs cuts the words into groups, reads the numbers of a group and then checks the finished
 * group against the screen. InputsFor works the other way, from a shape's values to inputs in
 * declaration order, and also supplies the defaults. StoreInputs is the one step that changes the
 * routine's globals.
 */
#include "practice_inputs.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace practice {
namespace {

using screen::watch::Circle;
using screen::watch::Global16;
using screen::watch::Segment;

// Matches by watched variable; the first match wins. No match means the shape uses a global that
// is not among the routine's inputs.
std::optional<std::size_t> InputWatching(const Routine& routine, const Global16& global) {
    for (std::size_t i = 0; i < routine.inputs.size(); ++i) {
        if (routine.inputs[i].is(global.get())) {
            return i;
        }
    }
    return std::nullopt;
}

// The value an input set gives a global of the shape, if it is an input.
std::optional<int> ValueOf(const Routine& routine, const Inputs& inputs, const Global16& global) {
    // The index counts routine.inputs and the subscript is unchecked, so inputs must hold a value
    // for every declared input.
    if (const auto index = InputWatching(routine, global)) {
        return inputs[*index];
    }
    return std::nullopt;
}

std::string Number(int value) {
    return std::to_string(value);
}

std::string Pair(std::string_view a, std::string_view b) {
    return "(" + std::string(a) + ", " + std::string(b) + ")";
}

// The "?" stands for a global that no input watches. The messages here ask for a name after
// ValueOf has found a value, so they show real names.
std::string_view InputName(const Routine& routine, const Global16& global) {
    const auto index = InputWatching(routine, global);
    return index ? routine.inputs[*index].name() : std::string_view{"?"};
}

std::string ScreenSize() {
    return Number(ScreenWidth) + "x" + Number(ScreenHeight);
}

std::string ScreenRanges() {
    return "x is 0 to " + Number(ScreenWidth - 1) + ", y 0 to " + Number(ScreenHeight - 1);
}

// Why the point named by the two globals is off the screen; empty if it is
// on it (or is not made of inputs).
std::string PointOffScreen(const Routine& routine, const Inputs& inputs, std::string_view what,
                           const Global16& x_global, const Global16& y_global) {
    const auto x = ValueOf(routine, inputs, x_global);
    const auto y = ValueOf(routine, inputs, y_global);
    // A point is judged when both coordinates are inputs; with one missing there is nothing to
    // compare, and the point passes.
    if (!x || !y) {
        return {};
    }
    if (*x >= 0 && *x < ScreenWidth && *y >= 0 && *y < ScreenHeight) {
        return {};
    }
    // Both coordinates are shown even if one alone is out, as in (640, 30). Where one global
    // serves as x and y, its name appears twice.
    return std::string(what) + " " +
           Pair(InputName(routine, x_global), InputName(routine, y_global)) + " = " +
           Pair(Number(*x), Number(*y)) + " is off the " + ScreenSize() +
           " screen: " + ScreenRanges();
}

// Checking the two ends is enough: the screen is a rectangle, so a straight segment between two
// points on it stays on it. The start is reported first, and the end is then not looked at.
std::string SegmentOffScreen(const Routine& routine, const Inputs& inputs, const Segment& segment) {
    auto why = PointOffScreen(routine, inputs, "the start point", segment.x1, segment.y1);
    if (why.empty()) {
        why = PointOffScreen(routine, inputs, "the end point", segment.x2, segment.y2);
    }
    return why;
}

// Goes from the radius's sign to the centre and then to the fit, because the room around a centre
// means nothing until that centre is on the screen.
std::string CircleOffScreen(const Routine& routine, const Inputs& inputs, const Circle& circle) {
    const auto radius = ValueOf(routine, inputs, circle.radius);
    if (radius && *radius < 0) {
        return std::string(InputName(routine, circle.radius)) + " = " + Number(*radius) +
               ": a radius is 0 or more";
    }
    auto why = PointOffScreen(routine, inputs, "the centre", circle.centre_x, circle.centre_y);
    const auto x = ValueOf(routine, inputs, circle.centre_x);
    const auto y = ValueOf(routine, inputs, circle.centre_y);
    // Besides passing on a refused centre, this accepts a circle whose radius or centre is not
    // wholly made of inputs: why is empty then.
    if (!why.empty() || !radius || !x || !y) {
        return why;
    }
    // The distance from the centre to the nearest edge pixel. For (320, 175) the four distances
    // are 320, 175, 319 and 174, so radius 174 fits and 175 does not.
    const int room = std::min({*x, *y, ScreenWidth - 1 - *x, ScreenHeight - 1 - *y});
    if (*radius <= room) {
        return {};
    }
    return "the circle of radius " + Number(*radius) + " around " + Pair(Number(*x), Number(*y)) +
           " leaves the " + ScreenSize() + " screen: around that centre the radius is at most " +
           Number(room);
}

// A routine whose ideal is neither shape has no screen rule; its inputs need only be 16-bit
// numbers.
std::string OffScreen(const Routine& routine, const Inputs& inputs) {
    if (const auto* segment = std::get_if<Segment>(&routine.ideal)) {
        return SegmentOffScreen(routine, inputs, *segment);
    }
    if (const auto* circle = std::get_if<Circle>(&routine.ideal)) {
        return CircleOffScreen(routine, inputs, *circle);
    }
    return {};
}

// A whole number in decimal, a minus sign first if negative, within the
// programs' 16-bit integers.
std::string ReadNumber(std::string_view name, std::string_view word, std::int16_t& value) {
    // Wider than the target, so that 32768 is read in full and refused by the range check with its
    // own message.
    long long number = 0;
    const char* const end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, number);
    const std::string said = std::string(name) + " = " + std::string(word);
    // from_chars takes a minus but no plus, blank or base prefix: "+3" is invalid, and "0x10"
    // stops after the 0, short of the end. Digits too long even for long long still reach the end,
    // so they pass on to the range message.
    if (word.empty() || stop != end || error == std::errc::invalid_argument) {
        return said + " is not a whole number";
    }
    constexpr auto Lowest = std::numeric_limits<std::int16_t>::min();
    constexpr auto Highest = std::numeric_limits<std::int16_t>::max();
    if (error == std::errc::result_out_of_range || number < Lowest || number > Highest) {
        return said + " is outside the 16-bit range, " + Number(Lowest) + " to " + Number(Highest);
    }
    // Written on success alone, and the range check above makes the narrowing exact.
    value = static_cast<std::int16_t>(number);
    return {};
}

}  // namespace

std::string InputNames(const Routine& routine) {
    std::string names;
    for (const auto& input : routine.inputs) {
        names += names.empty() ? "" : " ";
        names += input.name();
    }
    return names;
}

Role RoleOf(const Routine& routine, std::size_t input) {
    const auto& value = routine.inputs.at(input);
    if (const auto* segment = std::get_if<Segment>(&routine.ideal)) {
        // The first matching role is returned, in the order start x, start y, end x, end y.
        for (const auto& [global, role] :
             {std::pair{segment->x1, Role::StartX}, std::pair{segment->y1, Role::StartY},
              std::pair{segment->x2, Role::EndX}, std::pair{segment->y2, Role::EndY}}) {
            if (value.is(global.get())) {
                return role;
            }
        }
    }
    if (const auto* circle = std::get_if<Circle>(&routine.ideal)) {
        // Both comparisons are made before choosing, because one global may be the centre's x and
        // y at once. Taken as CentreX alone, it would hide from InputsFor that the two values must
        // be equal.
        const bool x = value.is(circle->centre_x.get());
        const bool y = value.is(circle->centre_y.get());
        if (x && y) {
            return Role::Centre;
        }
        if (x || y) {
            return x ? Role::CentreX : Role::CentreY;
        }
        if (value.is(circle->radius.get())) {
            return Role::Radius;
        }
    }
    return Role::Other;
}

std::string_view ShapeWord(const Routine& routine) {
    if (std::holds_alternative<Segment>(routine.ideal)) {
        return "segment";
    }
    if (std::holds_alternative<Circle>(routine.ideal)) {
        return "circle";
    }
    return "call";
}

std::optional<Inputs> InputsFor(const Routine& routine, const ShapeValues& shape) {
    const auto* segment = std::get_if<SegmentValues>(&shape);
    const auto* circle = std::get_if<CircleValues>(&shape);
    // Refuses unless shape and ideal are of the same kind; a routine with neither ideal is refused
    // for both. The switch below relies on this: RoleOf gives segment roles for a segment ideal
    // and circle roles for a circle one, so the pointer it follows is not null.
    if ((segment != nullptr) != std::holds_alternative<Segment>(routine.ideal) ||
        (circle != nullptr) != std::holds_alternative<Circle>(routine.ideal)) {
        return std::nullopt;
    }
    Inputs inputs(routine.inputs.size(), 0);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        int value = 0;
        switch (RoleOf(routine, i)) {
            case Role::StartX:
                value = segment->x1;
                break;
            case Role::StartY:
                value = segment->y1;
                break;
            case Role::EndX:
                value = segment->x2;
                break;
            case Role::EndY:
                value = segment->y2;
                break;
            case Role::CentreX:
                value = circle->centre_x;
                break;
            case Role::CentreY:
                value = circle->centre_y;
                break;
            case Role::Centre:
                if (circle->centre_x != circle->centre_y) {
                    return std::nullopt;
                }
                value = circle->centre_x;
                break;
            case Role::Radius:
                value = circle->radius;
                break;
            case Role::Other:
                break;
        }
        // Narrowed without a check, so the shape's values must fit in 16 bits.
        inputs[i] = static_cast<std::int16_t>(value);
    }
    return inputs;
}

// A routine with neither ideal is offered the segment, which InputsFor refuses, and so gets zeros.
// The default circle's centre has equal x and y, so a routine with a single centre global can take
// it too.
Inputs DefaultInputs(const Routine& routine) {
    const ShapeValues shape = std::holds_alternative<Circle>(routine.ideal)
                                  ? ShapeValues{DefaultCircle}
                                  : ShapeValues{DefaultSegment};
    return InputsFor(routine, shape).value_or(Inputs(routine.inputs.size(), 0));
}

InputReading ReadInputs(const Routine& routine, std::span<const std::string_view> words) {
    InputReading reading;
    const std::size_t count = routine.inputs.size();
    if (words.empty()) {
        reading.calls.push_back(DefaultInputs(routine));
        return reading;
    }
    // The zero test comes first because the remainder by zero is undefined. With 4 inputs, 3 words
    // leave 3 over and are refused, while 8 make two calls.
    if (count == 0 || words.size() % count != 0) {
        reading.error = std::string(routine.name) + " takes " + Number(static_cast<int>(count)) +
                        " inputs for each " + std::string(ShapeWord(routine)) + " (" +
                        InputNames(routine) + "), or none; " +
                        Number(static_cast<int>(words.size())) + " given";
        return reading;
    }
    const std::size_t calls = words.size() / count;
    // Stops at the first error. Calls accepted before it stay in reading.calls, so a caller must
    // look at error first.
    for (std::size_t call = 0; call < calls; ++call) {
        // Which call an error is in, when there are several.
        const std::string where = calls == 1 ? std::string{}
                                             : std::string(ShapeWord(routine)) + " " +
                                                   Number(static_cast<int>(call + 1)) + ": ";
        Inputs inputs(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto why =
                ReadNumber(routine.inputs[i].name(), words[call * count + i], inputs[i]);
            if (!why.empty()) {
                reading.error = where + why;
                return reading;
            }
        }
        // Waits until the whole group is read, since a point or circle needs several of its
        // numbers together.
        if (const auto why = OffScreen(routine, inputs); !why.empty()) {
            reading.error = where + why;
            return reading;
        }
        reading.calls.push_back(std::move(inputs));
    }
    return reading;
}

// Stops at the shorter of the two lists; inputs beyond it keep the value their globals had.
void StoreInputs(const Routine& routine, const Inputs& inputs) {
    for (std::size_t i = 0; i < inputs.size() && i < routine.inputs.size(); ++i) {
        routine.inputs[i].write(inputs[i]);
    }
}

}  // namespace practice
