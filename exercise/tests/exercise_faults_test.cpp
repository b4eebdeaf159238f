// Homework faults are the case's failure, with its reason, and the run
// goes on; a file that does not compile grades nothing; hidden cases stay
// hidden in all three reports; and what is not a check (bad usage, a
// malformed cases file) is refused before anything runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise_run.hpp"

namespace {

using exercisetest::CaseNumber;
using exercisetest::CheckRun;
using exercisetest::RunExercise;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The sanitizers' runner has no memory limit: they reserve more address
// space than any limit would leave.
bool KitIsSanitized() {
    return testsupport::ReadFile(RASTERLAB_KIT_DIR "/kit.txt").find("sanitized 1") !=
           std::string::npos;
}

// The program's own StepLine, with a fault for each of the cases below,
// told by StepX1.
std::string FaultyStepLine() {
    std::string starter = exercisetest::Starter("lines", "StepLine");
    std::string own =
        exercisetest::NamespaceBody(exercisetest::ProgramSource("lines", "step_line.cpp"), "lines");
    own.replace(own.find("void StepLine() {"), 17, "void Own() {");
    // A StepLine that counts in a local variable: the same pixels, StepX
    // left as it was.
    std::string local = own;
    local.replace(local.find("void Own() {"), 12, "void WithALocal() {");
    local.replace(local.find("        StepX = Int16(x);\n"), 26,
                  "        const std::int16_t StepX = Int16(x);\n");
    const std::string faults = R"(
void StepLine() {
    if (StepX1 == 2001) {
        // A loop that does nothing may be taken out by the compiler.
        volatile unsigned spins = 0;
        for (;;) {
            spins = spins + 1;
        }
    }
    if (StepX1 == 2002) {
        std::puts("about to crash");
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (StepX1 == 2003) {
        for (;;) {
            PutPixel(1, 1, White);
        }
    }
    if (StepX1 == 2004) {
        PutPixel(2004, 4, White);
        throw std::runtime_error("no idea");
    }
    if (StepX1 == 2005) {
        std::exit(3);
    }
    if (StepX1 == 2006) {
        throw 42;
    }
    if (StepX1 == 2007) {
        std::vector<char> more;
        for (;;) {
            more.resize(more.size() * 2 + 1000000, 'x');
        }
    }
    if (StepX1 == 2011) {
        PutPixel(StepX1, Int16(StepY1 + 1), White);
        return;
    }
    if (StepX1 == 2020) {
        own::WithALocal();
        return;
    }
    own::Own();
}
)";
    starter.replace(
        starter.find("#include <cmath>"), 0,
        "#include <cstdio>\n#include <cstdlib>\n#include <stdexcept>\n#include <vector>\n");
    const std::string empty = "void StepLine() {\n    // your code\n}\n";
    starter.replace(starter.find(empty), empty.size(),
                    "namespace own {\n" + own + local + "}  // namespace own\n" + faults);
    return starter;
}

// One run of a StepLine with a fault for each of its teacher's cases: each
// fault is its case's failure, with its reason; the run goes on after it;
// and the hidden cases among them are their number and result only, in
// the text, the JSON and the XML.
TEST(ExerciseFaults, EachFaultFailsItsCaseTheRunGoesOnAndHiddenCasesStayHidden) {
    // Without the memory case, the later ones come one earlier. The
    // sanitizers catch a null pointer themselves, say so and end the run.
    const int shift = KitIsSanitized() ? 1 : 0;
    const std::string crashed =
        KitIsSanitized() ? "ended the program (exit status 1), after 0 PutPixel calls"
                         : "crashed: SIGSEGV (Segmentation fault), after 0 PutPixel calls";
    const std::string dir = testsupport::MakeTempDir("exercise-faults");
    testsupport::WriteFile(dir + "/faulty.cpp", FaultyStepLine());
    std::string csv =
        "StepX1,StepY1,StepX2,StepY2,visibility\n"
        "2002,0,2005,5,\n"
        "2003,0,2005,5,\n"
        "2004,0,2005,5,\n"
        "2005,0,2008,5,\n"
        "2006,0,2008,5,\n";
    if (!KitIsSanitized()) {
        csv += "2007,0,2008,5,\n";
    }
    // Hidden: a crash, and a case that fails at a step.
    csv +=
        "2002,7,2009,7,hidden\n"
        "2011,0,2013,9,hidden\n"
        "2020,0,2024,2,\n"
        "2030,0,2034,2,\n";
    testsupport::WriteFile(dir + "/faults.csv", csv);
    // No case here comes near the time limit, however busy the machine:
    // the endless loop has a run of its own, with a short one.
    const CheckRun run = exercisetest::RunCheck(
        "lines", "StepLine", dir + "/faulty.cpp",
        {"--cases", dir + "/faults.csv", "--time-limit", "600", "--call-limit", "20000"});
    // The cases after the program's eight, in the file's order.
    const auto teacher = [&](int k) -> const exercisetest::ReportedCase& {
        return CaseNumber(run, 8 + k);
    };

    // Each fault is its case's failure, with its reason.
    ASSERT_EQ(run.result.exit_code, 1) << run.result.err;
    EXPECT_EQ(run.reader_errors, "");
    struct Expected {
        int k;
        std::string result;
    };
    std::vector<Expected> expected = {
        {1, crashed},
        {2, "made more than 20000 PutPixel calls"},
        {3, "threw std::runtime_error: no idea"},
        {4, "ended the program (exit status 3), after 0 PutPixel calls"},
        {5, "threw an exception of type int"},
    };
    if (!KitIsSanitized()) {
        expected.push_back({6, "ran out of memory (the limit is 512 MiB)"});
    }
    for (const auto& [k, result] : expected) {
        const auto& reported = teacher(k);
        EXPECT_EQ(reported.status, "failed") << reported.name;
        EXPECT_THAT(reported.output, StartsWith(result + "\n")) << reported.name;
        EXPECT_EQ(reported.junit_failure, result);
    }
    // What the routine printed before it crashed is shown with its case.
    EXPECT_THAT(teacher(1).output, HasSubstr("    printed:\n      about to crash\n"));
    // The exception came after one call, which is shown against the
    // expected first one.
    EXPECT_THAT(teacher(3).output,
                HasSubstr("at step 1: expected PutPixel(2004,0,15), yours PutPixel(2004,4,15)"));

    // The run goes on after every fault.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(CaseNumber(run, k).status, "passed") << CaseNumber(run, k).output;
    }
    // The last case, after every fault, passes.
    const auto& last = teacher(10 - shift);
    EXPECT_EQ(last.name,
              "case " + std::to_string(18 - shift) + ": StepX1=2030 StepY1=0 StepX2=2034 StepY2=2");
    EXPECT_EQ(last.status, "passed") << last.output;
    EXPECT_EQ(run.score, 10);

    // Globals left otherwise are listed, and pass without --strict.
    const auto& local = teacher(9 - shift);
    EXPECT_EQ(local.status, "passed") << local.output;
    EXPECT_THAT(local.output, HasSubstr("globals left on return (not graded): StepX 2024 (yours "));

    // Hidden cases are their number and result only, in every report.
    const int crash = 15 - shift;
    const int wrong = 16 - shift;
    for (const int number : {crash, wrong}) {
        const auto& hidden = CaseNumber(run, number);
        EXPECT_EQ(hidden.name, "case " + std::to_string(number));
        EXPECT_EQ(hidden.visibility, "hidden");
        EXPECT_EQ(hidden.status, "failed");
    }
    EXPECT_EQ(CaseNumber(run, crash).output, crashed + "\n");
    EXPECT_EQ(CaseNumber(run, wrong).output, "failed at step 1\n");
    EXPECT_EQ(CaseNumber(run, wrong).junit_text, "");
    EXPECT_THAT(run.result.out,
                HasSubstr("\ncase " + std::to_string(wrong) + ": failed at step 1\ncase "));
    // Neither their inputs nor their calls nor their lines appear anywhere.
    for (const auto* text : {&run.result.out, &run.json, &run.junit}) {
        for (const std::string& secret :
             {std::string("2009"), std::string("2011"), std::string("2013"),
              std::string("StepY1=7"), "faults.csv line " + std::to_string(8 - shift),
              "faults.csv line " + std::to_string(9 - shift)}) {
            EXPECT_THAT(*text, Not(HasSubstr(secret)));
        }
    }
}

TEST(ExerciseFaults, AnEndlessLoopFailsItsCaseAtTheTimeLimitAndTheRunGoesOn) {
    const std::string dir = testsupport::MakeTempDir("exercise-loop");
    testsupport::WriteFile(dir + "/faulty.cpp", FaultyStepLine());
    testsupport::WriteFile(dir + "/loop.csv",
                           "StepX1,StepY1,StepX2,StepY2\n2001,0,2005,5\n2030,0,2034,2\n");
    const CheckRun run =
        exercisetest::RunCheck("lines", "StepLine", dir + "/faulty.cpp",
                               {"--cases", dir + "/loop.csv", "--time-limit", "1"});
    ASSERT_EQ(run.result.exit_code, 1) << run.result.err;
    const auto& loop = CaseNumber(run, 9);
    EXPECT_EQ(loop.status, "failed");
    const std::string result =
        "did not finish within 1 s (an endless loop?), after 0 PutPixel calls";
    EXPECT_THAT(loop.output, StartsWith(result + "\n"));
    EXPECT_EQ(loop.junit_failure, result);
    EXPECT_EQ(CaseNumber(run, 10).status, "passed") << CaseNumber(run, 10).output;
}

TEST(ExerciseStrict, GlobalsLeftOtherwiseFailACase) {
    const std::string dir = testsupport::MakeTempDir("exercise-strict");
    testsupport::WriteFile(dir + "/faulty.cpp", FaultyStepLine());
    testsupport::WriteFile(dir + "/strict.csv", "StepX1,StepY1,StepX2,StepY2\n2020,0,2024,2\n");
    const CheckRun run = exercisetest::RunCheck("lines", "StepLine", dir + "/faulty.cpp",
                                                {"--cases", dir + "/strict.csv", "--strict"});
    EXPECT_EQ(run.result.exit_code, 1);
    EXPECT_EQ(run.score, 8);
    const auto& local = CaseNumber(run, 9);
    EXPECT_EQ(local.status, "failed");
    EXPECT_THAT(local.output, StartsWith("failed: the globals left on return differ\n"));
    EXPECT_THAT(local.output, HasSubstr("globals left on return: StepX 2024 (yours "));
}

TEST(ExerciseBuild, AFileThatDoesNotCompileGradesNothingAndSaysWhere) {
    const std::string dir = testsupport::MakeTempDir("exercise-build");
    std::string starter = exercisetest::Starter("lines", "DdaLine");
    starter.replace(starter.find("    // your code\n"), 17, "    DdaLength = ;\n");
    testsupport::WriteFile(dir + "/broken.cpp", starter);
    int line = 1;
    for (std::size_t i = 0; i < starter.find("DdaLength = ;"); ++i) {
        line += starter[i] == '\n' ? 1 : 0;
    }
    const CheckRun run = exercisetest::RunCheck("lines", "DdaLine", dir + "/broken.cpp");
    EXPECT_EQ(run.result.exit_code, 2);
    EXPECT_EQ(run.result.out, "");
    // The compiler's own message, naming the file and line.
    EXPECT_THAT(run.result.err, HasSubstr(dir + "/broken.cpp:" + std::to_string(line) + ":"));
    EXPECT_THAT(run.result.err, HasSubstr("broken.cpp does not compile"));
    // The reports still say so: nothing scored.
    EXPECT_EQ(run.reader_errors, "");
    EXPECT_EQ(run.score, 0);
    EXPECT_EQ(run.max_score, 8);
    ASSERT_EQ(run.cases.size(), 8U);
    EXPECT_THAT(run.cases[0].output,
                StartsWith("not run: " + dir + "/broken.cpp does not compile\n"));
    EXPECT_THAT(run.json_output, HasSubstr("broken.cpp:" + std::to_string(line) + ":"));
}

TEST(ExerciseBuild, AFileWithoutTheRoutineIsToldToDefineIt) {
    const std::string dir = testsupport::MakeTempDir("exercise-build");
    std::string starter = exercisetest::Starter("circles", "BresenhamCircle");
    starter.replace(starter.find("void BresenhamCircle()"), 22, "void BresenhamCircel()");
    testsupport::WriteFile(dir + "/misnamed.cpp", starter);
    const auto result = RunExercise({"check", "circles", "BresenhamCircle", dir + "/misnamed.cpp"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_THAT(result.err,
                HasSubstr("it must define BresenhamCircle(), inside namespace circles"));
}

// Each refused before anything runs: exit 2, the reason, nothing compiled.
TEST(ExerciseUsage, BadUsageIsRefused) {
    const std::string dir = testsupport::MakeTempDir("exercise-usage");
    const std::string file = dir + "/s.cpp";
    testsupport::WriteFile(file, "");
    struct Refusal {
        std::vector<std::string> arguments;
        std::string says;
    };
    const std::vector<Refusal> refusals = {
        {{}, "no command"},
        {{"check", "lines", "Bresenham", file}, "no routine Bresenham in lines"},
        {{"check", "pie", "DrawPie", file}, "no routine DrawPie in pie"},
        {{"check", "lines", "StepLine"}, "check takes PROGRAM ROUTINE FILE.cpp"},
        {{"check", "lines", "StepLine", file, "--case", "2"}, "--case N goes with --watch"},
        {{"check", "lines", "StepLine", file, "--watch", "--case", "0"},
         "--case takes a case's number, from 1"},
        {{"check", "lines", "StepLine", file, "--watch", "--case", "9"},
         "--case 9: there are 8 cases"},
        {{"check", "lines", "StepLine", file, "--random", "5"},
         "--random N and --seed S go together"},
        {{"check", "lines", "StepLine", file, "--seed", "s1"},
         "--random N and --seed S go together"},
        {{"check", "lines", "StepLine", file, "--random", "0", "--seed", "s1"},
         "--random takes a number"},
        {{"check", "lines", "StepLine", file, "--time-limit", "0"}, "--time-limit takes seconds"},
        {{"check", "lines", "StepLine", file, "--time-limit", "soon"},
         "--time-limit takes seconds"},
        {{"check", "lines", "StepLine", file, "--cases"}, "--cases needs a value"},
        {{"check", "lines", "StepLine", file, "--against", "Nothing"},
         "--against Nothing: no such routine"},
        {{"check", "lines", "StepLine", file, "--against", "ParamCircle"}, "draws another shape"},
        {{"check", "lines", "StepLine", dir + "/none.cpp"}, "none.cpp: no such file"},
        {{"check", "lines", "StepLine", file, "--report", dir + "/no/r.json"},
         "there is no directory"},
        {{"check", "circles", "ParamCircle", file, "--against", "BresenhamCircle"},
         "BresenhamCircle takes one value for the x and the y of the centre"},
        {{"new", "lines", "StepLine", file}, "s.cpp: it exists already; not overwritten"},
    };
    for (const auto& [arguments, says] : refusals) {
        const auto result = RunExercise(arguments);
        EXPECT_EQ(result.exit_code, 2) << says;
        EXPECT_THAT(result.err, HasSubstr(says));
        EXPECT_THAT(result.err, Not(HasSubstr("compiling")));
    }
    EXPECT_EQ(testsupport::ReadFile(file), "");  // `new` left it as it was
}

TEST(ExerciseUsage, MalformedCasesFilesAreRefusedWithTheirLine) {
    const std::string dir = testsupport::MakeTempDir("exercise-cases");
    const std::string file = dir + "/s.cpp";
    testsupport::WriteFile(file, "");
    const std::string header = "StepX1,StepY1,StepX2,StepY2\n";
    struct Malformed {
        std::string text;
        std::string says;  // after "cases.csv:"
    };
    const std::vector<Malformed> files = {
        {"StepX1,StepY1,StepX2,StepY3\n1,2,3,4\n", "1: unknown column \"StepY3\""},
        {"StepX1,StepY1,StepX2\n1,2,3\n", "1: no column StepY2"},
        {"StepX1,StepY1,StepX2,StepY2,StepX1\n", "1: column StepX1 is named twice"},
        {header + "1,2,3,4\n5,6,70000,8\n", "3: StepX2 is \"70000\", not a 16-bit integer"},
        {header + "1,2,3.5,4\n", "2: StepX2 is \"3.5\", not a 16-bit integer"},
        {header + "1,2,,4\n", "2: StepX2 is \"\", not a 16-bit integer"},
        {header + "\n1,2,3\n", "3: a short row: 3 fields, the header has 4"},
        {header + "1,2,3,4,5\n", "2: a long row: 5 fields, the header has 4"},
        {"StepX1,StepY1,StepX2,StepY2,visibility\n1,2,3,4,secret\n", "2: visibility is \"secret\""},
        {header + "\"1,2,3,4\n", "2: a quoted field has no closing quote"},
        {"", "1: no header row"},
        {header + "7,2,7,9\n", "2: outside StepLine's domain: StepX1 = StepX2"},
    };
    for (const auto& [text, says] : files) {
        testsupport::WriteFile(dir + "/cases.csv", text);
        const auto result =
            RunExercise({"check", "lines", "StepLine", file, "--cases", dir + "/cases.csv"});
        EXPECT_EQ(result.exit_code, 2) << says;
        const std::string place = dir + "/cases.csv:";
        EXPECT_THAT(result.err, HasSubstr(place + says));
        EXPECT_THAT(result.err, Not(HasSubstr("compiling")));
    }
}

}  // namespace
