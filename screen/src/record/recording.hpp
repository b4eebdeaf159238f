#pragma once

// RASTERLAB_RECORD=FILE.gif (or F8 in a window): an animated GIF of the run
// as it is watched at its pace. Time is counted in steps, not on the clock,
// so a headless run records the same film in no time: each step lasts
// 1/speed seconds, a wait for Enter is a short pause, a frame is written
// only when the picture changed (at most 25 a second), each frame lasts
// until the next, and the last frame is the final picture, held a little
// longer. The file takes its name only once the film is whole.

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver_file.hpp"
#include "framebuffer.hpp"
#include "gif_writer.hpp"
#include "palette.hpp"

namespace screen::detail {

// A recording with no RASTERLAB_SPEED plays at this pace: circles'
// parametric circle, 25,121 calls, then takes about ten seconds.
inline constexpr double DefaultRecordingSpeed = 2500;

class Recording {
  public:
    static constexpr double FrameSeconds = 0.04;
    static constexpr double WaitSeconds = 1.0;
    static constexpr double FinalHoldSeconds = 3.0;

    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    Recording(Recording&&) = delete;
    Recording& operator=(Recording&&) = delete;

    // Starts recording into path with this picture as the first frame;
    // variable names the setting that asked for it (RASTERLAB_RECORD), empty
    // for a key. A file that cannot be written is said on standard error,
    // and the program runs on without a recording.
    bool start(const std::filesystem::path& path, const Framebuffer& fb, const Palette& palette,
               std::string_view variable = {});
    // Ends the recording: the last frame is this picture. False when the
    // film could not be written whole (there is then no file).
    bool finish(const Framebuffer& fb, const Palette& palette);
    // Whether a recording a setting asked for was lost (the run then ends
    // with exit status 3).
    [[nodiscard]] bool lost() const { return lost_; }
    [[nodiscard]] bool active() const { return writer_ != nullptr; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Why the last recording could not start or was lost; empty when
    // nothing went wrong.
    [[nodiscard]] const std::string& error() const { return error_; }

    void set_speed(double calls_per_second);
    [[nodiscard]] double speed() const { return speed_; }

    // RASTERLAB_RECORD_OVERLAYS=subtitles: the films started from now on
    // have a band under the picture, two lines of these glyphs (which must
    // outlive the recording), in colour 15 on colour 0, for the subtitles.
    void show_subtitles(const BitmapFont& font);
    // The subtitles now (UTF-8; the band's first lines of them).
    void set_subtitles(const std::vector<std::string>& lines);

    // A drawing call made this picture.
    void step(const Framebuffer& fb, const Palette& palette);
    // PutPixel's step, which can have changed the pixel (x, y) alone. The
    // step of most drawings by far, so it costs a few compares: a pixel the
    // same as in the held frame cannot make the next frame differ.
    void pixel_step(const Framebuffer& fb, const Palette& palette, int x, int y) {
        if (writer_ == nullptr) {
            return;
        }
        // Outside the screen both read 0 (a held frame of another size is
        // looked at whole by the next frame).
        if (fb.at(x, y) != held_.at(x, y)) {
            touched_.add(x, y);
        }
        advance_a_step(fb, palette);
    }
    // The picture changed other than by a step (the echo of what is typed):
    // the next frame looks at all of it. Every change of the picture is
    // one of these three, so that a frame compares and copies only where
    // the picture can have changed.
    void picture_changed();
    // The program waits for input with this picture.
    void wait(const Framebuffer& fb, const Palette& palette);

    // Frames written so far (the one still held back not counted).
    [[nodiscard]] int frames_written() const { return frames_written_; }

  private:
    // Where the picture can differ from the held frame, grown by min and
    // max alone; right and bottom are past the edge.
    struct TouchedArea {
        int left = std::numeric_limits<int>::max();
        int top = std::numeric_limits<int>::max();
        int right = std::numeric_limits<int>::min();
        int bottom = std::numeric_limits<int>::min();

        void add(int x, int y) {
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
        void add(const FrameBox& box);
        [[nodiscard]] FrameBox box() const;
    };

    // A step's time passes; a frame is taken when it is due.
    void advance_a_step(const Framebuffer& fb, const Palette& palette) {
        now_ += step_seconds_;
        if (now_ >= next_frame_) {
            take(fb, palette);
        }
    }
    void take(const Framebuffer& fb, const Palette& palette);
    bool write_held(double until);
    void report(const std::string& error);
    [[nodiscard]] int band_rows() const;
    // The held picture with the band under it, as the film's frame.
    const Framebuffer& film_frame();

    std::unique_ptr<GifWriter> writer_;
    std::filesystem::path path_;
    std::string variable_;  // the setting that asked for the recording, if any
    bool lost_ = false;
    std::string error_;
    double speed_ = 0;
    double step_seconds_ = 0;  // 1 / speed_
    double now_ = 0;           // seconds of the film so far
    double held_since_ = 0;    // when the held frame appeared
    double next_frame_ = 0;    // no new frame before this
    Framebuffer held_;         // the picture of the frame not yet written
    Palette held_palette_{};
    FrameBox held_changed_;  // where it differs from the frame before it
    TouchedArea touched_;    // where the picture can differ from it
    bool holding_ = false;
    int frames_written_ = 0;
    const BitmapFont* band_font_ = nullptr;
    std::vector<std::string> subtitles_;       // as they are now
    std::vector<std::string> held_subtitles_;  // under the held picture
    bool band_changed_ = false;
    bool film_has_band_ = false;  // of the film being written
    Framebuffer film_;
};

}  // namespace screen::detail
