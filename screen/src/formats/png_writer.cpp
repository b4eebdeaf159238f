#include "png_writer.hpp"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <new>

namespace screen::detail {
namespace {

struct Encoding {
    std::vector<std::uint8_t>* png = nullptr;
    std::array<char, 256> message{};
};

// libpng reports a failure by calling this and never returning: it keeps
// the message and jumps back to the setjmp in Encode.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
    static_cast<void>(
        std::snprintf(encoding->message.data(), encoding->message.size(), "%s", message));
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Called from inside libpng, which is C: nothing may be thrown through it,
// and its error jump must not leave a catch block.
void OnPngData(png_structp png, png_bytep data, png_size_t length) {
    auto* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        encoding->png->insert(encoding->png->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    if (!appended) {
        png_error(png, "out of memory");
    }
}

void OnPngFlush(png_structp /*png*/) {}

// Nothing with a destructor lives in this frame: libpng leaves it by longjmp.
// colours is the palette of an indexed image, nullptr for an RGB one.
bool Encode(png_bytepp rows, int width, int height, const png_color* colours, Encoding& encoding) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, OnPngError, OnPngWarning);
    if (png == nullptr) {
        static_cast<void>(
            std::snprintf(encoding.message.data(), encoding.message.size(), "out of memory"));
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        static_cast<void>(
            std::snprintf(encoding.message.data(), encoding.message.size(), "out of memory"));
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {  // NOLINT(cert-err52-cpp): libpng's error path
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &encoding, OnPngData, OnPngFlush);
    // Flat 16-colour pictures: run-length deflate without row filters is
    // both the fastest and nearly the smallest choice.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    // The screen holds colour numbers 0..15 only (the graphics calls mask or
    // refuse any other): checking each pixel against the palette is waste.
    png_set_check_for_invalid_index(png, 0);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colours != nullptr ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (colours != nullptr) {
        png_set_PLTE(png, info, colours, ColourCount);
    }
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool EncodeIndexedPng(const Framebuffer& fb, const Palette& palette, std::vector<std::uint8_t>& png,
                      std::string& error) {
    if (fb.width() <= 0 || fb.height() <= 0) {
        error = "empty screen";
        return false;
    }
    std::array<png_color, ColourCount> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = png_color{palette[i].r, palette[i].g, palette[i].b};
    }
    // libpng wants writable row pointers but only reads through them.
    std::vector<png_bytep> rows(static_cast<std::size_t>(fb.height()));
    for (int y = 0; y < fb.height(); ++y) {
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(fb.row(y).data());  // NOLINT
    }
    png.clear();
    Encoding encoding;
    encoding.png = &png;
    if (!Encode(rows.data(), fb.width(), fb.height(), colours.data(), encoding)) {
        error = encoding.message.data();
        return false;
    }
    return true;
}

bool WriteIndexedPng(const std::filesystem::path& path, const Framebuffer& fb,
                     const Palette& palette, std::string& error, OutputFile::Existing existing) {
    std::vector<std::uint8_t> png;
    return EncodeIndexedPng(fb, palette, png, error) &&
           WriteWholeFile(path, png, error, OutputFile::Target::FileOnly, existing);
}

bool WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint8_t> rgb, std::string& error,
                 OutputFile::Existing existing) {
    const auto row_bytes = static_cast<std::size_t>(width) * 3;
    if (width <= 0 || height <= 0 || rgb.size() != row_bytes * static_cast<std::size_t>(height)) {
        error = "empty or mis-sized picture";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = const_cast<png_bytep>(rgb.data() + y * row_bytes);  // NOLINT: read only
    }
    std::vector<std::uint8_t> png;
    Encoding encoding;
    encoding.png = &png;
    if (!Encode(rows.data(), width, height, nullptr, encoding)) {
        error = encoding.message.data();
        return false;
    }
    return WriteWholeFile(path, png, error, OutputFile::Target::FileOnly, existing);
}

}  // namespace screen::detail
