// The parts of a check that can be tried without a student: how two runs'
// calls differ, the cases drawn from a seed, the forms a cases file may
// take, and the starter's account of its routine.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "cases_file.hpp"
#include "comparison.hpp"
#include "random_cases.hpp"
#include "routine_catalogue.hpp"
#include "routine_run.hpp"
#include "starter.hpp"

namespace {

using exercise::Case;
using exercise::CountPixels;
using exercise::FirstDifference;
using exercise::Inputs;
using exercise::PixelCounts;
using exercise::PlottedPixel;
using screen::detail::DeclaredRoutines;
using screen::detail::KnownRoutine;
using ::testing::HasSubstr;

// Throws on an unknown routine instead of returning null, so a wrong name ends the test with that
// name in the message. The reference is to the catalogue's own entry, not to a copy.
const KnownRoutine& Routine(const std::string& program, const std::string& name) {
    const KnownRoutine* routine = DeclaredRoutines().find(program, name);
    if (routine == nullptr) {
        throw std::runtime_error("no " + name);
    }
    return *routine;
}

// Missing and extra are counted by how often a call is made, not only by whether it occurs: {a, a,
// b} against {a, b, b} has one a too few and one b too many. In the row with two swapped images
// both runs hold the same calls equally often, so only the order is left to count, and two
// positions differ.
TEST(ExerciseComparison, CountsMissingExtraAndReorderedCalls) {
    const PlottedPixel a{1, 1, 9};
    const PlottedPixel b{2, 1, 9};
    const PlottedPixel c{3, 1, 9};
    const PlottedPixel d{4, 1, 9};
    const PlottedPixel b_red{2, 1, 12};
    struct Row {
        std::vector<PlottedPixel> expected;
        std::vector<PlottedPixel> actual;
        // Index of the first position where the runs part, or nullopt when they are equal. If one
        // run is the beginning of the other it is the shorter length: {a, b, c} against {a, b}
        // gives 2.
        std::optional<std::size_t> first;
        PixelCounts counts;
    };
    const std::vector<Row> rows = {
        {{a, b, c}, {a, b, c}, std::nullopt, {0, 0, 0}},
        {{a, b, c}, {a, b}, 2, {1, 0, 0}},           // stopped short
        {{a, b}, {a, b, c}, 2, {0, 1, 0}},           // went on
        {{a, b, c}, {d, a, b, c}, 0, {0, 1, 0}},     // one extra first: nothing out of order
        {{a, b, c, d}, {b, a, c, d}, 0, {0, 0, 2}},  // two mirror images swapped
        {{a, b, c}, {a, b_red, c}, 1, {1, 1, 0}},    // the colour counts
        {{a, a, b}, {a, b, b}, 1, {1, 1, 0}},        // as often as made
        {{a, b, c, d}, {d, c, b, a}, 0, {0, 0, 4}},  // backwards
        {{a, a, a, b}, {a, b}, 1, {2, 0, 0}},        // each missing call counts
        {{a, b}, {a, d, d, b}, 1, {0, 2, 0}},        // each extra call counts
        {{}, {a}, 0, {0, 1, 0}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FirstDifference(row.expected, row.actual), row.first);
        const PixelCounts counts = CountPixels(row.expected, row.actual);
        EXPECT_EQ(counts.missing, row.counts.missing);
        EXPECT_EQ(counts.extra, row.counts.extra);
        EXPECT_EQ(counts.reordered, row.counts.reordered);
    }
}

// A global left as NaN (a Real after a division by zero) is the same as
// NaN only.
TEST(ExerciseComparison, GlobalsDifferWhereTheirValuesDo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal to itself under ==, so a plain comparison would also report index 1, where
    // both sides are NaN. Index 2 (NaN against 3) and index 3 (0.5 against NaN) do differ, as does
    // index 4 (2 against 2.5).
    EXPECT_EQ(exercise::DifferingGlobals(std::vector<double>{1, nan, nan, 0.5, 2},
                                         std::vector<double>{1, nan, 3, nan, 2.5}),
              (std::vector<std::size_t>{2, 3, 4}));
}

// What a check draws from a seed: inside the routine's domain and on the
// screen, as the check accepts them.
std::vector<Case> Drawn(const KnownRoutine& routine, std::size_t count, const std::string& seed) {
    return exercise::DrawRandomCases(routine, count, seed, [&](const Inputs& inputs) {
        // outside_domain() takes no arguments, so the candidate has to be stored in the routine's
        // globals before it is asked. The values stay there after the draw.
        routine.store_inputs(inputs);
        return routine.outside_domain().empty() &&
               exercise::FitsTheScreen(routine, inputs, 1000000);
    });
}

// Keeps the inputs alone, so that comparing two draws does not depend on the source or visibility
// of their cases.
std::vector<Inputs> InputsOf(const std::vector<Case>& cases) {
    std::vector<Inputs> inputs;
    inputs.reserve(cases.size());
    for (const auto& c : cases) {
        inputs.push_back(c.inputs);
    }
    return inputs;
}

TEST(ExerciseRandomCases, TheSameSeedDrawsTheSameCasesAndAnotherSeedOthers) {
    for (const auto& known : DeclaredRoutines().routines()) {
        const auto first = InputsOf(Drawn(known, 20, "s1234567"));
        // Two empty lists would be equal, so the size is settled before the draws are compared.
        ASSERT_EQ(first.size(), 20U) << known.name();
        EXPECT_EQ(InputsOf(Drawn(known, 20, "s1234567")), first) << known.name();
        // The seeds differ in their last digit only. The lists must differ as a whole; a single
        // case may still turn up in both.
        EXPECT_NE(InputsOf(Drawn(known, 20, "s1234568")), first) << known.name();
    }
}

// The octant of a segment (0 to 7, counter-clockwise from the x axis with
// y up), or 8 + the direction for one along an axis or a diagonal.
int Octant(int dx, int dy) {
    // Screen rows are numbered downwards, so dy changes sign to get y up. A segment with dx = 5
    // and dy = -2 has up = 2, is not steep and falls in octant 0.
    const int up = -dy;
    if (dx == 0 || up == 0 || std::abs(dx) == std::abs(up)) {
        return 8;
    }
    const bool steep = std::abs(up) > std::abs(dx);
    if (up > 0) {
        return dx > 0 ? (steep ? 1 : 0) : (steep ? 2 : 3);
    }
    // Only up < 0 gets here, since zero returned above. With dx = -1 and dy = 3, up is -3 and the
    // segment is steep: octant 5.
    return dx < 0 ? (steep ? 5 : 4) : (steep ? 6 : 7);
}

TEST(ExerciseRandomCases, SegmentsTakeEveryOctantAndLengthAndStayInTheirDomain) {
    for (const char* name : {"StepLine", "DdaLine", "BresenhamLine"}) {
        const KnownRoutine& routine = Routine("lines", name);
        const auto cases = Drawn(routine, 48, "a student");
        ASSERT_EQ(cases.size(), 48U);
        std::set<int> octants;
        std::array<int, 3> lengths{};
        for (const auto& c : cases) {
            // The inputs stand in the order x1, y1, x2, y2.
            const int dx = c.inputs[2] - c.inputs[0];
            const int dy = c.inputs[3] - c.inputs[1];
            octants.insert(Octant(dx, dy));
            const int length = std::max(std::abs(dx), std::abs(dy));
            // Three bands by the larger of the two extents: up to 4, from 5 to 40, and above 40.
            ++lengths[length <= 4 ? 0 : length <= 40 ? 1 : 2];
            EXPECT_TRUE(dx != 0 || std::string(name) != "StepLine")
                << "a vertical segment for StepLine";
            EXPECT_TRUE(dx != 0 || dy != 0) << "coinciding end points";
            for (const int value : c.inputs) {
                EXPECT_GE(value, 0);
            }
            // The loop above has checked the lower bound of each input, so the larger x and the
            // larger y are enough for the upper one.
            EXPECT_LT(std::max(c.inputs[0], c.inputs[2]), exercise::ScreenWidth);
            EXPECT_LT(std::max(c.inputs[1], c.inputs[3]), exercise::ScreenHeight);
        }
        // The set is complete only if a segment along an axis or a diagonal, value 8, has been
        // drawn besides the eight octants.
        EXPECT_EQ(octants, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << name;
        // The smallest band must hold at least 8 of the 48 segments, half of an even share of 16.
        EXPECT_GE(*std::min_element(lengths.begin(), lengths.end()), 8) << name;
        // The first eight take the eight octants.
        std::set<int> first_eight;
        for (std::size_t k = 0; k < 8; ++k) {
            first_eight.insert(Octant(cases[k].inputs[2] - cases[k].inputs[0],
                                      cases[k].inputs[3] - cases[k].inputs[1]));
        }
        EXPECT_EQ(first_eight.size(), 8U) << name;
    }
}

TEST(ExerciseRandomCases, CirclesTakeSmallMiddlingAndLargeRadiiOnTheScreen) {
    const KnownRoutine& param = Routine("circles", "ParamCircle");
    const KnownRoutine& bresenham = Routine("circles", "BresenhamCircle");
    for (const KnownRoutine* routine : {&param, &bresenham}) {
        std::array<int, 3> radii{};
        const auto cases = Drawn(*routine, 12, "a student");
        ASSERT_EQ(cases.size(), 12U);
        for (const auto& c : cases) {
            const int radius = c.inputs[0];
            ++radii[radius <= 3 ? 0 : radius <= 40 ? 1 : 2];
            // Asks again what the filter in Drawn asked, so a draw that kept a rejected candidate
            // would show here.
            EXPECT_TRUE(exercise::FitsTheScreen(*routine, c.inputs, 1000000));
        }
        // The shares are exact, not a minimum: 12 circles must give 4 with a radius up to 3, 4
        // from 4 to 40 and 4 above 40.
        EXPECT_EQ(radii, (std::array<int, 3>{4, 4, 4})) << routine->name();
    }
}

TEST(ExerciseCasesFile, TakesColumnsInAnyOrderQuotesBlankLinesAndWindowsLineEnds) {
    const KnownRoutine& routine = Routine("lines", "BresenhamLine");
    // The text opens with the UTF-8 byte order mark, lists its columns in reverse order and ends
    // without a line break, so the last row must be read without one.
    const std::string text =
        "\xEF\xBB\xBF"
        "visibility, BresenhamY2,BresenhamX2,\"BresenhamY1\",BresenhamX1\r\n"
        "\r\n"
        "hidden,4,3,2,1\r\n"
        " \t\r\n"
        ",-32768, +32767 ,\"7\",0\r\n"
        "visible,1,1,1,1";
    const auto file = exercise::ParseCases(text, "cases.csv", routine);
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.cases.size(), 3U);
    // Inputs follow the routine's order, not the file's columns: the row 4,3,2,1 under Y2, X2, Y1,
    // X1 becomes {1, 2, 3, 4}.
    EXPECT_EQ(file.cases[0].inputs, (Inputs{1, 2, 3, 4}));
    EXPECT_EQ(file.cases[0].visibility, exercise::Visibility::Hidden);
    EXPECT_EQ(file.cases[0].source, "cases.csv line 3");
    EXPECT_EQ(file.cases[1].inputs, (Inputs{0, 7, 32767, -32768}));
    // The visibility field of this row is empty, and an empty one means visible.
    EXPECT_EQ(file.cases[1].visibility, exercise::Visibility::Visible);
    EXPECT_EQ(file.cases[2].source, "cases.csv line 6");

    // A doubled quote in a quoted field is one quote, there as anywhere.
    const auto quoted = exercise::ParseCases(
        "BresenhamX1,BresenhamY1,BresenhamX2,BresenhamY2,visibility\n1,2,3,4,\"hid\"\"den\"\n",
        "cases.csv", routine);
    EXPECT_EQ(quoted.error, "cases.csv:2: visibility is \"hid\"den\", not visible or hidden");
}

TEST(ExerciseStarter, SaysWhatItsRoutineIsGivenWorksInAndDrawsIn) {
    for (const auto& known : DeclaredRoutines().routines()) {
        const std::string text = exercise::StarterText(known, "mine.cpp");
        SCOPED_TRACE(std::string(known.name()));
        for (std::size_t i = 0; i < known.global_count(); ++i) {
            EXPECT_THAT(text, HasSubstr(std::string(known.global(i).name())));
        }
        // Must stop the test when there is no colour, because the next line dereferences it.
        ASSERT_TRUE(known.colour().has_value());
        // The parentheses keep a colour such as 1 from being found inside 12.
        EXPECT_THAT(text, HasSubstr("(" + std::to_string(*known.colour()) + ")"));
        for (const auto helper : known.routine().helpers) {
            EXPECT_THAT(text, HasSubstr(std::string(helper)));
        }
        EXPECT_THAT(text,
                    HasSubstr("void " + std::string(known.name()) + "() {\n    // your code\n}\n"));
        EXPECT_THAT(text, HasSubstr("rasterlab exercise check " + std::string(known.program()) +
                                    " " + std::string(known.name()) + " mine.cpp"));
    }
}

// The colour a routine's declaration names is the one its pixels have.
TEST(ExerciseStarter, TheDeclaredColourIsTheColourTheRoutineDrawsIn) {
    for (const auto& known : DeclaredRoutines().routines()) {
        for (const auto& inputs : known.routine().cases) {
            std::vector<double> globals(known.global_count(), 0.0);
            // The inputs are the first globals and the rest stay at zero. A case must not hold
            // more inputs than the routine has globals, or the copy would run past the vector.
            std::copy(inputs.begin(), inputs.end(), globals.begin());
            const auto run =
                screen::detail::RecordRun(known, globals, 1000000, screen::detail::KeepValues::No);
            // With no calls the loop below would check nothing and the test would pass.
            ASSERT_FALSE(run.calls.empty());
            for (const auto& call : run.calls) {
                EXPECT_EQ(call.colour, *known.colour()) << known.name();
            }
        }
    }
}

TEST(ExerciseCatalogue, EveryTableRoutineHasItsWatchDeclaration) {
    EXPECT_EQ(DeclaredRoutines().problems(), std::vector<std::string>{});
    // The names are written out because a loop over routines() could not notice a routine that has
    // dropped out of the catalogue.
    for (const auto& [program, name] :
         {std::pair{"lines", "StepLine"}, std::pair{"lines", "DdaLine"},
          std::pair{"lines", "BresenhamLine"}, std::pair{"circles", "ParamCircle"},
          std::pair{"circles", "BresenhamCircle"}, std::pair{"textbook", "RealDdaLine"},
          std::pair{"textbook", "EightWayLine"}, std::pair{"textbook", "MidpointCircle"},
          std::pair{"textbook", "OneTurnCircle"}}) {
        EXPECT_NE(DeclaredRoutines().find(program, name), nullptr) << name;
    }
}

}  // namespace
