// The frames' image data against giflib's own encoder, byte for byte: a
// film written with either must be the same file.

#include "gif_lzw.hpp"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using screen::detail::GifLzwEncoder;
using Bytes = std::vector<std::uint8_t>;

struct Picture {
    int width = 0;
    int height = 0;
    Bytes pixels;  // row by row

    [[nodiscard]] std::span<const std::uint8_t> row(int y) const {
        return std::span(pixels).subspan(
            static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
            static_cast<std::size_t>(width));
    }
};

int AppendToBytes(GifFileType* file, const GifByteType* bytes, int length) {
    auto* out = static_cast<Bytes*>(file->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// The image data giflib writes for the picture under a colour table of
// 2^bits colours: the sub-blocks and the empty block that ends them.
Bytes GiflibData(const Picture& picture, int bits) {
    Bytes out;
    int code = 0;
    GifFileType* file = EGifOpen(&out, AppendToBytes, &code);
    EXPECT_NE(file, nullptr);
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    EXPECT_EQ(EGifPutScreenDesc(file, picture.width, picture.height, 8, 0, map), GIF_OK);
    GifFreeMapObject(map);
    EXPECT_EQ(EGifPutImageDesc(file, 0, 0, picture.width, picture.height, false, nullptr), GIF_OK);
    const std::size_t start = out.size();  // after the code size
    Bytes line;
    for (int y = 0; y < picture.height; ++y) {
        const auto row = picture.row(y);
        line.assign(row.begin(), row.end());  // giflib masks the line in place
        EXPECT_EQ(EGifPutLine(file, line.data(), picture.width), GIF_OK);
    }
    Bytes data(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    EXPECT_EQ(EGifCloseFile(file, &code), GIF_OK);
    return data;
}

Bytes OurData(GifLzwEncoder& encoder, const Picture& picture, int bits) {
    encoder.begin(bits);
    for (int y = 0; y < picture.height; ++y) {
        encoder.add(picture.row(y));
    }
    const auto blocks = encoder.finish();
    Bytes data(blocks.begin(), blocks.end());
    data.push_back(0);
    return data;
}

// Pictures as drawings have them: runs of one colour, of any length, among
// stretches of noise; values is how many different bytes appear.
Picture Drawing(int width, int height, unsigned values, unsigned longest_run,
                std::mt19937& random) {
    Picture picture{width, height, {}};
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    while (picture.pixels.size() < size) {
        const auto value = static_cast<std::uint8_t>(random() % values);
        const std::size_t length = random() % 3 == 0 ? 1 : 1 + random() % longest_run;
        picture.pixels.insert(picture.pixels.end(), std::min(length, size - picture.pixels.size()),
                              value);
    }
    return picture;
}

Picture Uniform(int width, int height, std::uint8_t value) {
    return {width, height,
            Bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), value)};
}

TEST(GifLzw, MatchesGiflibOnTheShapesOfPicture) {
    std::mt19937 random(27);
    struct Case {
        std::string name;
        Picture picture;
        int bits;
    };
    const std::vector<Case> cases = {
        {"one pixel", Uniform(1, 1, 7), 4},
        {"a blank screen, as a film starts", Uniform(640, 350, 0), 4},
        {"a screen of another colour", Uniform(640, 480, 9), 4},
        {"one column", Drawing(1, 300, 16, 40, random), 4},
        {"noise that fills the table again and again", Drawing(200, 200, 16, 1, random), 4},
        {"runs and noise", Drawing(320, 200, 16, 500, random), 4},
        {"long runs that cross rows", Drawing(37, 900, 3, 5000, random), 4},
        {"bits above the colour table ignored", Drawing(64, 64, 256, 30, random), 4},
        {"two colours", Drawing(100, 100, 2, 60, random), 1},
        {"four colours", Drawing(100, 100, 4, 60, random), 2},
        {"eight colours", Drawing(100, 100, 8, 60, random), 3},
        {"bytes", Drawing(300, 300, 256, 20, random), 8},
        // One colour so long that the table fills within the run.
        {"a run longer than the table holds", Uniform(2800, 2800, 200), 8},
    };
    GifLzwEncoder encoder;  // reused, as a film's frames reuse it
    for (const auto& c : cases) {
        EXPECT_EQ(OurData(encoder, c.picture, c.bits), GiflibData(c.picture, c.bits)) << c.name;
    }
}

// A film's frames one after another through one encoder: boxes of every
// size over a drawing that grows, as the recording writes them.
TEST(GifLzw, MatchesGiflibFrameAfterFrame) {
    std::mt19937 random(2026);
    Picture screen = Uniform(640, 350, 0);
    GifLzwEncoder encoder;
    for (int frame = 0; frame < 300; ++frame) {
        const int width = 1 + static_cast<int>(random() % 640);
        const int height = 1 + static_cast<int>(random() % 350);
        const int left = static_cast<int>(random() % static_cast<unsigned>(641 - width));
        const int top = static_cast<int>(random() % static_cast<unsigned>(351 - height));
        // Something drawn in the box: a run of pixels of one colour.
        const auto colour = static_cast<std::uint8_t>(random() % 16);
        const auto start = static_cast<std::size_t>(random() % screen.pixels.size());
        const std::size_t length =
            std::min<std::size_t>(1 + random() % 2000, screen.pixels.size() - start);
        std::fill_n(screen.pixels.begin() + static_cast<std::ptrdiff_t>(start), length, colour);
        Picture box{width, height, {}};
        for (int y = top; y < top + height; ++y) {
            const auto row = screen.row(y).subspan(static_cast<std::size_t>(left),
                                                   static_cast<std::size_t>(width));
            box.pixels.insert(box.pixels.end(), row.begin(), row.end());
        }
        ASSERT_EQ(OurData(encoder, box, 4), GiflibData(box, 4)) << "frame " << frame;
    }
}

}  // namespace
