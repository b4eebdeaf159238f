#include "png_writer.hpp"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace screen::detail {
namespace {

struct EncodeFailure {
    std::array<char, 256> message{};
};

// libpng reports a failure by calling this and never returning: it keeps
// the message and jumps back to the setjmp in EncodePng.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<EncodeFailure*>(png_get_error_ptr(png));
    static_cast<void>(
        std::snprintf(failure->message.data(), failure->message.size(), "%s", message));
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Nothing with a destructor lives in this frame: libpng leaves it by longjmp.
bool EncodePng(std::FILE* file, png_bytepp rows, int width, int height, const png_color* colours,
               EncodeFailure& failure) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    if (png == nullptr) {
        static_cast<void>(
            std::snprintf(failure.message.data(), failure.message.size(), "out of memory"));
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        static_cast<void>(
            std::snprintf(failure.message.data(), failure.message.size(), "out of memory"));
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {  // NOLINT(cert-err52-cpp): libpng's error path
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Flat 16-colour pictures: run-length deflate without row filters is
    // both the fastest and nearly the smallest choice.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_set_PLTE(png, info, colours, ColourCount);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

}  // namespace

bool WriteIndexedPng(const std::filesystem::path& path, const Framebuffer& fb,
                     const Palette& palette, std::string& error) {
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

    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = ErrnoText(errno);
        return false;
    }
    EncodeFailure failure;
    errno = 0;
    bool ok = EncodePng(file, rows.data(), fb.width(), fb.height(), colours.data(), failure);
    if (!ok) {
        // libpng's own message ("Write Error") says less than errno does.
        error = errno != 0 ? ErrnoText(errno) : std::string(failure.message.data());
    } else if (std::fflush(file) != 0 || std::ferror(file) != 0) {
        ok = false;
        error = ErrnoText(errno);
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = ErrnoText(errno);
    }
    if (!ok) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        error = renamed.message();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace screen::detail
