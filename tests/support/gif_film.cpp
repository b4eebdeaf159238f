/*
 * Decodes a whole GIF with giflib and replays its images onto one canvas, keeping a copy of the
 * canvas after each image as a frame. The canvas carries over from image to image, so one that
 * covers part of the screen leaves the earlier pixels around it. A failure at any point gives
 * nullopt, not the frames read so far.
 */
#include "support/gif_film.hpp"

#include <gif_lib.h>

#include <cstring>
#include <memory>

namespace testsupport {
namespace {

struct Closer {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

bool IsLoopExtension(const SavedImage& image) {
    // Stops one short of the end because the application block has to be followed by another
    // block, the one that carries the loop data.
    for (int k = 0; k + 1 < image.ExtensionBlockCount; ++k) {
        const auto& block = image.ExtensionBlocks[k];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<GifFilm> ReadGifFilm(const std::string& path) {
    int error = 0;
    std::unique_ptr<GifFileType, Closer> gif(DGifOpenFileName(path.c_str(), &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK) {
        return std::nullopt;
    }
    GifFilm film;
    film.width = gif->SWidth;
    film.height = gif->SHeight;
    // Starts black, so what no image has covered yet reads as 0, 0, 0.
    std::vector<Rgb> canvas(static_cast<std::size_t>(film.width) *
                            static_cast<std::size_t>(film.height));
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        film.loops = film.loops || IsLoopExtension(image);
        // An image's own colour map takes precedence over the screen's.
        const ColorMapObject* map =
            image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
        if (map == nullptr) {
            return std::nullopt;
        }
        const auto& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int cx = d.Left + x;
                const int cy = d.Top + y;
                const int index = image.RasterBits[y * d.Width + x];
                // Checked before the canvas or the map is indexed. On a screen 640 wide, an image
                // at Left 600 and 50 wide fails at x = 40.
                if (cx >= film.width || cy >= film.height || index >= map->ColorCount) {
                    return std::nullopt;
                }
                const auto& c = map->Colors[index];
                canvas[static_cast<std::size_t>(cy) * static_cast<std::size_t>(film.width) +
                       static_cast<std::size_t>(cx)] = Rgb{c.Red, c.Green, c.Blue};
            }
        }
        // An image without a control block keeps a delay of 0.
        GraphicsControlBlock control{};
        int delay = 0;
        if (DGifSavedExtensionToGCB(gif.get(), i, &control) == GIF_OK) {
            delay = control.DelayTime;
        }
        film.frames.push_back(FilmFrame{canvas, delay});
    }
    return film;
}

}  // namespace testsupport
