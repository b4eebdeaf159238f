/*
 * Writes the screen to numbered PNG files while a directory is set. take asks encode for the file
 * bytes, and encode keeps the last picture, so that an unchanged screen is not encoded again. One
 * failure, in encoding or in writing, switches snapshots off until configure names a directory
 * again.
 */
#include "snapshots.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

#include "output_report.hpp"
#include "png_writer.hpp"

namespace screen::detail {

Snapshots& ProgramSnapshots() {
    static Snapshots snapshots;
    return snapshots;
}

void Snapshots::configure(const std::string& directory) {
    if (directory.empty()) {
        directory_.reset();
    } else {
        directory_ = std::filesystem::path(directory);
    }
}

bool EncodedPicture::shows(const Framebuffer& fb, const Palette& other) const {
    // As bytes, which the C library compares a block at a time.
    const auto now = fb.pixels();
    return width == fb.width() && height == fb.height() && palette == other &&
           pixels.size() == now.size() &&
           std::equal(pixels.data(), pixels.data() + pixels.size(), now.data());
}

const std::vector<std::uint8_t>* Snapshots::encode(const Framebuffer& fb, const Palette& palette,
                                                   std::string& error) {
    if (last_ && last_->shows(fb, palette)) {
        return &last_->png;
    }
    if (!last_) {
        last_.emplace();
    }
    // The bytes of the picture before may be overwritten here, so after a failure last_ has to go:
    // its pixels might no longer match its png.
    if (!EncodeIndexedPng(fb, palette, last_->png, error)) {
        last_.reset();
        return nullptr;
    }
    last_->width = fb.width();
    last_->height = fb.height();
    last_->pixels.assign(fb.pixels().begin(), fb.pixels().end());
    last_->palette = palette;
    return &last_->png;
}

bool Snapshots::take(const Framebuffer& fb, const Palette& palette, std::string_view program) {
    if (!directory_) {
        return true;
    }
    // Counted before the write, and not at all while snapshots are off.
    ++taken_;
    const auto path = *directory_ / (std::string(program) + "-" + std::to_string(taken_) + ".png");
    std::string error;
    if (const auto* png = encode(fb, palette, error);
        png != nullptr && WriteWholeFile(path, *png, error)) {
        return true;
    }
    SayOutputLost("RASTERLAB_SNAPSHOTS", path, error);
    directory_.reset();
    lost_ = true;
    return false;
}

}  // namespace screen::detail
