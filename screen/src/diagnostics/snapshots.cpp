#include "snapshots.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "png_writer.hpp"

namespace screen::detail {

Snapshots& ProgramSnapshots() {
    static Snapshots snapshots;
    return snapshots;
}

void Snapshots::configure_from_environment() {
    const char* directory = std::getenv("RASTERLAB_SNAPSHOTS");
    if (directory == nullptr || *directory == '\0') {
        directory_.reset();
    } else {
        directory_ = std::filesystem::path(directory);
    }
}

bool Snapshots::take(const Framebuffer& fb, const Palette& palette, std::string_view program) {
    if (!directory_) {
        return true;
    }
    ++taken_;
    const auto path = *directory_ / (std::string(program) + "-" + std::to_string(taken_) + ".png");
    std::string error;
    std::error_code made;
    std::filesystem::create_directories(*directory_, made);
    if (made) {
        error = made.message();
    } else if (WriteIndexedPng(path, fb, palette, error)) {
        return true;
    }
    static_cast<void>(std::fprintf(stderr, "rasterlab: cannot write snapshot %s: %s\n",
                                   path.c_str(), error.c_str()));
    directory_.reset();
    return false;
}

}  // namespace screen::detail
