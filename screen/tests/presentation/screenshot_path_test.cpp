/*
 * Pins down how a screenshot gets its number: the lowest one whose name is not taken in the
 * directory, counted separately for each stem. The first test only asks for a path. The other two
 * run a whole save with a callback in place of the image writer and count its calls, which tells a
 * name lost to another program (go on to the next number) from a plain write failure (stop and
 * report).
 */
#include "screenshot_path.hpp"

#include <gtest/gtest.h>

#include <string>

#include "output_file.hpp"
#include "support/process.hpp"

namespace screen::detail {
namespace {

TEST(ScreenshotPath, TakesTheFirstFreeNumber) {
    const std::filesystem::path dir = testsupport::MakeTempDir("screenshot");
    EXPECT_EQ(NextScreenshotPath(dir, "pie"), dir / "pie-screenshot-1.png");
    testsupport::WriteFile(dir / "pie-screenshot-1.png", "x");
    testsupport::WriteFile(dir / "pie-screenshot-3.png", "x");
    testsupport::WriteFile(dir / "lines-screenshot-2.png", "x");
    // The gap is filled rather than counting on from 3, and the file numbered 2 has another stem,
    // so it does not block this one.
    EXPECT_EQ(NextScreenshotPath(dir, "pie"), dir / "pie-screenshot-2.png");
    // A dangling link still takes its name: writing there would follow it.
    std::filesystem::create_symlink(dir / "nowhere", dir / "pie-screenshot-2.png");
    EXPECT_EQ(NextScreenshotPath(dir, "pie"), dir / "pie-screenshot-4.png");
    std::filesystem::remove_all(dir);
}

// Another program saving in the same directory takes the number this one
// chose before it writes: its file stays, and this one gets the next.
TEST(ScreenshotPath, ANameTakenMeanwhileKeepsItsFileAndTheNextIsUsed) {
    const std::filesystem::path dir = testsupport::MakeTempDir("screenshot-race");
    int writes = 0;
    std::string error;
    const auto saved = SaveUnderNextScreenshotPath(
        dir, "circles",
        [&](const std::filesystem::path& path, std::string& why) {
            // Only the first call plants the rival file, at the very path just chosen, so the Keep
            // write below finds it there and must not replace it. The second call finds its path
            // free.
            if (++writes == 1) {
                testsupport::WriteFile(path, "the other program's");
            }
            return WriteWholeFile(path, std::string_view("ours"), why, OutputFile::Target::FileOnly,
                                  OutputFile::Existing::Keep);
        },
        error);
    ASSERT_TRUE(saved.has_value()) << error;
    EXPECT_EQ(*saved, dir / "circles-screenshot-2.png");
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(testsupport::ReadFile(dir / "circles-screenshot-1.png"), "the other program's");
    EXPECT_EQ(testsupport::ReadFile(dir / "circles-screenshot-2.png"), "ours");
    std::filesystem::remove_all(dir);
}

TEST(ScreenshotPath, AFailureOfItsOwnIsReportedNotRetried) {
    const std::filesystem::path dir = testsupport::MakeTempDir("screenshot-fail");
    int writes = 0;
    std::string error;
    const auto saved = SaveUnderNextScreenshotPath(
        dir, "lines",
        [&](const std::filesystem::path&, std::string& why) {
            ++writes;
            why = "No space left on device";
            return false;
        },
        error);
    EXPECT_FALSE(saved.has_value());
    // A second call would mean that the failure was mistaken for a taken name, though nothing
    // exists at the path here.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(error, "No space left on device");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace screen::detail
