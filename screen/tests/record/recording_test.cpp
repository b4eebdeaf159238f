// The GIF film of a run, decoded again: frames only where the picture
// changed, delays that follow the pace, the last frame the final picture.

#include "recording.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "support/gif_film.hpp"
#include "support/process.hpp"

namespace {

using screen::detail::BitmapFont;
using screen::detail::Framebuffer;
using screen::detail::Palette;
using screen::detail::Recording;
using screen::detail::Rgb;

Palette Greys() {
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i * 17);
        palette[i] = Rgb{level, level, level};
    }
    return palette;
}

testsupport::Rgb Shown(const Palette& palette, int colour) {
    const Rgb c = palette.at(static_cast<std::size_t>(colour));
    return {c.r, c.g, c.b};
}

std::vector<testsupport::Rgb> AsShown(const Framebuffer& fb, const Palette& palette) {
    std::vector<testsupport::Rgb> pixels;
    for (const auto colour : fb.pixels()) {
        pixels.push_back(Shown(palette, colour));
    }
    return pixels;
}

class RecordingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testsupport::MakeTempDir("recording");
        path = dir + "/film.gif";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir;
    std::string path;
};

TEST_F(RecordingTest, FramesFollowThePaceAndEndWithTheFinalPicture) {
    const Palette palette = Greys();
    Framebuffer fb(64, 40);
    Recording recording;
    recording.set_speed(100);  // 10 ms a call: four calls a frame
    ASSERT_TRUE(recording.start(path, fb, palette));
    std::vector<std::vector<testsupport::Rgb>> drawn;
    for (int x = 0; x < 60; ++x) {  // 0.6 s of a line drawn pixel by pixel
        fb.set(x, 10, 15);
        recording.step(fb, palette);
    }
    recording.wait(fb, palette);    // a wait for Enter: a second more
    for (int k = 0; k < 50; ++k) {  // calls that change nothing
        recording.step(fb, palette);
    }
    fb.set(0, 0, 7);
    recording.step(fb, palette);
    recording.finish(fb, palette);

    const auto film = testsupport::ReadGifFilm(path);
    ASSERT_TRUE(film.has_value());
    EXPECT_EQ(film->width, 64);
    EXPECT_EQ(film->height, 40);
    EXPECT_TRUE(film->loops);
    ASSERT_GE(film->frames.size(), 10U);
    // About one frame each 40 ms of drawing, none for the calls that drew nothing.
    EXPECT_LE(film->frames.size(), 0.6 / Recording::FrameSeconds + 4);
    EXPECT_EQ(film->frames.back().pixels, AsShown(fb, palette));
    EXPECT_EQ(film->frames.front().pixels, AsShown(Framebuffer(64, 40), palette));
    for (std::size_t k = 1; k < film->frames.size(); ++k) {
        EXPECT_NE(film->frames[k].pixels, film->frames[k - 1].pixels) << "frame " << k;
        EXPECT_GE(film->frames[k].delay_cs, 2);
    }
    // The film lasts as the run was paced: 1.11 s of calls, the wait, the final hold.
    const int total = std::accumulate(film->frames.begin(), film->frames.end(), 0,
                                      [](int sum, const auto& f) { return sum + f.delay_cs; });
    const double expected = 111 + 100 * (Recording::WaitSeconds + Recording::FinalHoldSeconds);
    EXPECT_NEAR(total, expected, 2);
    EXPECT_GE(film->frames.back().delay_cs, 100 * Recording::FinalHoldSeconds);
}

// A subtitle written while the picture changes in one corner only: the
// frame takes in the whole band, not just the corner's columns, and the
// frame before it, written only then, keeps the band it was held with.
TEST_F(RecordingTest, ASubtitleShowsAcrossTheBandWhateverThePictureChanged) {
    BitmapFont font;  // every glyph but the blank a solid block
    font.height = 8;
    font.rows.assign(std::size_t{256} * 8, 0xFF);
    std::fill_n(font.rows.begin() + std::ptrdiff_t{32} * 8, 8, std::uint8_t{0});
    const Palette palette = Greys();
    Framebuffer fb(64, 40);
    Recording recording;
    recording.set_speed(100);
    recording.show_subtitles(font);
    ASSERT_TRUE(recording.start(path, fb, palette));
    for (int k = 0; k < 8; ++k) {
        recording.step(fb, palette);
    }
    recording.set_subtitles({"XXXXXXX"});  // seven blocks: the band's columns 4 to 59
    fb.set(0, 0, 15);
    for (int k = 0; k < 8; ++k) {
        recording.step(fb, palette);
    }
    fb.set(1, 0, 15);  // the frame after the subtitle's, before the end
    for (int k = 0; k < 8; ++k) {
        recording.step(fb, palette);
    }
    recording.finish(fb, palette);

    const auto film = testsupport::ReadGifFilm(path);
    ASSERT_TRUE(film.has_value());
    ASSERT_GE(film->frames.size(), 3U);
    ASSERT_GT(film->height, 40);
    const auto lit = [&](const testsupport::FilmFrame& frame, int x) {
        for (int y = 40; y < film->height; ++y) {
            if (frame.pixels[(static_cast<std::size_t>(y) * 64) + static_cast<std::size_t>(x)] !=
                Shown(palette, 0)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(lit(film->frames.front(), 59));
    // The frame that shows the picture's first change shows the subtitle
    // out to its last block.
    const auto first_change =
        std::find_if(film->frames.begin(), film->frames.end(),
                     [&](const auto& frame) { return frame.pixels[0] != Shown(palette, 0); });
    ASSERT_NE(first_change, film->frames.end());
    EXPECT_TRUE(lit(*first_change, 4));
    EXPECT_TRUE(lit(*first_change, 59));
    // Not before: the picture held until then had no subtitle.
    for (auto frame = film->frames.begin(); frame != first_change; ++frame) {
        EXPECT_FALSE(lit(*frame, 4));
    }
}

TEST_F(RecordingTest, APaletteChangeShowsOverTheWholeFrame) {
    Palette palette = Greys();
    Framebuffer fb(16, 8);
    fb.set(3, 3, 5);
    Recording recording;
    ASSERT_TRUE(recording.start(path, fb, palette));
    palette[0] = Rgb{0, 0, 200};  // SetBkColor(Blue)
    for (int k = 0; k < 200; ++k) {
        recording.step(fb, palette);
    }
    const Framebuffer before_drawing = fb;
    // Drawing on under the changed palette: the frame of the two pixels
    // holds a background pixel between them, still blue.
    fb.set(10, 5, 9);
    fb.set(12, 6, 9);
    for (int k = 0; k < 200; ++k) {
        recording.step(fb, palette);
    }
    recording.finish(fb, palette);
    const auto film = testsupport::ReadGifFilm(path);
    ASSERT_TRUE(film.has_value());
    ASSERT_EQ(film->frames.size(), 3U);
    EXPECT_EQ(film->frames[0].pixels, AsShown(before_drawing, Greys()));
    EXPECT_EQ(film->frames[1].pixels, AsShown(before_drawing, palette));
    EXPECT_EQ(film->frames[2].pixels, AsShown(fb, palette));
}

// A recording told which pixel each PutPixel step set writes the film that
// one looking at the whole picture at every frame writes, byte for byte:
// with an echo of typed keys between the steps too, and a call that
// changes the palette alone.
TEST_F(RecordingTest, FramesAreTheSameWhereverTheStepsSayTheyChangedThePicture) {
    const auto film = [&](bool told_where, const std::string& file) {
        Palette palette = Greys();
        Framebuffer fb(48, 32);
        Recording recording;
        recording.set_speed(50);
        EXPECT_TRUE(recording.start(file, fb, palette));
        for (int k = 0; k < 400; ++k) {
            const int x = (k * 7) % 53 - 2;  // some off the screen
            const int y = (k * 5) % 35 - 1;
            const auto colour = static_cast<std::uint8_t>(k % 16);
            if (k % 97 == 50) {
                fb.set(1, 30, colour);  // an echo: no step
                recording.picture_changed();
                continue;
            }
            if (k == 250) {
                palette[0] = Rgb{0, 0, 170};  // a call that changes the palette alone
                recording.step(fb, palette);
                continue;
            }
            fb.set(x, y, colour);
            told_where ? recording.pixel_step(fb, palette, x, y) : recording.step(fb, palette);
            if (k % 120 == 0) {
                recording.wait(fb, palette);
            }
        }
        recording.finish(fb, palette);
        return testsupport::ReadFile(file);
    };
    const std::string precise = film(true, path);
    EXPECT_EQ(precise, film(false, dir + "/whole.gif"));
    EXPECT_GT(testsupport::ReadGifFilm(path)->frames.size(), 20U);
}

TEST_F(RecordingTest, AnUnwritableFileLeavesTheProgramRunningWithoutARecording) {
    const Palette palette = Greys();
    Framebuffer fb(8, 8);
    Recording recording;
    testing::internal::CaptureStderr();
    std::filesystem::create_directory(dir + "/film.gif");
    EXPECT_FALSE(recording.start(dir + "/film.gif", fb, palette));
    const auto err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("film.gif"), std::string::npos) << err;
    EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
    EXPECT_FALSE(recording.active());
    recording.step(fb, palette);
    recording.finish(fb, palette);
}

}  // namespace
