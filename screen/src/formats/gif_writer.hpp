#pragma once

// An animated GIF of the 16-colour screen: each frame is the part of the
// picture that changed since the frame before, with its own colour table
// only when the palette changed, shown for its delay. giflib writes the
// file's header, its extensions and its end; the frames' data comes from
// GifLzwEncoder, the same bytes giflib's encoder would write.

#include <filesystem>
#include <memory>
#include <string>

#include "framebuffer.hpp"
#include "output_file.hpp"
#include "palette.hpp"

namespace screen::detail {

// A rectangle of the screen; empty when it has no width or no height.
struct FrameBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const FrameBox&, const FrameBox&) = default;
};

// The smallest box within area (of two pictures of the same size) holding
// every pixel where now and before differ; empty when none does.
FrameBox ChangedBox(const Framebuffer& now, const Framebuffer& before, const FrameBox& area);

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
    // browsers show shorter ones slowly), of which the caller knows where it
    // differs from the one before: changed is the smallest box holding every
    // pixel that does (empty when none does), and the screen outside it is
    // not looked at. Every pixel must be a colour number 0..15, as the
    // screen's are. False, with error set, when the file cannot be written;
    // the writer is then closed.
    bool add_frame(const Framebuffer& fb, const Palette& palette, int delay_cs,
                   const FrameBox& changed, std::string& error);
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
