/*
 * Holds the directory read from the environment and writes each requested screen there as a
 * numbered PNG, doing nothing while no directory is set.
 */
#include "snapshots.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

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

void Snapshots::take(const Framebuffer& fb, const Palette& palette, std::string_view program) {
    if (!directory_) {
        return;
    }
    // Counted before the write, so a failed snapshot still uses up its number.
    ++taken_;
    const auto path = *directory_ / (std::string(program) + "-" + std::to_string(taken_) + ".png");
    std::string error;
    // The write stands first in the condition, so it is tried again even after a failure was
    // reported.
    if (!WriteIndexedPng(path, fb, palette, error) && !failure_reported_) {
        failure_reported_ = true;
        static_cast<void>(std::fprintf(stderr, "rasterlab: cannot write snapshot %s: %s\n",
                                       path.c_str(), error.c_str()));
    }
}

}  // namespace screen::detail
