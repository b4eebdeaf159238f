// The files a run writes on request (snapshots, trace, table, comparison,
// recording): each is whole or absent however the run goes. A place that
// cannot take one is said, naming the setting, the file and the system's
// reason, and fails the run with exit code 3 while the run still finishes
// the rest; two settings on one file are refused before anything is
// written, exit code 2; a link planted in a shared directory redirects
// nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "support/crafted_files.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"
#include "support/whole_outputs.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 5> OutputVariables = {"RASTERLAB_SNAPSHOTS", "RASTERLAB_TRACE",
                                                        "RASTERLAB_TABLE", "RASTERLAB_COMPARE",
                                                        "RASTERLAB_RECORD"};

testsupport::ProcessOptions Headless(const fs::path& working_directory) {
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", "headless"}, {"LC_ALL", "C.UTF-8"}};
    options.unset_env = {"RASTERLAB_DRIVE_C", "RASTERLAB_DRIVE_E", "RASTERLAB_TRACE_VARS",
                         "RASTERLAB_SPEED", "RASTERLAB_HISTORY"};
    options.unset_env.insert(options.unset_env.end(), OutputVariables.begin(),
                             OutputVariables.end());
    options.stdin_bytes = "\n\n\n";
    options.working_directory = working_directory.string();
    options.timeout = std::chrono::milliseconds(60000);
    return options;
}

void Ask(testsupport::ProcessOptions& options, const std::map<std::string, std::string>& env) {
    for (const auto& [name, value] : env) {
        options.env[name] = value;
        std::erase(options.unset_env, name);
    }
}

std::string Entries(const fs::path& directory) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names += entry.path().filename().string() + " ";
    }
    return names;
}

const fs::perms open_directory = fs::perms::owner_all | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec;

bool OtherUserCannotRun(const testsupport::ProcessOptions& options,
                        const testsupport::ProcessResult& result) {
    return options.user && (result.exit_code == testsupport::CouldNotSetUp ||
                            result.exit_code == testsupport::CouldNotExecute);
}

// Where one output is asked to go, and what becomes of it.
struct BrokenPlace {
    const char* name;
    friend void PrintTo(const BrokenPlace& c, std::ostream* os) { *os << c.name; }
    // The value to give the variable, made under the scratch directory; for
    // the snapshots a directory, for the rest a file.
    std::function<fs::path(const fs::path& scratch, bool snapshots)> prepare;
    const char* reason;  // the system's words; nullptr: the output is written
    const char* snapshot_reason;
    bool as_nobody = false;  // permissions only bind another user than root
};

const BrokenPlace broken_places[] = {
    {"DevFull", [](const fs::path&, bool) { return fs::path("/dev/full"); },
     "No space left on device", "Not a directory"},
    {"Directory",
     [](const fs::path& s, bool snapshots) {
         if (snapshots) {
             testsupport::WriteFile((s / "file").string(), "keep");
             return s / "file";
         }
         fs::create_directory(s / "dir");
         return s / "dir";
     },
     "Is a directory", "Not a directory"},
    {"ReadOnly",
     [](const fs::path& s, bool snapshots) {
         fs::create_directory(s / "read-only");
         fs::permissions(s / "read-only", open_directory & ~fs::perms::owner_write);
         return snapshots ? s / "read-only" : s / "read-only" / "output";
     },
     "Permission denied", "Permission denied", true},
    {"MissingParent", [](const fs::path& s, bool) { return s / "not" / "there" / "output"; },
     nullptr, nullptr},
};

struct BrokenCase {
    const BrokenPlace* place;
    const char* variable;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.place->name << " " << c.variable;
}

class BrokenPath : public testing::TestWithParam<BrokenCase> {};

// lines with one output asked for in a place that cannot take it: the line
// that says so, exit code 3, nothing made in its stead and a file in the
// way left alone; or, where only the directories were missing, the output
// whole in them.
TEST_P(BrokenPath, IsSaidAndFailsTheRunOrIsMade) {
    const auto& [place, variable] = GetParam();
    const bool snapshots = std::string_view(variable) == "RASTERLAB_SNAPSHOTS";
    const testsupport::ScratchDir scratch("rasterlab-output");
    fs::permissions(scratch.path(), open_directory);
    const fs::path path = place->prepare(scratch.path(), snapshots);
    const auto before = Entries(scratch.path());
    auto options = Headless(scratch.path());
    Ask(options, {{variable, path.string()}});
    if (place->as_nobody) {
        options.user = "nobody";
    }
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("lines"), options);
    if (OtherUserCannotRun(options, result)) {
        GTEST_SKIP() << "the build tree is closed to user " << *options.user;
    }
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.out, "");
    if (place->reason == nullptr) {
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const fs::path made = snapshots ? path / "lines-4.png" : path;
        EXPECT_TRUE(fs::is_regular_file(made)) << made;
        return;
    }
    EXPECT_EQ(result.exit_code, 3) << result.err;
    const fs::path file = snapshots ? path / "lines-1.png" : path;
    EXPECT_EQ(result.err, "rasterlab: " + std::string(variable) + ": cannot write " +
                              file.string() + ": " +
                              (snapshots ? place->snapshot_reason : place->reason) + "\n");
    EXPECT_EQ(Entries(scratch.path()), before);
    if (fs::is_directory(path)) {
        EXPECT_EQ(Entries(path), "");
    }
    if (fs::is_regular_file(path)) {
        EXPECT_EQ(testsupport::ReadFile(path.string()), "keep");
    }
}

std::vector<BrokenCase> BrokenCases() {
    std::vector<BrokenCase> cases;
    for (const auto& place : broken_places) {
        for (const char* variable : OutputVariables) {
            cases.push_back({&place, variable});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenPath, testing::ValuesIn(BrokenCases()), [](const auto& test) {
    return std::string(test.param.place->name) + "_" + std::string(test.param.variable).substr(10);
});

// circles asks for every output at once where there is too little room for
// its trace (500 KB) and its table (3.7 MB): the run goes through to its
// end, says each output it lost, fails with exit code 3, and every output
// is either whole or absent.
void ExpectTraceAndTableLost(const testsupport::ProcessResult& result, const fs::path& directory,
                             const std::string& reason) {
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 3) << result.err;
    for (const char* lost : {"RASTERLAB_TRACE", "RASTERLAB_TABLE"}) {
        EXPECT_NE(result.err.find("rasterlab: " + std::string(lost) + ": cannot write " +
                                  directory.string()),
                  std::string::npos)
            << result.err;
    }
    EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
}

// A file-size limit of 1 KiB, which only the comparison fits under.
TEST(FullDisk, UnderAFileSizeLimitEachOutputIsWholeOrAbsent) {
    const testsupport::ScratchDir scratch("rasterlab-full");
    const testsupport::RunOutputs outputs(scratch.path() / "disk");
    auto options = Headless(scratch.path());
    Ask(options, outputs.env());
    options.file_size_limit = 1024;
    options.stdin_bytes = "\n\n";
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("circles"), options);
    ExpectTraceAndTableLost(result, outputs.directory, "File too large");
    testsupport::ExpectEachOutputAbsentOrWhole(outputs, "circles");
    EXPECT_TRUE(fs::exists(outputs.comparison())) << "the one output the limit lets through";
    EXPECT_FALSE(fs::exists(outputs.table()));
    EXPECT_FALSE(fs::exists(outputs.trace()));
    EXPECT_FALSE(fs::exists(outputs.recording()));
}

// A 64 KiB tmpfs of the run's own, in a user and mount namespace (unshare),
// copied out once the program has ended.
TEST(FullDisk, OnAFullTmpfsEachOutputIsWholeOrAbsent) {
    const testsupport::ScratchDir scratch("rasterlab-full");
    const testsupport::RunOutputs outputs(scratch.path() / "disk");
    fs::create_directory(outputs.directory);
    const fs::path copy = scratch.path() / "copy";
    auto options = Headless(scratch.path());
    Ask(options, outputs.env());
    options.stdin_bytes = "\n\n";
    // The tmpfs, the program on it, and a copy of what it left.
    const std::string script =
        R"(mount -t tmpfs -o size=64k tmpfs "$0" || exit 100; "$1"; status=$?; )"
        R"(cp -a "$0" "$2" && exit $status)";
    options.arguments = {"-rm",
                         "sh",
                         "-c",
                         script,
                         outputs.directory.string(),
                         testsupport::BuiltProgram("circles"),
                         copy.string()};
    const auto result = testsupport::RunProcess("/usr/bin/unshare", options);
    if (result.exit_code == 100 || result.exit_code == 1 || !fs::exists(copy)) {
        GTEST_SKIP() << "no mount namespace for a tmpfs here: " << result.err;
    }
    ExpectTraceAndTableLost(result, outputs.directory, "No space left on device");
    const testsupport::RunOutputs left(copy);
    testsupport::ExpectEachOutputAbsentOrWhole(left, "circles");
    EXPECT_FALSE(fs::exists(left.table()));
    EXPECT_FALSE(fs::exists(left.trace()));
}

// A read-only file system (a tmpfs mounted read-only, in a user and mount
// namespace of the run's own): each output is said with the system's
// reason, and the run fails.
TEST(ReadOnlyMount, EachOutputIsSaidAndTheRunFails) {
    const testsupport::ScratchDir scratch("rasterlab-read-only");
    const testsupport::RunOutputs outputs(scratch.path() / "mount");
    fs::create_directory(outputs.directory);
    auto options = Headless(scratch.path());
    Ask(options, outputs.env());
    options.arguments = {"-rm",
                         "sh",
                         "-c",
                         R"(mount -t tmpfs -o ro tmpfs "$0" || exit 100; exec "$1")",
                         outputs.directory.string(),
                         testsupport::BuiltProgram("lines")};
    const auto result = testsupport::RunProcess("/usr/bin/unshare", options);
    if (result.exit_code == 100 || result.exit_code == 1) {
        GTEST_SKIP() << "no mount namespace for a tmpfs here: " << result.err;
    }
    EXPECT_EQ(result.exit_code, 3) << result.err;
    for (const char* variable : OutputVariables) {
        EXPECT_NE(result.err.find("rasterlab: " + std::string(variable) + ": cannot write " +
                                  outputs.directory.string()),
                  std::string::npos)
            << variable << ": " << result.err;
    }
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'),
              static_cast<long>(OutputVariables.size()))
        << result.err;
    EXPECT_NE(result.err.find(": Read-only file system\n"), std::string::npos) << result.err;
}

// Two settings that name one file: refused before anything is written,
// naming both, exit code 2.
struct SameFile {
    const char* name;
    friend void PrintTo(const SameFile& c, std::ostream* os) { *os << c.name; }
    std::function<std::map<std::string, std::string>(const fs::path& scratch)> prepare;
    std::string first;  // the two variables the line names
    std::string second;
};

const SameFile same_files[] = {
    {"TraceAndTable",
     [](const fs::path& s) {
         return std::map<std::string, std::string>{{"RASTERLAB_TRACE", (s / "both.txt").string()},
                                                   {"RASTERLAB_TABLE", (s / "both.txt").string()}};
     },
     "RASTERLAB_TRACE", "RASTERLAB_TABLE"},
    {"RecordingAndComparison",
     [](const fs::path& s) {
         return std::map<std::string, std::string>{{"RASTERLAB_RECORD", (s / "y.gif").string()},
                                                   {"RASTERLAB_COMPARE", "./y.gif"}};
     },
     "RASTERLAB_COMPARE", "RASTERLAB_RECORD"},
    {"TraceLinkedToTheTable",
     [](const fs::path& s) {
         fs::create_symlink(s / "table.csv", s / "trace.txt");
         return std::map<std::string, std::string>{{"RASTERLAB_TRACE", (s / "trace.txt").string()},
                                                   {"RASTERLAB_TABLE", (s / "table.csv").string()}};
     },
     "RASTERLAB_TRACE", "RASTERLAB_TABLE"},
    {"HardLinkedTableAndComparison",
     [](const fs::path& s) {
         testsupport::WriteFile((s / "table.csv").string(), "");
         fs::create_hard_link(s / "table.csv", s / "comparison.md");
         return std::map<std::string, std::string>{
             {"RASTERLAB_TABLE", (s / "table.csv").string()},
             {"RASTERLAB_COMPARE", (s / "comparison.md").string()}};
     },
     "RASTERLAB_TABLE", "RASTERLAB_COMPARE"},
    {"RecordingNamedLikeASnapshot",
     [](const fs::path& s) {
         return std::map<std::string, std::string>{
             {"RASTERLAB_SNAPSHOTS", (s / "shots").string()},
             {"RASTERLAB_RECORD", (s / "shots" / "lines-2.png").string()}};
     },
     "RASTERLAB_RECORD", "RASTERLAB_SNAPSHOTS"},
};

class SameFileTest : public testing::TestWithParam<SameFile> {};

TEST_P(SameFileTest, IsRefusedBeforeAnythingIsWritten) {
    const auto& c = GetParam();
    const testsupport::ScratchDir scratch("rasterlab-same");
    const auto env = c.prepare(scratch.path());
    const auto before = Entries(scratch.path());
    auto options = Headless(scratch.path());
    Ask(options, env);
    options.env["RASTERLAB_TRACE_VARS"] = "1";
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("lines"), options);
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_EQ(result.out, "");
    const auto first = result.err.find("rasterlab: " + c.first + "=" + env.at(c.first));
    EXPECT_EQ(first, 0U) << result.err;
    EXPECT_NE(result.err.find(c.second + "=" + env.at(c.second)), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.ends_with("rasterlab: each output needs a file of its own\n"))
        << result.err;
    EXPECT_EQ(Entries(scratch.path()), before) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Cases, SameFileTest, testing::ValuesIn(same_files),
                         [](const auto& test) { return std::string(test.param.name); });

// Another user's process keeps planting links to a file of its victim's in
// a shared snapshot directory, under every name the snapshots take and
// under the names the old writer's temporary files had: the victim's file
// keeps its bytes, and each snapshot is a whole file of its own.
TEST(PlantedLink, RedirectsNoSnapshot) {
    const testsupport::ScratchDir scratch("rasterlab-planted");
    const fs::path shared = scratch.path() / "shared";
    fs::create_directory(shared);
    const fs::path victim = scratch.path() / "victim.txt";
    testsupport::WriteFile(victim.string(), "the victim's own bytes");
    auto options = Headless(scratch.path());
    Ask(options, {{"RASTERLAB_SNAPSHOTS", shared.string()}});
    pid_t planter = -1;
    options.while_running = [&](int program) {
        planter = ::fork();
        if (planter == 0) {
            for (;;) {
                for (int k = 1; k <= 4; ++k) {
                    const std::string name = (shared / ("lines-" + std::to_string(k))).string();
                    static_cast<void>(::symlink(victim.c_str(), (name + ".png").c_str()));
                    static_cast<void>(::symlink(
                        victim.c_str(), (name + ".png.tmp" + std::to_string(program)).c_str()));
                }
            }
        }
    };
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("lines"), options);
    ASSERT_GT(planter, 0);
    ::kill(planter, SIGKILL);
    ::waitpid(planter, nullptr, 0);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(testsupport::ReadFile(victim.string()), "the victim's own bytes");
    for (int k = 1; k <= 4; ++k) {
        const fs::path shot = shared / ("lines-" + std::to_string(k) + ".png");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shot))) << shot;
        EXPECT_TRUE(testsupport::ReadIndexedPng(shot.string()).has_value()) << shot;
    }
    for (const auto& entry : fs::directory_iterator(shared)) {
        EXPECT_TRUE(entry.is_symlink() || entry.path().extension() == ".png")
            << "left behind: " << entry.path();
    }
}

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
    auto options = Headless(scratch.path());
    Ask(options, {{"RASTERLAB_SNAPSHOTS", shots.string()}});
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
