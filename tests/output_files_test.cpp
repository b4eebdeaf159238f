// The files a run writes on request, snapshots and the trace: a place that
// cannot take them is reported, naming it, and the program still runs
// through; a snapshot is either whole or absent.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "support/crafted_files.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;

testsupport::ProcessOptions Headless(const testsupport::ScratchDir& scratch) {
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", "headless"}, {"LC_ALL", "C.UTF-8"}};
    options.unset_env = {"RASTERLAB_SNAPSHOTS", "RASTERLAB_TRACE", "RASTERLAB_DRIVE_C",
                         "RASTERLAB_DRIVE_E"};
    options.stdin_bytes = "\n\n\n";
    options.working_directory = scratch.str();
    options.timeout = std::chrono::milliseconds(30000);
    return options;
}

std::string Entries(const fs::path& directory) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names += entry.path().filename().string() + " ";
    }
    return names;
}

struct UnusablePlace {
    const char* name;
    friend void PrintTo(const UnusablePlace& c, std::ostream* os) { *os << c.name; }
    const char* variable;
    // Prepares the place under the scratch directory and returns the value
    // to give the variable.
    std::function<fs::path(const fs::path& scratch)> prepare;
    bool as_nobody = false;  // permissions only bind another user than root
    // A lost snapshot ends the run with its own code; a lost trace does not.
    int exit_code = 0;
};

fs::path WithContents(const fs::path& file, const std::string& bytes, fs::perms perms) {
    testsupport::WriteFile(file.string(), bytes);
    fs::permissions(file, perms);
    return file;
}

const fs::perms readable_by_all =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const fs::perms open_directory = fs::perms::owner_all | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec;

const UnusablePlace places[] = {
    {"SnapshotDirectoryIsAFile", "RASTERLAB_SNAPSHOTS",
     [](const fs::path& s) { return WithContents(s / "file", "keep", readable_by_all); }, false, 3},
    {"SnapshotDirectoryReadOnly", "RASTERLAB_SNAPSHOTS",
     [](const fs::path& s) {
         fs::create_directory(s / "read-only");
         fs::permissions(s / "read-only", open_directory & ~fs::perms::owner_write);
         return s / "read-only";
     },
     true, 3},
    {"TraceIsADirectory", "RASTERLAB_TRACE", [](const fs::path& s) { return s; }},
    {"TraceInMissingDirectory", "RASTERLAB_TRACE",
     [](const fs::path& s) { return s / "no-such-directory" / "trace.txt"; }},
    {"TraceFileReadOnly", "RASTERLAB_TRACE",
     [](const fs::path& s) { return WithContents(s / "trace.txt", "keep", readable_by_all); },
     true},
};

class UnusableOutput : public testing::TestWithParam<UnusablePlace> {};

TEST_P(UnusableOutput, IsReportedByPathWithTheRunsExitCode) {
    const auto& c = GetParam();
    const testsupport::ScratchDir scratch("rasterlab-output");
    fs::permissions(scratch.path(), open_directory);
    const auto place = c.prepare(scratch.path());
    const auto before = Entries(scratch.path());
    const auto file_before =
        fs::is_regular_file(place) ? testsupport::ReadFile(place.string()) : "";
    auto options = Headless(scratch);
    options.env[c.variable] = place.string();
    std::erase(options.unset_env, c.variable);
    if (c.as_nobody) {
        options.user = "nobody";
    }
    for (const char* program : {"lines", "pie"}) {
        SCOPED_TRACE(program);
        const auto result = testsupport::RunProcess(testsupport::BuiltProgram(program), options);
        if (options.user && (result.exit_code == testsupport::CouldNotSetUp ||
                             result.exit_code == testsupport::CouldNotExecute)) {
            GTEST_SKIP() << "the build tree is closed to user " << *options.user;
        }
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(place.string()), std::string::npos) << result.err;
        // Nothing is made in its stead, and a file in the way is left alone.
        EXPECT_EQ(Entries(scratch.path()), before);
        if (!file_before.empty()) {
            EXPECT_EQ(testsupport::ReadFile(place.string()), file_before);
        }
        if (fs::is_directory(place) && c.variable == std::string("RASTERLAB_SNAPSHOTS")) {
            EXPECT_EQ(Entries(place), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableOutput, testing::ValuesIn(places),
                         [](const auto& test) { return std::string(test.param.name); });

struct WholeRun {
    const char* program;
    friend void PrintTo(const WholeRun& c, std::ostream* os) { *os << c.program; }
    int snapshots;
    int height;
};

class Snapshots : public testing::TestWithParam<WholeRun> {};

// One snapshot at each wait and one at the end, every one decodable, and no
// temporary file left beside them, in a directory made with its parents.
TEST_P(Snapshots, AreWrittenWholeAndNothingElseIsLeft) {
    const auto& c = GetParam();
    const testsupport::ScratchDir scratch("rasterlab-shots");
    const fs::path shots = scratch.path() / "not" / "there";
    auto options = Headless(scratch);
    options.env["RASTERLAB_SNAPSHOTS"] = shots.string();
    std::erase(options.unset_env, "RASTERLAB_SNAPSHOTS");
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram(c.program), options);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::set<std::string> expected;
    for (int k = 1; k <= c.snapshots; ++k) {
        expected.insert(std::string(c.program) + "-" + std::to_string(k) + ".png");
    }
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(shots)) {
        found.insert(entry.path().filename().string());
        const auto image = testsupport::ReadIndexedPng(entry.path().string());
        ASSERT_TRUE(image.has_value()) << entry.path();
        EXPECT_EQ(image->width, 640);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->palette.size(), 16U);
    }
    EXPECT_EQ(found, expected);
}

const WholeRun whole_runs[] = {
    {"lines", 4, 350}, {"circles", 3, 350}, {"pie", 2, 480}, {"piestrokes", 2, 480}};

INSTANTIATE_TEST_SUITE_P(Programs, Snapshots, testing::ValuesIn(whole_runs),
                         [](const auto& test) { return std::string(test.param.program); });

TEST(WholeRuns, CoverEveryProgram) {
    EXPECT_EQ(testsupport::ProgramsOf(whole_runs), testsupport::ProgramNames());
}

}  // namespace
