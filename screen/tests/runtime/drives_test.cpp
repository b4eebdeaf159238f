/*
 * Checks how DOS directory names become host paths. Each test gets a fresh temporary tree holding
 * a drive D and a directory outside it; resolve() hands the name and the fixture's drive list to
 * ResolveDosDirectory, so a test changes the outcome by editing drives or the tree first.
 * FindFileNoCase is checked on the same tree.
 */
#include "drives.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using screen::detail::DriveDirectories;
using screen::detail::FindFileNoCase;

class DrivesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The expected paths are built from root_, so links in the temporary directory's own path
        // are resolved before anything is compared.
        root_ = fs::canonical(testsupport::MakeTempDir("drives"));
        fs::create_directories(root_ / "d" / "Bgi" / "Sub");
        fs::create_directories(root_ / "outside");
        // The list is indexed by letter from A as 0: D is 3, and Q, used further down, is 16.
        drives[3] = (root_ / "d").string();  // RASTERLAB_DRIVE_D
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    [[nodiscard]] const fs::path& root() const { return root_; }
    [[nodiscard]] std::optional<fs::path> resolve(std::string_view dos) const {
        return screen::detail::ResolveDosDirectory(dos, drives);
    }
    DriveDirectories drives;

  private:
    fs::path root_;
};

TEST_F(DrivesTest, ResolvesThroughTheDriveVariableIgnoringCase) {
    const auto bgi = root() / "d" / "Bgi";
    // A "." is skipped, but ".." is refused even where it would lead back inside the drive, as in
    // D:\BGI\..\BGI.
    const struct {
        const char* dos;
        std::optional<fs::path> host;
    } cases[] = {
        {"D:\\BGI", bgi},
        {R"(d:\bgi\)", bgi},
        {R"(D:\bGi\SUB)", bgi / "Sub"},
        {"D:/BGI/./sub", bgi / "Sub"},
        {"D:\\", root() / "d"},
        {"D:\\NONE", std::nullopt},
        {R"(D:\BGI\..\BGI)", std::nullopt},
        {R"(D:\..\outside)", std::nullopt},
        {"D:..", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve(c.dos), c.host) << c.dos;
    }
}

TEST_F(DrivesTest, ALinkOutOfTheDriveIsRefused) {
    fs::create_directory_symlink(root() / "outside", root() / "d" / "Out");
    fs::create_directory_symlink(root() / "d" / "Bgi", root() / "d" / "Same");
    EXPECT_EQ(resolve("D:\\OUT"), std::nullopt);
    // A link that stays inside the drive is followed, and the result keeps the link's own name,
    // not that of its target.
    EXPECT_EQ(resolve("D:\\SAME"), root() / "d" / "Same");
}

// Without the variable the drive is the installed drive table's, seen from
// the program: the whole-program and installed-copy tests run that way.
TEST_F(DrivesTest, TheVariableWinsOverTheDriveTable) {
    drives[16] = (root() / "d").string();  // RASTERLAB_DRIVE_Q
    EXPECT_EQ(resolve("q:\\bgi"), root() / "d" / "Bgi");
    drives[16].clear();
    EXPECT_EQ(resolve("Q:\\BGI"), std::nullopt) << "the drive table has no drive Q";
}

TEST_F(DrivesTest, FindFileNoCasePrefersTheExactName) {
    const auto dir = root() / "d" / "Bgi";
    EXPECT_EQ(FindFileNoCase(dir, "EGAVGA.BGI"), std::nullopt);
    testsupport::WriteFile(dir / "egavga.bgi", "a");
    EXPECT_EQ(FindFileNoCase(dir, "EGAVGA.BGI"), dir / "egavga.bgi");
    // Two names now differ from the wanted one by case alone; 'E' (0x45) sorts before 'e' (0x65),
    // so EgaVga.Bgi is taken.
    testsupport::WriteFile(dir / "EgaVga.Bgi", "b");
    EXPECT_EQ(FindFileNoCase(dir, "EGAVGA.BGI"), dir / "EgaVga.Bgi") << "first in byte order";
    testsupport::WriteFile(dir / "EGAVGA.BGI", "c");
    EXPECT_EQ(FindFileNoCase(dir, "EGAVGA.BGI"), dir / "EGAVGA.BGI");
    // ".." exists in every directory but is no file to be found, and a missing directory gives no
    // result, not an exception.
    EXPECT_EQ(FindFileNoCase(dir, ".."), std::nullopt);
    EXPECT_EQ(FindFileNoCase(root() / "missing", "x"), std::nullopt);
}

}  // namespace
