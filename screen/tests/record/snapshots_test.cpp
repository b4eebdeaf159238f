/*
 * Drives one snapshot writer through a run of small pictures and compares each file, byte for
 * byte, with a separate encoding of the same pixels and palette. The fixture does that comparison
 * and hands back the bytes, so the test only states which pictures must give equal or different
 * files. The writer lives through the whole test, so whatever it keeps from one picture is still
 * there at the next.
 */
#include "snapshots.hpp"

#include <gtest/gtest.h>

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
        directory = testsupport::MakeTempDir("snapshots");
        snapshots.configure(directory.string());
    }
    void TearDown() override { fs::remove_all(directory); }

    // Takes the next snapshot and checks its file is exactly what encoding
    // this picture afresh gives: a picture remembered from before must
    // never stand in for one that differs.
    std::string take(const Framebuffer& fb, const Palette& palette) {
        EXPECT_TRUE(snapshots.take(fb, palette, "probe"));
        // Files are numbered from 1 in the order taken, so this count must advance once with each
        // snapshot.
        ++taken;
        const std::string file = (directory / ("probe-" + std::to_string(taken) + ".png")).string();
        std::string error;
        EXPECT_TRUE(screen::detail::WriteIndexedPng(directory / "fresh.png", fb, palette, error))
            << error;
        std::string bytes = testsupport::ReadFile(file);
        EXPECT_EQ(bytes, testsupport::ReadFile((directory / "fresh.png").string()))
            << "snapshot " << taken;
        return bytes;
    }

    fs::path directory;
    Snapshots snapshots;
    int taken = 0;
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
    // The fourth file: the first picture, its repeat and the changed background came before.
    const auto image = testsupport::ReadIndexedPng((directory / "probe-4.png").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->at(63, 47), 12);

    const Framebuffer other_size(48, 64);
    // Both sizes hold 3072 pixels, so only the dimensions differ; the two calls may run in either
    // order.
    EXPECT_NE(take(other_size, palette), take(Framebuffer(64, 48), palette));
}

}  // namespace
