// The exercise program's other commands as real processes: the starter
// compiles as it stands with GCC and with Clang, the cases it lists are the
// ones the program itself gives its routines, and the sample autograder
// script grades a submission as a grading service runs it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exercise_run.hpp"
#include "routine_catalogue.hpp"
#include "support/watched_run.hpp"

namespace {

using exercisetest::RunExercise;
using screen::detail::DeclaredRoutines;
using ::testing::HasSubstr;

TEST(ExerciseStarter, CompilesAsItStandsWithGccAndClang) {
    // Goes through the whole catalogue, so a newly declared routine gets its starter compiled
    // without a change here.
    for (const auto& known : DeclaredRoutines().routines()) {
        const std::string dir = testsupport::MakeTempDir("exercise-starter");
        const std::string file = dir + "/" + std::string(known.name()) + ".cpp";
        testsupport::WriteFile(
            file, exercisetest::Starter(std::string(known.program()), std::string(known.name())));
        for (const char* compiler : {"/usr/bin/g++", "/usr/bin/clang++"}) {
            testsupport::ProcessOptions options;
            options.arguments = {"-std=c++20", "-fsyntax-only",
                                 "-Wall",      "-Wextra",
                                 "-Wpedantic", std::string("-I") + RASTERLAB_KIT_DIR + "/include",
                                 file};
            const auto result = testsupport::RunProcess(compiler, options);
            EXPECT_EQ(result.exit_code, 0) << compiler << " " << known.name() << ": " << result.err;
            // Warnings leave the exit code at 0, so the error output must be empty as well for the
            // starter to pass.
            EXPECT_EQ(result.err, "") << compiler << " " << known.name();
        }
    }
}

// Each routine call's inputs, as the watched program's step table shows
// them, in the order of the calls.
std::map<std::string, std::vector<std::string>> CallInputs(const std::string& program,
                                                           const std::string& typed) {
    const auto run = testsupport::RunWatched(program, typed);
    std::map<std::string, std::vector<std::string>> calls;
    std::string last;
    for (const auto& row : testsupport::ParseCsv(run.table)) {
        const std::string& routine = row.at("routine");
        const std::string call = routine + "#" + row.at("routine_call");
        // A call spans several rows of the table and only its first one is used, which gives the
        // inputs as they stand at the start of the call. The key joins routine and call number, as
        // in BresenhamLine#2, so a second call of the same routine is recorded as a new one.
        if (routine.empty() || call == last) {
            continue;
        }
        last = call;
        const auto* known = DeclaredRoutines().find(program, routine);
        std::string inputs;
        // The inputs are the first input_count() globals. They are joined as text with commas and
        // no spaces, because they are compared with the lines the cases command prints.
        for (std::size_t i = 0; i < known->input_count(); ++i) {
            inputs += (i == 0 ? "" : ",") + row.at(std::string(known->global(i).name()));
        }
        calls[routine].push_back(inputs);
    }
    return calls;
}

TEST(ExerciseCases, AreTheInputsTheProgramGivesEachRoutine) {
    for (const auto& [program, typed] :
         {std::pair{"lines", "\n\n\n"}, std::pair{"circles", "\n\n"}}) {
        const auto calls = CallInputs(program, typed);
        for (const auto* known : DeclaredRoutines().of_program(program)) {
            const auto listed = RunExercise({"cases", program, std::string(known->name())});
            EXPECT_EQ(listed.exit_code, 0);
            std::vector<std::string> rows;
            std::istringstream lines(listed.out);
            std::string header;
            // Takes the header off, so that only case rows are compared.
            std::getline(lines, header);
            for (std::string line; std::getline(lines, line);) {
                rows.push_back(line);
            }
            // Order and repeats count, since both sides are lists. A routine the program never
            // called makes at() throw, which also fails the test.
            EXPECT_EQ(rows, calls.at(std::string(known->name()))) << known->name();
        }
    }
}

TEST(ExerciseAutograder, GradesASubmissionAsAGradingServiceRunsIt) {
    const std::string root = testsupport::MakeTempDir("exercise-autograder");
    const std::string submission = root + "/submission";
    std::filesystem::create_directories(submission);
    // The empty starter: it compiles, and draws nothing.
    testsupport::WriteFile(submission + "/bresenham.cpp",
                           exercisetest::Starter("lines", "BresenhamLine"));
    // The sid given here is the seed looked for in the results below, so the two must change
    // together.
    testsupport::WriteFile(
        root + "/submission_metadata.json",
        R"({"users": [{"email": "a@example.org", "name": "A", "sid": "s1234567"}]})");
    testsupport::ProcessOptions options;
    // The script takes no arguments: it finds the submission and the metadata through
    // AUTOGRADER_ROOT, so both are written before it starts.
    options.arguments = {RASTERLAB_SOURCE_DIR "/docs/exercises/run_autograder"};
    options.env = {{"AUTOGRADER_ROOT", root},
                   {"PATH", std::string(RASTERLAB_LAUNCHER_DIR) + ":/usr/bin:/bin"}};
    options.timeout = std::chrono::milliseconds(120000);
    const auto result = testsupport::RunProcess("/bin/sh", options);
    // A submission that scores nothing is still a successful grading, so the script must exit with
    // 0.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string results = testsupport::ReadFile(root + "/results/results.json");
    // The comma is part of the text looked for, so a score such as 0.5 would not match.
    EXPECT_THAT(results, HasSubstr("\"score\": 0,"));
    // The seed is the student's id: the random cases are theirs.
    EXPECT_THAT(results, HasSubstr("random case 1 of seed s1234567"));
    EXPECT_THAT(results, HasSubstr("\"visibility\": \"hidden\""));
}

}  // namespace
