#include "screenshot_path.hpp"

#include <gtest/gtest.h>

#include "support/process.hpp"

namespace screen::detail {
namespace {

TEST(ScreenshotPath, TakesTheFirstFreeNumber) {
    const std::filesystem::path dir = testsupport::MakeTempDir("screenshot");
    EXPECT_EQ(NextScreenshotPath(dir, "pie"), dir / "pie-screenshot-1.png");
    testsupport::WriteFile(dir / "pie-screenshot-1.png", "x");
    testsupport::WriteFile(dir / "pie-screenshot-3.png", "x");
    testsupport::WriteFile(dir / "lines-screenshot-2.png", "x");
    EXPECT_EQ(NextScreenshotPath(dir, "pie"), dir / "pie-screenshot-2.png");
    // A dangling link still takes its name: writing there would follow it.
    std::filesystem::create_symlink(dir / "nowhere", dir / "pie-screenshot-2.png");
    EXPECT_EQ(NextScreenshotPath(dir, "pie"), dir / "pie-screenshot-4.png");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace screen::detail
