// The practice program's command line read in-process: what it draws, the
// inputs it refuses and why, and the routines it offers as their watch
// declarations describe them.

#include "practice_command.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "practice_catalogue.hpp"
#include "practice_inputs.hpp"
#include "support/traced_drawing.hpp"

namespace {

using practice::Command;
using practice::Inputs;

// The arguments start at the routine, without the program's name. The words are views, so they
// must outlive the call; the tests pass literals.
Command Read(const std::vector<std::string_view>& arguments) {
    return practice::ReadCommand(arguments);
}

// One accepted command line. The calls are listed in the routine's declaration order, which for
// circles puts the radius first.
struct DrawCase {
    std::vector<std::string_view> arguments;
    std::string_view routine;
    std::vector<Inputs> calls;
    bool headless = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawCase; a failure then shows the command line instead of raw bytes.
void PrintTo(const DrawCase& c, std::ostream* out) {
    for (const auto word : c.arguments) {
        *out << word << " ";
    }
}

class DrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawTest, DrawsTheRoutineOnTheInputsGiven) {
    const auto& c = GetParam();
    const auto command = Read(c.arguments);
    // Has to be an ASSERT: entry is null by default, and the next line follows it. A refusal's
    // text is printed to explain the failure.
    ASSERT_EQ(command.action, Command::Action::Draw) << command.text;
    EXPECT_EQ(command.entry->routine->name, c.routine);
    EXPECT_EQ(command.calls, c.calls);
    EXPECT_EQ(command.headless, c.headless);
}

// A lower-case name finds its routine, options stand before or after it, and eight numbers for a
// routine of four inputs make two calls. "-0" is taken as the number 0, not as an option. Radius 0
// fits even in a corner, as at (639, 349), where the room is 0.
INSTANTIATE_TEST_SUITE_P(
    Commands, DrawTest,
    ::testing::Values(
        DrawCase{{"BresenhamLine", "10", "10", "70", "30"}, "BresenhamLine", {{10, 10, 70, 30}}},
        // Without a routine or inputs: a segment and a circle for every
        // routine alike, the inputs outside the shape 0.
        DrawCase{{}, "BresenhamLine", {{10, 10, 70, 30}}},
        DrawCase{{"bresenhamcircle"}, "BresenhamCircle", {{40, 0, 0, 150}}},
        DrawCase{{"OneTurnCircle", "--headless"}, "OneTurnCircle", {{40, 150, 150}}, true},
        DrawCase{{"--headless", "EightWayLine", "0", "0", "639", "349", "639", "0", "0", "349"},
                 "EightWayLine",
                 {{0, 0, 639, 349}, {639, 0, 0, 349}},
                 true},
        // The screen's edges, and circles that just fit.
        DrawCase{{"StepLine", "-0", "349", "639", "0"}, "StepLine", {{0, 349, 639, 0}}},
        DrawCase{{"MidpointCircle", "174", "320", "175"}, "MidpointCircle", {{174, 320, 175}}},
        DrawCase{{"ParamCircle", "0", "639", "349"}, "ParamCircle", {{0, 639, 349}}},
        // Inputs that are not part of the shape take any 16-bit value.
        DrawCase{{"BresenhamCircle", "40", "-32768", "32767", "150"},
                 "BresenhamCircle",
                 {{40, -32768, 32767, 150}}}));

// The message is the whole expected text, compared for equality, so a change of wording in the
// reader has to be made here too.
struct RefusalCase {
    std::vector<std::string_view> arguments;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.message;
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The calls must be empty even when an earlier group was good, as in the cases refused at "segment
// 2" and "circle 2".
TEST_P(RefusalTest, SaysWhy) {
    const auto& c = GetParam();
    const auto command = Read(c.arguments);
    EXPECT_EQ(command.action, Command::Action::Refuse);
    EXPECT_EQ(command.text, c.message);
    EXPECT_TRUE(command.calls.empty());
}

// The limits are approached from just outside: 640 and 350 for the screen, 32768 and -32769 for
// the integers, radius 175 where 174 fits. PointX = 70000 shows that an input outside the shape
// still has to fit in 16 bits. CentreXY = 350 would do as an x but not as a y. An empty word
// counts as an input, so it is refused as a number and not by the count. The message for
// NoSuchLine also fixes the order in which the routines are listed.
INSTANTIATE_TEST_SUITE_P(
    Commands, RefusalTest,
    ::testing::Values(
        RefusalCase{{"BresenhamLine", "10", "10", "70"},
                    "BresenhamLine takes 4 inputs for each segment (BresenhamX1 BresenhamY1 "
                    "BresenhamX2 BresenhamY2), or none; 3 given"},
        RefusalCase{{"BresenhamLine", "10", "10", "640", "30"},
                    "the end point (BresenhamX2, BresenhamY2) = (640, 30) is off the 640x350 "
                    "screen: x is 0 to 639, y 0 to 349"},
        RefusalCase{{"StepLine", "0", "350", "1", "1"},
                    "the start point (StepX1, StepY1) = (0, 350) is off the 640x350 screen: x "
                    "is 0 to 639, y 0 to 349"},
        RefusalCase{{"DdaLine", "32768", "0", "1", "1"},
                    "DdaX1 = 32768 is outside the 16-bit range, -32768 to 32767"},
        RefusalCase{{"DdaLine", "0", "-32769", "1", "1"},
                    "DdaY1 = -32769 is outside the 16-bit range, -32768 to 32767"},
        RefusalCase{{"DdaLine", "0", "0", "99999999999999999999999", "1"},
                    "DdaX2 = 99999999999999999999999 is outside the 16-bit range, -32768 to "
                    "32767"},
        RefusalCase{{"BresenhamCircle", "40", "70000", "0", "150"},
                    "PointX = 70000 is outside the 16-bit range, -32768 to 32767"},
        RefusalCase{{"RealDdaLine", "1.5", "0", "1", "1"}, "X1 = 1.5 is not a whole number"},
        RefusalCase{{"RealDdaLine", "+3", "0", "1", "1"}, "X1 = +3 is not a whole number"},
        RefusalCase{{"RealDdaLine", "1", "0x10", "1", "1"}, "Y1 = 0x10 is not a whole number"},
        RefusalCase{{"RealDdaLine", "1", "1", "", "1"}, "X2 =  is not a whole number"},
        RefusalCase{{"ParamCircle", "-1", "150", "150"}, "Radius = -1: a radius is 0 or more"},
        RefusalCase{{"ParamCircle", "40", "20", "150"},
                    "the circle of radius 40 around (20, 150) leaves the 640x350 screen: around "
                    "that centre the radius is at most 20"},
        RefusalCase{{"MidpointCircle", "175", "320", "175"},
                    "the circle of radius 175 around (320, 175) leaves the 640x350 screen: "
                    "around that centre the radius is at most 174"},
        RefusalCase{{"BresenhamCircle", "40", "0", "0", "350"},
                    "the centre (CentreXY, CentreXY) = (350, 350) is off the 640x350 screen: x "
                    "is 0 to 639, y 0 to 349"},
        RefusalCase{{"RealDdaLine", "1", "1", "2", "2", "3", "3", "3", "999"},
                    "segment 2: the end point (X2, Y2) = (3, 999) is off the 640x350 screen: x "
                    "is 0 to 639, y 0 to 349"},
        RefusalCase{{"OneTurnCircle", "40", "150", "150", "41", "x", "150"},
                    "circle 2: CentreX = x is not a whole number"},
        RefusalCase{{"NoSuchLine"},
                    "no routine NoSuchLine; the routines are StepLine, DdaLine, BresenhamLine, "
                    "ParamCircle, BresenhamCircle, RealDdaLine, EightWayLine, MidpointCircle, "
                    "OneTurnCircle"},
        RefusalCase{{"StepLine", "--frobnicate"}, "unknown option --frobnicate"}));

// One segment or circle for any routine of its kind: what the default
// inputs are made of, and how a second routine can draw the first's shape.
TEST(PracticeInputs, AShapeBecomesEachRoutinesOwnInputs) {
    // The result of FindRoutine is followed unchecked, so the names used here must be in the
    // catalogue.
    const auto inputs = [](std::string_view name, const practice::ShapeValues& shape) {
        return practice::InputsFor(*practice::FindRoutine(name)->routine, shape);
    };
    const practice::CircleValues circle{150, 150, 40};
    // The radius is declared first, the two offsets outside the shape become 0, and the one centre
    // global takes 150 for both x and y.
    EXPECT_EQ(inputs("BresenhamCircle", circle), (Inputs{40, 0, 0, 150}));
    EXPECT_EQ(inputs("ParamCircle", circle), (Inputs{40, 150, 150}));
    EXPECT_EQ(inputs("MidpointCircle", practice::CircleValues{50, 150, 40}), (Inputs{40, 50, 150}));
    // BresenhamCircle's one centre global cannot hold (50, 150).
    EXPECT_EQ(inputs("BresenhamCircle", practice::CircleValues{50, 150, 40}), std::nullopt);
    // Four different values, so that two inputs exchanged by mistake would show.
    const practice::SegmentValues segment{1, 2, 3, 4};
    EXPECT_EQ(inputs("StepLine", segment), (Inputs{1, 2, 3, 4}));
    EXPECT_EQ(inputs("EightWayLine", segment), (Inputs{1, 2, 3, 4}));
    // A shape of the other kind gives no inputs at all, rather than zeros.
    EXPECT_EQ(inputs("EightWayLine", circle), std::nullopt);
    EXPECT_EQ(inputs("OneTurnCircle", segment), std::nullopt);
}

// Asks for help in both spellings, alone and after a routine. The expected default numbers are
// those of the shared default circle, so changing that circle means changing them here.
TEST(PracticeHelp, ListsEveryRoutineOrOneRoutinesInputsInTheirOrder) {
    const auto all = Read({"--help"});
    ASSERT_EQ(all.action, Command::Action::Help);
    const auto one = Read({"BresenhamCircle", "-h"});
    ASSERT_EQ(one.action, Command::Action::Help);
    EXPECT_THAT(one.text, ::testing::HasSubstr("[Radius PointX PointY CentreXY]..."));
    EXPECT_THAT(one.text, ::testing::HasSubstr("Without inputs: 40 0 0 150."));
    EXPECT_THAT(one.text, ::testing::HasSubstr("in Yellow (14)"));
    // Goes through the catalogue itself, so a routine added there is looked for in the help
    // without an edit here.
    for (const auto& entry : practice::Catalogue()) {
        EXPECT_THAT(all.text, ::testing::HasSubstr(std::string(entry.routine->name)));
    }
}

// Every routine the practice program offers can be run on inputs of its
// own: it has an entry and a colour, and each of its inputs can be stored.
TEST(PracticeCatalogue, EveryRoutineCanBeRunOnInputsStoredThroughItsDeclaration) {
    std::set<std::string_view> names;
    for (const auto& entry : practice::Catalogue()) {
        const auto& routine = *entry.routine;
        SCOPED_TRACE(std::string(routine.name));
        // insert reports false in second when the name is already in the set, which is how a
        // repeated declaration is caught.
        EXPECT_TRUE(names.insert(routine.name).second) << "declared twice";
        EXPECT_NE(routine.run, nullptr);
        EXPECT_TRUE(routine.colour.has_value());
        for (const auto& input : routine.inputs) {
            // An ASSERT, so that the write below is not tried on a derived input.
            ASSERT_FALSE(input.is_derived()) << input.name();
            // A value written must come back from read, which shows that both reach the same
            // place. Nothing restores the old value afterwards; the colour test stores inputs of
            // its own before running a routine.
            input.write(1234);
            EXPECT_EQ(input.read(), 1234) << input.name();
        }
    }
    // Has to change with the catalogue, together with the list of names expected for NoSuchLine.
    EXPECT_EQ(names.size(), 9U);
}

// The routines drawing the same kind of shape, drawn over each other on the
// same inputs, can be told apart by their colours; each plots in the colour
// its declaration gives.
TEST(PracticeCatalogue, RoutinesOfOneShapeHaveColoursOfTheirOwnAndPlotInThem) {
    // Keyed by the ideal's variant index and the colour, so a segment routine and a circle routine
    // may share a colour but two of the same kind may not.
    std::set<std::pair<std::size_t, int>> colours_by_shape;
    for (const auto& entry : practice::Catalogue()) {
        const auto& routine = *entry.routine;
        SCOPED_TRACE(std::string(routine.name));
        // Stops the test here if there is no colour, since the lines below read the optional's
        // value.
        ASSERT_TRUE(routine.colour.has_value());
        EXPECT_TRUE(colours_by_shape.insert({routine.ideal.index(), *routine.colour}).second)
            << "another routine of its shape plots in colour " << int{*routine.colour};
        // The inputs reach the routine through its globals, so they are stored before the traced
        // run.
        practice::StoreInputs(routine, practice::DefaultInputs(routine));
        const auto pixels = testsupport::PutPixels(
            testsupport::TracedCalls({.drives_dir = RASTERLAB_DRIVES_DIR}, routine.run));
        // Without this, a routine that plotted nothing would pass, as the loop below would have no
        // pixel to compare.
        ASSERT_FALSE(pixels.empty());
        for (const auto& pixel : pixels) {
            // The first wrong pixel ends the whole test, which avoids a failure for every pixel of
            // a shape but leaves later routines unchecked in that run.
            ASSERT_EQ(pixel.colour, *routine.colour);
        }
    }
}

}  // namespace
