/*
 * Sends a row of pictures through one Snapshots object, which RASTERLAB_SNAPSHOTS points at a
 * temporary directory, and compares each file it writes byte for byte with a fresh encoding of the
 * same framebuffer and palette. The variable has to be set before the object is configured from
 * it. Because the object lives through the whole test, anything it carries over from an earlier
 * picture would show up in a later file.
 */
#include "snapshots.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "png_writer.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using screen::detail::Framebuffer;
using screen::detail::Palette;
using screen::detail::Snapshots;

class SnapshotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testsupport::MakeTempDir("snapshots");
        ::setenv("RASTERLAB_SNAPSHOTS", dir_.c_str(), 1);
        snapshots_.configure_from_environment();
    }
    void TearDown() override {
        ::unsetenv("RASTERLAB_SNAPSHOTS");
        fs::remove_all(dir_);
    }

    // Takes the next snapshot and checks its file is exactly what encoding
    // this picture afresh gives: a picture remembered from before must
    // never stand in for one that differs.
    std::string take(const Framebuffer& fb, const Palette& palette) {
        snapshots_.take(fb, palette, "probe");
        // File numbers start at 1 and are counted here in parallel, so a snapshot taken without
        // this helper would leave the next lookup on the wrong file.
        ++taken_;
        const std::string file = (dir_ / ("probe-" + std::to_string(taken_) + ".png")).string();
        std::string error;
        EXPECT_TRUE(screen::detail::WriteIndexedPng(dir_ / "fresh.png", fb, palette, error))
            << error;
        const std::string bytes = testsupport::ReadFile(file);
        EXPECT_EQ(bytes, testsupport::ReadFile((dir_ / "fresh.png").string()))
            << "snapshot " << taken_;
        return bytes;
    }

    fs::path dir_;
    Snapshots snapshots_;
    int taken_ = 0;
};

TEST_F(SnapshotsTest, EachFileIsItsPictureWhetherOrNotThePictureRepeats) {
    Framebuffer fb(64, 48);
    fb.set(3, 4, 12);
    Palette palette{};
    palette[12] = {255, 85, 85};

    const std::string first = take(fb, palette);
    EXPECT_EQ(take(fb, palette), first) << "the same picture again";

    Palette background = palette;
    background[0] = {0, 0, 170};  // SetBkColor: only the palette changes
    EXPECT_NE(take(fb, background), first);

    fb.set(63, 47, 12);  // one pixel, the very last
    const std::string changed = take(fb, palette);
    EXPECT_NE(changed, first);
    // Fourth take of this test: the first picture twice, the other background, then this one.
    const auto image = testsupport::ReadIndexedPng((dir_ / "probe-4.png").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->at(63, 47), 12);

    const Framebuffer other_size(48, 64);
    // Both have 48 * 64 = 64 * 48 = 3072 pixels and nothing drawn, so only the dimensions tell
    // them apart.
    EXPECT_NE(take(other_size, palette), take(Framebuffer(64, 48), palette));
}

}  // namespace
