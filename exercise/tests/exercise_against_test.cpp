// --against a textbook routine: a course grades a program's routine by
// another method of the same inputs, the 8-connected line for lines'
// BresenhamLine, the midpoint circle for circles' BresenhamCircle. The
// student writes the program's routine in the program's globals; the
// expected calls are the textbook routine's, on the case's inputs handed
// over by what they stand for, in the colour of the routine written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exercise_run.hpp"

namespace {

using exercisetest::CaseNumber;
using exercisetest::CheckRun;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The starter of the routine with the body given in place of its empty one.
std::string Written(const std::string& program, const std::string& routine,
                    const std::string& code) {
    std::string starter = exercisetest::Starter(program, routine);
    const std::string empty = "void " + routine + "() {\n    // your code\n}\n";
    const auto at = starter.find(empty);
    EXPECT_NE(at, std::string::npos);
    starter.replace(at, empty.size(), code);
    return starter;
}

std::string Replaced(std::string text, const std::string& find, const std::string& replace) {
    const auto at = text.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    return at == std::string::npos ? text : text.replace(at, find.size(), replace);
}

std::string WriteStudentFile(const std::string& name, const std::string& text) {
    std::string path = testsupport::MakeTempDir("exercise-against") + "/" + name;
    testsupport::WriteFile(path, text);
    return path;
}

// A case that failed where it should, at that step with those calls.
void ExpectFailedAt(const CheckRun& run, int number, int step, const std::string& expected,
                    const std::string& yours) {
    const auto& reported = CaseNumber(run, number);
    EXPECT_EQ(reported.status, "failed");
    EXPECT_THAT(reported.output, StartsWith("failed at step " + std::to_string(step) + "\n"));
    EXPECT_THAT(reported.output, HasSubstr("at step " + std::to_string(step) + ": expected " +
                                           expected + ", yours " + yours + "\n"));
}

void ExpectAllPassed(const CheckRun& run, std::size_t count) {
    EXPECT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
    EXPECT_EQ(run.reader_errors, "");
    EXPECT_EQ(run.cases.size(), count);
    EXPECT_EQ(run.score, static_cast<int>(count));
    for (const auto& reported : run.cases) {
        EXPECT_EQ(reported.status, "passed") << reported.name << reported.output;
    }
}

// BresenhamLine written as the 8-connected line, in lines' own globals.
const std::string eight_connected = R"(void BresenhamLine() {
    BresenhamX = BresenhamX1;
    BresenhamY = BresenhamY1;
    Dx = Abs16(BresenhamX2 - BresenhamX1);
    Dy = Abs16(BresenhamY2 - BresenhamY1);
    DirX = Sign(Int16(BresenhamX2 - BresenhamX1));
    DirY = Sign(Int16(BresenhamY2 - BresenhamY1));
    Interchange = 0;
    if (Dy > Dx) {
        const Real larger = Dy;
        Dy = Dx;
        Dx = larger;
        Interchange = 1;
    }
    ErrorTerm = 2 * Dy - Dx;
    for (I = 1; I <= Dx; I = Int16(I + 1)) {
        PutPixel(BresenhamX, BresenhamY, LightBlue);
        if (ErrorTerm >= 0) {
            if (Interchange == 1) {
                BresenhamX = Int16(BresenhamX + DirX);
            } else {
                BresenhamY = Int16(BresenhamY + DirY);
            }
            ErrorTerm = ErrorTerm - 2 * Dx;
        }
        if (Interchange == 1) {
            BresenhamY = Int16(BresenhamY + DirY);
        } else {
            BresenhamX = Int16(BresenhamX + DirX);
        }
        ErrorTerm = ErrorTerm + 2 * Dy;
    }
    PutPixel(BresenhamX, BresenhamY, LightBlue);
}
)";

TEST(ExerciseAgainst, BresenhamLineGradedAsTheEightConnectedLine) {
    // (10, 10) to (12, 11) starts on a tie: the 8-connected line takes
    // the minor step with the major one, to (11, 11); the program's own
    // staircase makes it a step of its own, to (10, 11).
    const std::string cases = WriteStudentFile("cases.csv",
                                               "BresenhamX1,BresenhamY1,BresenhamX2,BresenhamY2\n"
                                               "10,10,12,11\n"
                                               "300,100,290,80\n"
                                               "0,349,639,0\n");
    const std::vector<std::string> options = {"--against", "EightWayLine", "--cases", cases,
                                              "--random",  "16",           "--seed",  "s2024"};
    const auto program_cases = exercisetest::RunExercise({"cases", "lines", "BresenhamLine"});
    ASSERT_EQ(program_cases.exit_code, 0);
    const int listed =
        static_cast<int>(std::count(program_cases.out.begin(), program_cases.out.end(), '\n') - 1);
    const int tie = listed + 1;

    const CheckRun right = exercisetest::RunCheck(
        "lines", "BresenhamLine",
        WriteStudentFile("BresenhamLine.cpp", Written("lines", "BresenhamLine", eight_connected)),
        options);
    ExpectAllPassed(right, static_cast<std::size_t>(listed) + 3 + 16);
    EXPECT_THAT(right.result.out,
                HasSubstr("against EightWayLine of textbook (in BresenhamLine's colour):\n"));

    // A tie that does not take the minor step: the staircase's pixel.
    const CheckRun slip = exercisetest::RunCheck(
        "lines", "BresenhamLine",
        WriteStudentFile("BresenhamLine.cpp",
                         Written("lines", "BresenhamLine",
                                 Replaced(eight_connected, "ErrorTerm >= 0", "ErrorTerm > 0"))),
        options);
    EXPECT_EQ(slip.result.exit_code, 1) << slip.result.out << slip.result.err;
    ExpectFailedAt(slip, tie, 2, "PutPixel(11,11,9)", "PutPixel(11,10,9)");
    // The values shown are each routine's own.
    EXPECT_THAT(CaseNumber(slip, tie).output, HasSubstr("expected (EightWayLine)"));
    EXPECT_THAT(CaseNumber(slip, tie).output, HasSubstr("EightWayError"));
    EXPECT_THAT(CaseNumber(slip, tie).output, HasSubstr("ErrorTerm"));

    // The program's own routine, graded against the textbook's, is not it.
    const std::string own = exercisetest::NamespaceBody(
        exercisetest::ProgramSource("lines", "bresenham_line.cpp"), "lines");
    const CheckRun program = exercisetest::RunCheck(
        "lines", "BresenhamLine",
        WriteStudentFile("BresenhamLine.cpp", Written("lines", "BresenhamLine", own)), options);
    EXPECT_EQ(program.result.exit_code, 1);
    ExpectFailedAt(program, tie, 2, "PutPixel(11,11,9)", "PutPixel(10,11,9)");
    EXPECT_THAT(CaseNumber(program, tie).output,
                HasSubstr("pixels: 0 missing, 1 extra, 0 in another order (3 expected, 4 yours)"));
}

// BresenhamCircle written as the midpoint circle, in circles' globals,
// its eight images in the textbook's order.
const std::string midpoint = R"(namespace {

void PlotEight() {
    PutPixel(Int16(CentreXY + OffsetX), Int16(CentreXY + OffsetY), Yellow);
    PutPixel(Int16(CentreXY + OffsetY), Int16(CentreXY + OffsetX), Yellow);
    PutPixel(Int16(CentreXY + OffsetY), Int16(CentreXY - OffsetX), Yellow);
    PutPixel(Int16(CentreXY + OffsetX), Int16(CentreXY - OffsetY), Yellow);
    PutPixel(Int16(CentreXY - OffsetX), Int16(CentreXY - OffsetY), Yellow);
    PutPixel(Int16(CentreXY - OffsetY), Int16(CentreXY - OffsetX), Yellow);
    PutPixel(Int16(CentreXY - OffsetY), Int16(CentreXY + OffsetX), Yellow);
    PutPixel(Int16(CentreXY - OffsetX), Int16(CentreXY + OffsetY), Yellow);
}

}  // namespace

void BresenhamCircle() {
    OffsetX = 0;
    OffsetY = Radius;
    Delta = Int16(1 - Radius);
    PlotEight();
    while (OffsetY > OffsetX) {
        if (Delta < 0) {
            Delta = Int16(Delta + 2 * OffsetX + 3);
        } else {
            Delta = Int16(Delta + 2 * (OffsetX - OffsetY) + 5);
            OffsetY = Int16(OffsetY - 1);
        }
        OffsetX = Int16(OffsetX + 1);
        PlotEight();
    }
}
)";

TEST(ExerciseAgainst, BresenhamCircleGradedAsTheMidpointCircle) {
    // CentreXY is the centre's x and y both: MidpointCircle is handed it
    // as CentreX and CentreY.
    const std::string cases = WriteStudentFile("cases.csv",
                                               "Radius,PointX,PointY,CentreXY\n"
                                               "1,0,0,100\n"
                                               "0,0,0,50\n"
                                               "3,0,0,200\n");
    const std::vector<std::string> options = {
        "--against", "MidpointCircle", "--cases", cases, "--random", "8", "--seed", "s2024"};
    const CheckRun right = exercisetest::RunCheck(
        "circles", "BresenhamCircle",
        WriteStudentFile("BresenhamCircle.cpp", Written("circles", "BresenhamCircle", midpoint)),
        options);
    ExpectAllPassed(right, 1 + 3 + 8);
    EXPECT_THAT(right.result.out,
                HasSubstr("against MidpointCircle of textbook (in BresenhamCircle's colour):\n"));

    // Radius 1: the decision starts at 0, a midpoint on the circle, which
    // takes the diagonal step to (1, 0); the slip goes straight to (1, 1).
    const CheckRun slip = exercisetest::RunCheck(
        "circles", "BresenhamCircle",
        WriteStudentFile(
            "BresenhamCircle.cpp",
            Written("circles", "BresenhamCircle", Replaced(midpoint, "Delta < 0", "Delta <= 0"))),
        options);
    EXPECT_EQ(slip.result.exit_code, 1) << slip.result.out << slip.result.err;
    ExpectFailedAt(slip, 2, 9, "PutPixel(101,100,14)", "PutPixel(101,101,14)");

    // A case whose start offsets the midpoint circle has no input for is
    // refused before anything runs, with its line.
    const auto refused = exercisetest::RunExercise(
        {"check", "circles", "BresenhamCircle",
         WriteStudentFile("BresenhamCircle.cpp", Written("circles", "BresenhamCircle", midpoint)),
         "--against", "MidpointCircle", "--cases",
         std::string(RASTERLAB_SOURCE_DIR) + "/docs/exercises/BresenhamCircle.csv"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_THAT(refused.err,
                HasSubstr("BresenhamCircle.csv:4: PointX is 3: MidpointCircle has no such input"));
    EXPECT_THAT(refused.err, ::testing::Not(HasSubstr("compiling")));
}

}  // namespace
