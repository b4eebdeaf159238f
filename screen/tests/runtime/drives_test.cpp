#include "drives.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using screen::detail::FindFileNoCase;
using screen::detail::ResolveDosDirectory;

class DrivesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::canonical(testsupport::MakeTempDir("drives"));
        fs::create_directories(root_ / "d" / "Bgi" / "Sub");
        fs::create_directories(root_ / "outside");
        ::setenv("RASTERLAB_DRIVE_D", (root_ / "d").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("RASTERLAB_DRIVE_D");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    [[nodiscard]] const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

TEST_F(DrivesTest, ResolvesThroughTheDriveVariableIgnoringCase) {
    const auto bgi = root() / "d" / "Bgi";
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
        EXPECT_EQ(ResolveDosDirectory(c.dos), c.host) << c.dos;
    }
}

TEST_F(DrivesTest, ALinkOutOfTheDriveIsRefused) {
    fs::create_directory_symlink(root() / "outside", root() / "d" / "Out");
    fs::create_directory_symlink(root() / "d" / "Bgi", root() / "d" / "Same");
    EXPECT_EQ(ResolveDosDirectory("D:\\OUT"), std::nullopt);
    EXPECT_EQ(ResolveDosDirectory("D:\\SAME"), root() / "d" / "Same");
}

TEST_F(DrivesTest, WithoutTheVariableTheDriveIsBesideTheProgramsBin) {
    const fs::path drive = fs::path(RASTERLAB_DRIVES_DIR) / "q";
    fs::create_directories(drive / "Probe");
    ::unsetenv("RASTERLAB_DRIVE_Q");
    EXPECT_EQ(ResolveDosDirectory("Q:\\PROBE"), drive / "Probe");
    ::setenv("RASTERLAB_DRIVE_Q", (root() / "d").c_str(), 1);
    EXPECT_EQ(ResolveDosDirectory("q:\\bgi"), root() / "d" / "Bgi") << "the variable wins";
    ::unsetenv("RASTERLAB_DRIVE_Q");
    fs::remove_all(drive);
}

TEST_F(DrivesTest, FindFileNoCasePrefersTheExactName) {
    const auto dir = root() / "d" / "Bgi";
    EXPECT_EQ(FindFileNoCase(dir, "EGAVGA.BGI"), std::nullopt);
    testsupport::WriteFile(dir / "egavga.bgi", "a");
    EXPECT_EQ(FindFileNoCase(dir, "EGAVGA.BGI"), dir / "egavga.bgi");
    testsupport::WriteFile(dir / "EgaVga.Bgi", "b");
    EXPECT_EQ(FindFileNoCase(dir, "EGAVGA.BGI"), dir / "EgaVga.Bgi") << "first in byte order";
    testsupport::WriteFile(dir / "EGAVGA.BGI", "c");
    EXPECT_EQ(FindFileNoCase(dir, "EGAVGA.BGI"), dir / "EGAVGA.BGI");
    EXPECT_EQ(FindFileNoCase(dir, ".."), std::nullopt);
    EXPECT_EQ(FindFileNoCase(root() / "missing", "x"), std::nullopt);
}

}  // namespace
