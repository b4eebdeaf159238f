#pragma once

// RASTERLAB_SNAPSHOTS=DIR: the screen as DIR/<program>-<k>.png, k = 1, 2, 3 …,
// each time the program waits in graphics mode and when graphics mode ends.

#include <filesystem>
#include <optional>
#include <string_view>

#include "framebuffer.hpp"
#include "palette.hpp"

namespace screen::detail {

class Snapshots {
  public:
    // Follows RASTERLAB_SNAPSHOTS as it is now; the numbering goes on.
    void configure_from_environment();

    // Writes the next snapshot, if snapshots are on. A snapshot that cannot
    // be written is reported on standard error (the first time only) and
    // the program runs on.
    void take(const Framebuffer& fb, const Palette& palette, std::string_view program);

  private:
    std::optional<std::filesystem::path> directory_;
    int taken_ = 0;
    bool failure_reported_ = false;
};

// The program's snapshots, numbered across every graphics mode it enters.
Snapshots& ProgramSnapshots();

}  // namespace screen::detail
