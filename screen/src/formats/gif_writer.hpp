#pragma once

// An animated GIF of the 16-colour screen, written with giflib: each frame
// is the part of the picture that changed since the frame before, with its
// own colour table only when the palette changed, shown for its delay.

#include <filesystem>
#include <memory>
#include <string>

#include "framebuffer.hpp"
#include "output_file.hpp"
#include "palette.hpp"

namespace screen::detail {

class GifWriter {
  public:
    // Starts a film of width x height that becomes path when it is closed
    // whole (output_file.hpp); nullptr, with error set, if it cannot be
    // started.
    static std::unique_ptr<GifWriter> create(
        const std::filesystem::path& path, int width, int height, const Palette& palette,
        std::string& error, OutputFile::Target target = OutputFile::Target::FileOnly);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;
    GifWriter(GifWriter&&) = delete;
    GifWriter& operator=(GifWriter&&) = delete;

    // One frame, shown for delay_cs hundredths of a second (at least 2, as
    // browsers show shorter ones slowly). False, with error set, when the
    // file cannot be written; the writer is then closed.
    bool add_frame(const Framebuffer& fb, const Palette& palette, int delay_cs, std::string& error);
    // Writes the end of the file and gives it its name. False if that, or an
    // earlier write, failed: the file is then not there.
    bool close(std::string& error);
    // Ends the film without giving it a name.
    void abandon();

    [[nodiscard]] int frames() const { return frames_; }

  private:
    struct State;
    explicit GifWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
    int frames_ = 0;
};

}  // namespace screen::detail
