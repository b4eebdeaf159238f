/*
 * Reads PNG files into memory for comparison through two separate libpng interfaces. The indexed
 * reader uses the low-level calls, since it needs the palette and the raw indices as stored; the
 * RGB reader uses the simplified png_image calls. Both refuse a file of another colour format
 * instead of converting it, so a test sees what was really written.
 */
#include "support/png_file.hpp"

#include <png.h>

#include <cstdio>
#include <memory>

namespace testsupport {

std::optional<IndexedImage> ReadIndexedPng(const std::string& path) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    IndexedImage image;
    // libpng reports errors by longjmp; nothing here needs unwinding.
    if (setjmp(png_jmpbuf(png)) != 0) {  // NOLINT(cert-err52-cpp)
        // Control comes back here when a libpng call below fails, so this one exit frees the read
        // structures for all of them.
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.bit_depth = png_get_bit_depth(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count; ++i) {
        image.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    }
    // Packing gives each index a byte of its own. Without it a 4-bit row of 640 pixels would fill
    // 320 bytes and at() would read the wrong places. bit_depth was taken before this and still
    // tells the depth in the file.
    if (image.bit_depth < 8) {
        png_set_packing(png);
    }
    png_read_update_info(png, info);
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height));
    // The row pointers lead into image.pixels, so libpng decodes straight into the result; pixels
    // must not be resized after this.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            image.pixels.data() +
            static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

std::optional<RgbImage> ReadRgbPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return std::nullopt;
    }
    // An exact match, so grey, palette, alpha and 16-bit files are all turned away.
    if (png.format != PNG_FORMAT_RGB) {
        png_image_free(&png);
        return std::nullopt;
    }
    RgbImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
    // A row stride of 0 means rows packed without padding, which needs each element of pixels to
    // be three bytes.
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace testsupport
