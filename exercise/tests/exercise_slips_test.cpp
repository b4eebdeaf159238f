// For every routine, the program's own routine written into a starter
// passes the program's cases, the routine's sample cases file and a
// seed's cases; and one-token slips in copies of it (a comparison, a
// rounding, a pass count, a sign, the order of mirror images) fail at the
// right case and step with the right calls shown. One compile a routine:
// each slip lives in the same file, taken only for its own case.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "exercise_run.hpp"

namespace {

using exercisetest::CaseNumber;
using exercisetest::CheckRun;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct Slip {
    std::string what;
    std::vector<int> inputs;  // the case
    std::string find;         // in the routine's source ...
    std::string replace;      // ... becomes this
    int step;                 // where it fails: "at step N: expected E, yours Y"
    std::string expected;
    std::string yours;
};

struct RoutineSlips {
    std::string program;
    std::string routine;
    std::string source;  // the file the program's routine lives in
    std::size_t key;     // the input that tells a slip's case: an x, never seen in other cases
    std::vector<Slip> slips;
    std::vector<std::string> extra;  // more check options
};

// The source's routine renamed and put in a namespace of its own, with
// the substitutions made.
std::string Copy(const RoutineSlips& r, const std::string& name_space,
                 const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string body =
        exercisetest::NamespaceBody(exercisetest::ProgramSource(r.program, r.source), r.program);
    const std::string definition = "void " + r.routine + "() {";
    const auto at = body.find(definition);
    EXPECT_NE(at, std::string::npos) << r.source;
    body.replace(at, definition.size(), "void Run() {");
    for (const auto& [find, replace] : changes) {
        const auto found = body.find(find);
        EXPECT_NE(found, std::string::npos) << r.routine << ": " << find;
        if (found != std::string::npos) {
            body.replace(found, find.size(), replace);
        }
    }
    return "namespace " + name_space + " {\n" + body + "}  // namespace " + name_space + "\n\n";
}

// The starter with the program's routine in it, and each slip's copy run
// for its own case.
std::string StudentFile(const RoutineSlips& r, const std::string& key) {
    std::string code = Copy(r, "own", {});
    std::string dispatch = "void " + r.routine + "() {\n";
    for (std::size_t k = 0; k < r.slips.size(); ++k) {
        const Slip& slip = r.slips[k];
        const std::string name = "slip" + std::to_string(k);
        std::vector<std::pair<std::string, std::string>> changes = {{slip.find, slip.replace}};
        code += Copy(r, name, changes);
        dispatch += "    if (" + key + " == " + std::to_string(slip.inputs[r.key]) + ") {\n";
        dispatch += "        " + name + "::Run();\n        return;\n    }\n";
    }
    dispatch += "    own::Run();\n}\n";
    std::string starter = exercisetest::Starter(r.program, r.routine);
    const std::string empty = "void " + r.routine + "() {\n    // your code\n}\n";
    const auto at = starter.find(empty);
    EXPECT_NE(at, std::string::npos);
    starter.replace(at, empty.size(), code + dispatch);
    return starter;
}

std::string Row(const std::vector<int>& inputs) {
    std::string row;
    for (const int value : inputs) {
        row += std::to_string(value) + ",";
    }
    return row + "visible\n";
}

// The Bresenham circle's mirror images in another order: Plot4's first
// two calls exchanged, in a helper of the student's own.
const std::string swapped_plot4 = R"(void SwappedPlot4() {
    PutPixel(Int16(CentreXY + OffsetX), Int16(CentreXY + OffsetY), screen::Yellow);
    PutPixel(Int16(CentreXY - OffsetX), Int16(CentreXY + OffsetY), screen::Yellow);
    PutPixel(Int16(CentreXY + OffsetX), Int16(CentreXY - OffsetY), screen::Yellow);
    PutPixel(Int16(CentreXY - OffsetX), Int16(CentreXY - OffsetY), screen::Yellow);
}

namespace {)";

// Worked out by hand from the routines' algorithms. Inputs from 1000 on
// keep the slips' cases apart from every other case.
const std::vector<RoutineSlips> all_slips = {
    {"lines",
     "StepLine",
     "step_line.cpp",
     0,
     {
         // slope 0.5: y 10.5 at x 1002, which Round takes to 11
         {"a rounding",
          {1001, 10, 1003, 11},
          "Int16(Round(",
          "Int16(Int16(",
          2,
          "PutPixel(1002,11,15)",
          "PutPixel(1002,10,15)"},
         {"a comparison",
          {1010, 20, 1013, 20},
          "x <= last",
          "x < last",
          4,
          "PutPixel(1013,20,15)",
          "none"},
         {"a sign",
          {1020, 0, 1022, 2},
          "StepY2 - StepY1",
          "StepY1 - StepY2",
          2,
          "PutPixel(1021,1,15)",
          "PutPixel(1021,-1,15)"},
     },
     {"--show-hidden"}},
    {"lines",
     "DdaLine",
     "dda_line.cpp",
     0,
     {
         {"a sign",
          {1030, 30, 1033, 33},
          "Real(DdaY) + Dy",
          "Real(DdaY) - Dy",
          2,
          "PutPixel(1031,31,12)",
          "PutPixel(1031,29,12)"},
         {"a comparison",
          {1040, 40, 1043, 40},
          "I <= DdaLength",
          "I < DdaLength",
          3,
          "PutPixel(1042,40,12)",
          "none"},
         {"a pass count",
          {1050, 50, 1052, 50},
          "I = 1;",
          "I = 0;",
          3,
          "no more calls",
          "PutPixel(1052,50,12)"},
         // Dx 0.5: x 1060.5, which Round takes to 1061
         {"a rounding",
          {1060, 60, 1061, 62},
          "Round(Real(DdaX) + Dx)",
          "Int16(Real(DdaX) + Dx)",
          2,
          "PutPixel(1061,61,12)",
          "PutPixel(1060,61,12)"},
     },
     {}},
    {"lines",
     "BresenhamLine",
     "bresenham_line.cpp",
     0,
     {
         // the error term starts at 0: a tie, which takes the minor step
         {"a comparison",
          {1060, 60, 1062, 61},
          "ErrorTerm >= 0",
          "ErrorTerm > 0",
          2,
          "PutPixel(1060,61,9)",
          "PutPixel(1061,60,9)"},
         {"a pass count",
          {1070, 70, 1073, 70},
          "pass <= passes",
          "pass < passes",
          4,
          "PutPixel(1073,70,9)",
          "none"},
         {"a sign",
          {1080, 80, 1081, 82},
          "Sign(Int16(BresenhamY2 - BresenhamY1))",
          "Sign(Int16(BresenhamY1 - BresenhamY2))",
          3,
          "PutPixel(1081,81,9)",
          "PutPixel(1081,79,9)"},
     },
     {"--random", "24", "--seed", "s1234567"}},
    {"circles",
     "ParamCircle",
     "param_circle.cpp",
     1,
     {
         // 2 cos 0.01 = 1.9999, which Round takes to 2
         {"a rounding",
          {2, 1100, 100},
          "Round(Real(Radius) * std::cos(Angle))",
          "Int16(Real(Radius) * std::cos(Angle))",
          2,
          "PutPixel(1102,100,12)",
          "PutPixel(1101,100,12)"},
         // radius 0: one pass at the limit itself
         {"a comparison",
          {0, 1110, 110},
          "Angle <= AngleLimit",
          "Angle < AngleLimit",
          1,
          "PutPixel(1110,110,12)",
          "none"},
         // 3 sin 0.17 = 0.507 is the first y offset to round to 1, at the 18th pass
         {"a sign",
          {3, 1120, 100},
          "CentreY + Round",
          "CentreY - Round",
          18,
          "PutPixel(1123,101,12)",
          "PutPixel(1123,99,12)"},
     },
     {}},
    {"circles",
     "BresenhamCircle",
     "bresenham_circle.cpp",
     3,
     {
         // radius 1: the first step is diagonal, to (1, 0)
         {"the order of mirror images",
          {1, 0, 0, 1100},
          "namespace {",
          swapped_plot4,
          1,
          "PutPixel(1099,1100,14)",
          "PutPixel(1101,1100,14)"},
         {"a sign",
          {2, 0, 0, 1110},
          "OffsetY = Int16(PointY + Radius)",
          "OffsetY = Int16(PointY - Radius)",
          1,
          "PutPixel(1109,1112,14)",
          "PutPixel(1109,1108,14)"},
         // radius 40: 58 steps in 54 passes, the last to (40, -1)
         {"a pass count",
          {40, 0, 0, 1151},
          "Int16(Radius + 14)",
          "Int16(Radius + 13)",
          229,
          "PutPixel(1111,1150,14)",
          "none"},
     },
     {}},
    // The textbook forms, as a course may set them.
    {"textbook",
     "RealDdaLine",
     "real_dda_line.cpp",
     0,
     {
         // Dy 0.5: y 0.5 at the first step, which Round takes to 1
         {"a rounding",
          {1000, 0, 1002, 1},
          "Int16(Round(RealDdaY)), RealDdaColour);\n    }",
          "Int16(RealDdaY), RealDdaColour);\n    }",
          2,
          "PutPixel(1001,1,11)",
          "PutPixel(1001,0,11)"},
         {"a comparison",
          {1010, 10, 1012, 10},
          "RealDdaI < RealDdaLength",
          "RealDdaI <= RealDdaLength",
          4,
          "no more calls",
          "PutPixel(1013,10,11)"},
         {"a sign",
          {1020, 20, 1022, 22},
          "Int16(Y2 - Y1)",
          "Int16(Y1 - Y2)",
          2,
          "PutPixel(1021,21,11)",
          "PutPixel(1021,19,11)"},
     },
     {}},
    {"textbook",
     "EightWayLine",
     "eight_way_line.cpp",
     0,
     {
         // the error term starts at 0: a tie, which takes the minor step
         // together with the major one
         {"a comparison",
          {1000, 0, 1002, 1},
          "EightWayError >= 0",
          "EightWayError > 0",
          2,
          "PutPixel(1001,1,14)",
          "PutPixel(1001,0,14)"},
         // 3 passes, then the end point, which the third pass would
         // have reached
         {"a pass count",
          {1010, 10, 1013, 10},
          "pass <= passes",
          "pass < passes",
          4,
          "PutPixel(1013,10,14)",
          "none"},
         {"a sign",
          {1020, 0, 1021, 2},
          "Sign(Y2 - Y1)",
          "Sign(Y1 - Y2)",
          2,
          "PutPixel(1021,1,14)",
          "PutPixel(1021,-1,14)"},
     },
     {"--random", "16", "--seed", "s7654321"}},
    {"textbook",
     "MidpointCircle",
     "midpoint_circle.cpp",
     1,
     {
         // radius 1: the decision starts at 0, the midpoint on the
         // circle, which takes the diagonal step to (1, 0)
         {"a comparison",
          {1, 1100, 100},
          "MidpointDecision < 0",
          "MidpointDecision <= 0",
          9,
          "PutPixel(1101,100,9)",
          "PutPixel(1101,101,9)"},
         // radius 3: (0, 3), (1, 3), (2, 2), and the diagonal reached
         {"a pass count",
          {3, 1110, 110},
          "while (MidpointY > MidpointX)",
          "while (MidpointY >= MidpointX)",
          25,
          "no more calls",
          "PutPixel(1113,111,9)"},
         // radius 3: the decision -2, then 1 after the straight step,
         // where the slip makes it -5 and the next step straight too
         {"a sign",
          {3, 1120, 120},
          "2 * MidpointX + 3",
          "2 * MidpointX - 3",
          17,
          "PutPixel(1122,122,9)",
          "PutPixel(1122,123,9)"},
     },
     {}},
    {"textbook",
     "OneTurnCircle",
     "one_turn_circle.cpp",
     1,
     {
         // radius 2, step 0.5: 2 cos 0.5 = 1.755, which Round takes to 2
         {"a rounding",
          {2, 1100, 100},
          "Round(Real(Radius) * std::cos(OneTurnAngle))",
          "Int16(Real(Radius) * std::cos(OneTurnAngle))",
          2,
          "PutPixel(1102,101,11)",
          "PutPixel(1101,101,11)"},
         // radius 0: one step of 2 pi, which ends the turn
         {"a comparison",
          {0, 1110, 110},
          "OneTurnAngle < 2 * Pi",
          "OneTurnAngle <= 2 * Pi",
          2,
          "no more calls",
          "PutPixel(1110,110,11)"},
         // radius 3, step 1/3: 3 sin(1/3) = 0.98, the first y offset of 1
         {"a sign",
          {3, 1120, 100},
          "CentreY + Round",
          "CentreY - Round",
          2,
          "PutPixel(1123,101,11)",
          "PutPixel(1123,99,11)"},
     },
     {}},
};

class ExerciseSlips : public ::testing::TestWithParam<RoutineSlips> {};

TEST_P(ExerciseSlips, TheProgramsOwnRoutinePassesAndEachSlipFailsAtItsStep) {
    RoutineSlips r = GetParam();
    if (r.routine == "BresenhamCircle") {
        // The swapped images stand in for Plot4 in the first slip's copy.
        r.slips[0].replace = swapped_plot4;
    }
    const std::string dir = testsupport::MakeTempDir("exercise-slips");
    // The header names the inputs.
    const auto cases = exercisetest::RunExercise({"cases", r.program, r.routine});
    std::vector<std::string> names;
    std::istringstream header(cases.out.substr(0, cases.out.find('\n')));
    for (std::string name; std::getline(header, name, ',');) {
        names.push_back(name);
    }
    const std::string key = names.at(r.key);
    std::string file = StudentFile(r, key);
    if (r.routine == "BresenhamCircle") {
        // ... and its helpers call them.
        const std::string copy = "namespace slip0 {";
        const auto begin = file.find(copy);
        const auto end = file.find("}  // namespace slip0");
        std::string block = file.substr(begin, end - begin);
        for (auto at = block.find("    Plot4();"); at != std::string::npos;
             at = block.find("    Plot4();")) {
            block.replace(at, 12, "    SwappedPlot4();");
        }
        file.replace(begin, end - begin, block);
    }
    testsupport::WriteFile(dir + "/" + r.routine + ".cpp", file);
    // The sample cases file, then the slips' cases.
    const std::string sample = testsupport::ReadFile(std::string(RASTERLAB_SOURCE_DIR) +
                                                     "/docs/exercises/" + r.routine + ".csv");
    ASSERT_FALSE(sample.empty());
    std::string csv = sample;
    for (const auto& slip : r.slips) {
        csv += Row(slip.inputs);
    }
    testsupport::WriteFile(dir + "/cases.csv", csv);

    const CheckRun run =
        exercisetest::RunCheck(r.program, r.routine, dir + "/" + r.routine + ".cpp", [&] {
            auto extra = r.extra;
            extra.insert(extra.end(), {"--cases", dir + "/cases.csv"});
            return extra;
        }());
    ASSERT_EQ(run.result.exit_code, 1) << run.result.out << run.result.err;
    EXPECT_EQ(run.reader_errors, "");
    const int program_cases =
        static_cast<int>(std::count(cases.out.begin(), cases.out.end(), '\n')) - 1;
    const int sample_cases = static_cast<int>(std::count(sample.begin(), sample.end(), '\n')) - 1;
    const int slips = static_cast<int>(r.slips.size());
    const auto drawn = std::find(r.extra.begin(), r.extra.end(), "--random");
    const int random = drawn == r.extra.end() ? 0 : std::stoi(*(drawn + 1));
    ASSERT_EQ(static_cast<int>(run.cases.size()), program_cases + sample_cases + slips + random);
    EXPECT_EQ(run.score, program_cases + sample_cases + random);
    EXPECT_EQ(run.max_score, static_cast<int>(run.cases.size()));
    for (int k = 1; k <= program_cases + sample_cases; ++k) {
        EXPECT_EQ(CaseNumber(run, k).status, "passed")
            << CaseNumber(run, k).name << CaseNumber(run, k).output;
    }
    for (int k = program_cases + sample_cases + slips + 1; k <= static_cast<int>(run.cases.size());
         ++k) {
        EXPECT_EQ(CaseNumber(run, k).status, "passed")
            << CaseNumber(run, k).name << CaseNumber(run, k).output;
    }
    // The sample's last two cases are hidden: their number and result
    // only, unless the check shows them (StepLine's).
    const bool shows_hidden =
        std::find(r.extra.begin(), r.extra.end(), "--show-hidden") != r.extra.end();
    for (const int k : {program_cases + sample_cases - 1, program_cases + sample_cases}) {
        const auto& hidden = CaseNumber(run, k);
        EXPECT_EQ(hidden.visibility, "hidden");
        if (shows_hidden) {
            EXPECT_THAT(hidden.name,
                        StartsWith("case " + std::to_string(k) + ": " + names[0] + "="));
        } else {
            EXPECT_EQ(hidden.name, "case " + std::to_string(k));
        }
    }
    for (int k = 0; k < slips; ++k) {
        const Slip& slip = r.slips[static_cast<std::size_t>(k)];
        const auto& reported = CaseNumber(run, program_cases + sample_cases + k + 1);
        SCOPED_TRACE(r.routine + ", " + slip.what);
        EXPECT_EQ(reported.status, "failed");
        EXPECT_EQ(reported.score, 0);
        const std::string result = "failed at step " + std::to_string(slip.step);
        EXPECT_THAT(reported.output, StartsWith(result + "\n"));
        const std::string shown = "at step " + std::to_string(slip.step) + ": expected " +
                                  slip.expected + ", yours " + slip.yours + "\n";
        EXPECT_THAT(reported.output, HasSubstr(shown));
        EXPECT_EQ(reported.junit_failure, result);
        EXPECT_THAT(reported.junit_text, HasSubstr(shown));
        EXPECT_THAT(run.result.out, HasSubstr(shown));
        if (slip.what == "the order of mirror images") {
            EXPECT_THAT(reported.output, HasSubstr("pixels: 0 missing, 0 extra, "));
            EXPECT_THAT(reported.output, Not(HasSubstr(", 0 in another order")));
        }
    }
}

void PrintTo(const RoutineSlips& r, std::ostream* out) {
    *out << r.program << " " << r.routine;
}

std::string Named(const ::testing::TestParamInfo<RoutineSlips>& info) {
    return info.param.routine;
}

INSTANTIATE_TEST_SUITE_P(EveryRoutine, ExerciseSlips, ::testing::ValuesIn(all_slips), Named);

}  // namespace
