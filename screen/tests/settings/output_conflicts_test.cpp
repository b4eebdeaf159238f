/*
 * Checks that two output settings leading to one file are reported. Outputs builds the settings
 * from pairs of name and path, SameFileConflicts compares them for a program called "lines", and
 * each case expects either no message or exactly one containing a given text. The links and the
 * directory are made on disk first, because several cases depend on what a path leads to and not
 * on its spelling.
 */
#include "output_conflicts.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using screen::detail::OutputSettings;
using screen::detail::SameFileConflicts;

// The settings by their variables' last words: SNAPSHOTS, TRACE, TABLE,
// COMPARE, RECORD.
OutputSettings Outputs(const std::vector<std::pair<std::string_view, std::string>>& set) {
    OutputSettings settings;
    // The conditional picks the member itself, not a copy, so the assignment lands in settings;
    // this works only while the five members share one type. A name that is none of the first four
    // selects the recording.
    for (const auto& [variable, path] : set) {
        (variable == "SNAPSHOTS" ? settings.snapshots
         : variable == "TRACE"   ? settings.trace
         : variable == "TABLE"   ? settings.table
         : variable == "COMPARE" ? settings.comparison
                                 : settings.recording) = path;
    }
    return settings;
}

// Two outputs are one file by the same name, a link, a hard link, a link
// not yet pointing at anything, or a snapshot's name; streams on one
// device are no conflict.
TEST(OutputConflicts, TwoSettingsOnOneFileAreNamedBoth) {
    const fs::path dir = fs::canonical(testsupport::MakeTempDir("conflicts"));
    testsupport::WriteFile((dir / "table.csv").string(), "");
    fs::create_symlink(dir / "table.csv", dir / "link.txt");
    fs::create_hard_link(dir / "table.csv", dir / "hard.txt");
    // later.csv is never created, so this link can be matched with it only by the path it points
    // to; there is no file whose identity could be compared.
    fs::create_symlink(dir / "later.csv", dir / "dangling.txt");
    fs::create_directory(dir / "shots");
    const auto in = [&](const char* name) { return (dir / name).string(); };
    struct Case {
        const char* name;
        OutputSettings outputs;
        std::string conflict;  // empty: none
    };
    // With the program "lines", lines-1.png in the snapshot directory is a snapshot's name.
    // lines-01.png is not, because of its leading zero, nor is pie-1.png, which belongs to another
    // program. The first case spells out the message with both variables and paths; most others
    // give only the part that tells the kind of conflict.
    const Case cases[] = {
        {"SamePath", Outputs({{"TRACE", in("both.txt")}, {"TABLE", in("both.txt")}}),
         "rasterlab: RASTERLAB_TRACE=" + in("both.txt") + " and RASTERLAB_TABLE=" + in("both.txt") +
             " are one file"},
        {"SpelledTwoWays", Outputs({{"COMPARE", in("c.md")}, {"RECORD", in("shots/../c.md")}}),
         "are one file"},
        {"Link", Outputs({{"TRACE", in("link.txt")}, {"TABLE", in("table.csv")}}), "are one file"},
        {"HardLink", Outputs({{"TABLE", in("table.csv")}, {"RECORD", in("hard.txt")}}),
         "are one file"},
        {"DanglingLink", Outputs({{"TRACE", in("dangling.txt")}, {"TABLE", in("later.csv")}}),
         "are one file"},
        {"SnapshotName", Outputs({{"SNAPSHOTS", in("shots")}, {"RECORD", in("shots/lines-1.png")}}),
         "RASTERLAB_RECORD=" + in("shots/lines-1.png") +
             " is the name of a snapshot of RASTERLAB_SNAPSHOTS=" + in("shots")},
        {"SnapshotDirectory", Outputs({{"SNAPSHOTS", in("shots")}, {"TRACE", in("shots")}}),
         "is the directory of"},
        {"NotASnapshotName",
         Outputs({{"SNAPSHOTS", in("shots")}, {"TABLE", in("shots/lines-01.png")}}), ""},
        {"OtherProgramsSnapshot",
         Outputs({{"SNAPSHOTS", in("shots")}, {"TABLE", in("shots/pie-1.png")}}), ""},
        {"FilesOfTheirOwn", Outputs({{"TRACE", in("a")}, {"TABLE", in("b")}, {"COMPARE", in("c")}}),
         ""},
        {"OneDevice", Outputs({{"TRACE", "/dev/null"}, {"TABLE", "/dev/null"}}), ""},
    };
    for (const auto& c : cases) {
        const auto conflicts = SameFileConflicts(c.outputs, "lines");
        if (c.conflict.empty()) {
            // The message after << is evaluated only when the check fails, that is when the list
            // has a first element to show.
            EXPECT_TRUE(conflicts.empty()) << c.name << ": " << conflicts.front();
        } else {
            // Has to be an ASSERT: it leaves the test before front() is called on an empty list.
            // It also catches one conflict being reported twice.
            ASSERT_EQ(conflicts.size(), 1U) << c.name;
            EXPECT_NE(conflicts.front().find(c.conflict), std::string::npos)
                << c.name << ": " << conflicts.front();
        }
    }
    fs::remove_all(dir);
}

}  // namespace
