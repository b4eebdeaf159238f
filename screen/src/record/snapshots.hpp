#pragma once

// RASTERLAB_SNAPSHOTS=DIR: the screen as DIR/<program>-<k>.png, k = 1, 2, 3 …,
// each time the program waits in graphics mode and when graphics mode ends.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framebuffer.hpp"
#include "palette.hpp"

namespace screen::detail {

// A picture encoded and its file bytes: a program's last waits and the end
// of graphics mode often show the same screen, whose file is then written
// again without encoding it again.
struct EncodedPicture {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
    Palette palette{};
    std::vector<std::uint8_t> png;

    [[nodiscard]] bool shows(const Framebuffer& fb, const Palette& other) const;
};

class Snapshots {
  public:
    // The directory RASTERLAB_SNAPSHOTS names, empty for none; the
    // numbering goes on.
    void configure(const std::string& directory);

    // Writes the next snapshot whole (output_file.hpp), if snapshots are on,
    // creating the directory and its parents as needed. A snapshot that
    // cannot be written is said on standard error, snapshots are then off,
    // and the result is false.
    bool take(const Framebuffer& fb, const Palette& palette, std::string_view program);
    // Whether a snapshot was lost: the run then ends with exit status 3.
    [[nodiscard]] bool lost() const { return lost_; }

  private:
    // The file bytes of this picture, encoded now unless it is the last one.
    const std::vector<std::uint8_t>* encode(const Framebuffer& fb, const Palette& palette,
                                            std::string& error);

    std::optional<std::filesystem::path> directory_;
    int taken_ = 0;
    bool lost_ = false;
    std::optional<EncodedPicture> last_;  // the last one encoded
};

// The program's snapshots, numbered across every graphics mode it enters.
Snapshots& ProgramSnapshots();

}  // namespace screen::detail
