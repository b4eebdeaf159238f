// The GIF recording of a whole run, headless, as a real process, decoded
// again: frames only where the picture changed, delays that follow the
// pace, the last frame the final picture.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "support/gif_film.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"

namespace {

using testsupport::IndexedImage;
using Rgb = std::array<std::uint8_t, 3>;
using Pixels = std::vector<Rgb>;

constexpr Rgb Black{0, 0, 0};

Pixels AsShown(const IndexedImage& image) {
    Pixels pixels;
    for (const auto index : image.pixels) {
        pixels.push_back(image.palette.at(index));
    }
    return pixels;
}

class RecordingRunTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = testsupport::MakeTempDir("recording-run"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    testsupport::ProcessResult run(const std::string& program, const std::string& typed,
                                   const std::map<std::string, std::string>& env = {}) {
        testsupport::ProcessOptions options;
        options.env = env;
        options.env["RASTERLAB_DISPLAY"] = "headless";
        options.env["RASTERLAB_SNAPSHOTS"] = dir;
        options.env["RASTERLAB_RECORD"] = dir + "/" + program + ".gif";
        options.unset_env = {"RASTERLAB_SPEED", "RASTERLAB_TRACE", "RASTERLAB_HISTORY"};
        for (const auto& [name, value] : env) {
            std::erase(options.unset_env, name);
        }
        options.stdin_bytes = typed;
        return testsupport::RunProcess(testsupport::BuiltProgram(program), options);
    }

    [[nodiscard]] std::optional<IndexedImage> snapshot(const std::string& program, int k) const {
        return testsupport::ReadIndexedPng(dir + "/" + program + "-" + std::to_string(k) + ".png");
    }

    static int seconds100(const testsupport::GifFilm& film) {
        return std::accumulate(film.frames.begin(), film.frames.end(), 0,
                               [](int sum, const auto& f) { return sum + f.delay_cs; });
    }

    std::string dir;
};

TEST_F(RecordingRunTest, TheLinesFilmOnlyGrowsAndEndsWithTheFinalPicture) {
    const auto result = run("lines", "\n\n\n");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto film = testsupport::ReadGifFilm(dir + "/lines.gif");
    ASSERT_TRUE(film.has_value());
    EXPECT_EQ(film->width, 640);
    EXPECT_EQ(film->height, 350);
    EXPECT_TRUE(film->loops);
    // Some 1,100 calls at 2,500 a second, a frame each 40 ms at most, with
    // three waits and the final picture held.
    EXPECT_GE(film->frames.size(), 8U);
    EXPECT_LE(film->frames.size(), 20U);
    const auto final_picture = snapshot("lines", 4);
    ASSERT_TRUE(final_picture.has_value());
    EXPECT_EQ(film->frames.back().pixels, AsShown(*final_picture));
    for (std::size_t k = 1; k < film->frames.size(); ++k) {
        const auto& a = film->frames[k - 1].pixels;
        const auto& b = film->frames[k].pixels;
        EXPECT_NE(a, b) << "frame " << k << " shows no change";
        // What is drawn stays (a later pixel may recolour it: a line across an axis).
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != Black && b[i] == Black) {
                ADD_FAILURE() << "frame " << k << " takes away pixel " << i % 640 << "," << i / 640;
                break;
            }
        }
    }
    // Fewer than 1,100 calls at 2,500 a second, three waits of a second,
    // the final picture held for three.
    EXPECT_GE(seconds100(*film), 300 + 300);
    EXPECT_LE(seconds100(*film), 300 + 300 + 1100 / 25);
}

TEST_F(RecordingRunTest, FrameDelaysFollowThePace) {
    ASSERT_EQ(run("circles", "\n\n").exit_code, 0);
    const auto paced = testsupport::ReadGifFilm(dir + "/circles.gif");
    ASSERT_TRUE(paced.has_value());
    // The parametric circle's 25,121 calls take about ten seconds, the 232
    // of the Bresenham circle a tenth; two waits, the final hold.
    EXPECT_NEAR(seconds100(*paced), 1000 + 10 + 200 + 300, 10);
    ASSERT_EQ(run("circles", "\n\n", {{"RASTERLAB_SPEED", "10000"}}).exit_code, 0);
    const auto faster = testsupport::ReadGifFilm(dir + "/circles.gif");
    ASSERT_TRUE(faster.has_value());
    EXPECT_NEAR(seconds100(*faster), 250 + 3 + 200 + 300, 10);
    const auto final_picture = snapshot("circles", 3);  // the second run's last
    ASSERT_TRUE(final_picture.has_value());
    EXPECT_EQ(faster->frames.back().pixels, AsShown(*final_picture));
}

// A recording alone keeps PutPixel's short path; the trace takes the whole
// one. Both must see the same steps, so the films are the same file.
TEST_F(RecordingRunTest, TheFilmIsTheSameWhenTheRunIsTracedToo) {
    ASSERT_EQ(run("circles", "\n\n").exit_code, 0);
    const std::string alone = testsupport::ReadFile(dir + "/circles.gif");
    ASSERT_EQ(run("circles", "\n\n", {{"RASTERLAB_TRACE", dir + "/circles.trace"}}).exit_code, 0);
    ASSERT_FALSE(testsupport::ReadFile(dir + "/circles.trace").empty());
    EXPECT_FALSE(alone.empty());
    EXPECT_TRUE(alone == testsupport::ReadFile(dir + "/circles.gif"));
}

}  // namespace

namespace {

// Whether any pixel of rows from top to bottom (not included) of a film's
// frame is lit.
bool BandLit(const testsupport::GifFilm& film, const testsupport::FilmFrame& frame, int top,
             int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < film.width; ++x) {
            if (frame.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(film.width)) +
                             static_cast<std::size_t>(x)] != Black) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// RASTERLAB_RECORD_OVERLAYS=subtitles: the film has a band of two lines
// under the picture, blank until a caption is written and through the
// drawing after a wait; the picture above it is the picture.
TEST_F(RecordingRunTest, SubtitlesAreShownUnderThePictureWhenAskedFor) {
    const auto result = run("circles", "\n\n", {{"RASTERLAB_RECORD_OVERLAYS", "subtitles"}});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto film = testsupport::ReadGifFilm(dir + "/circles.gif");
    ASSERT_TRUE(film.has_value());
    EXPECT_EQ(film->width, 640);
    EXPECT_EQ(film->height, 350 + 20);
    EXPECT_FALSE(BandLit(*film, film->frames.front(), 350, 370)) << "no caption yet";
    EXPECT_TRUE(BandLit(*film, film->frames.back(), 350, 360)) << "Method 2";
    EXPECT_TRUE(BandLit(*film, film->frames.back(), 360, 370)) << "Press Enter...";
    const auto final_picture = snapshot("circles", 3);
    ASSERT_TRUE(final_picture.has_value());
    const auto shown = AsShown(*final_picture);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), film->frames.back().pixels.begin()));
    // Some frame between the two waits, while the Bresenham circle is
    // drawn, has no subtitle.
    EXPECT_TRUE(
        std::any_of(film->frames.begin() + 1, film->frames.end() - 1, [&](const auto& frame) {
            return !BandLit(*film, frame, 350, 370) && BandLit(*film, frame, 0, 350);
        }));
}
