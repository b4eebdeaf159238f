#pragma once

// The drawing timeline. Every drawing call of graphics mode is one step, and
// a step keeps the pixels it changed (each one's colour before and after) and
// any palette entry it changed. From the picture after the latest step any
// earlier picture is rebuilt by undoing steps, without running the program
// again.
//
// Memory is bounded by the history limit, DefaultHistoryLimit (32 MiB)
// unless the owner asks for another, counted as what the history has
// allocated: a PutPixel step takes 32 bytes, so some million of them fit
// (circles draws 25,353 steps, about 0.8 MiB); a changed pixel of a larger
// call takes 4 bytes. The steps are kept in chunks of a thirty-second of the
// limit (at most 1 MiB), and past the limit the oldest chunks are freed
// whole, so that dropping steps never moves the ones kept: dropped_steps()
// says how many are gone, and the program never fails because of it. Only
// the latest step is always kept, however large.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framebuffer.hpp"
#include "palette.hpp"
#include "plotted_pixel.hpp"
#include "trace.hpp"

namespace screen::detail {

// 1 for the first drawing call after graphics mode began; 0 is the picture
// graphics mode began with.
using StepNumber = std::uint64_t;

// One pixel a step changed (or, for PutPixel, set to the colour it had).
struct PixelChange {
    int x = 0;
    int y = 0;
    Colour before = 0;
    Colour after = 0;
    friend bool operator==(const PixelChange&, const PixelChange&) = default;
};

class Timeline {
  public:
    static constexpr std::size_t DefaultHistoryLimit = std::size_t{32} << 20U;
    // Pixel positions are packed into 24 bits: a bigger screen (only a
    // hostile driver file describes one) is not recorded.
    static constexpr std::size_t LargestScreen = std::size_t{1} << 24U;

    explicit Timeline(std::size_t history_limit = DefaultHistoryLimit);
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;
    Timeline(Timeline&& other) noexcept;
    Timeline& operator=(Timeline&& other) noexcept;

    // Graphics mode began with this picture: the history starts empty.
    void reset(const Framebuffer& fb, const Palette& palette);
    // A limit of 0 records nothing; a new limit holds from the next reset.
    void set_history_limit(std::size_t bytes) { limit_ = bytes; }
    // Whether steps are recorded: after reset, with a limit, for a screen
    // that fits.
    [[nodiscard]] bool recording() const { return recording_; }

    // A drawing call: begin_call before it draws, end_call after it. The
    // pixels and palette entries that differ from the picture after the
    // previous step are this step's. The name must outlive the timeline (a
    // literal); text arguments are copied.
    void begin_call(std::string_view name, std::initializer_list<TraceArg> args);
    void begin_call(std::string_view name, std::span<const TraceArg> args);
    void end_call(const Framebuffer& fb, const Palette& palette);
    // PutPixel as one whole step, without comparing screens: the caller has
    // set the pixel to colour & 15 if it is on the screen.
    void put_pixel(std::int16_t x, std::int16_t y, Colour colour);
    // The step begun, or else the next one, starts a new picture (ClearDevice).
    void mark_picture_start();
    // The program waited for input after the latest step.
    void mark_wait();

    // The steps kept are first_step() .. last_step(); the picture after any
    // step from first_step() - 1 on can be rebuilt.
    [[nodiscard]] StepNumber first_step() const { return dropped_ + 1; }
    [[nodiscard]] StepNumber last_step() const { return dropped_ + kept_; }
    [[nodiscard]] StepNumber dropped_steps() const { return dropped_; }
    // The drawing calls made since the reset, whether or not they are
    // recorded: the number the next step would have, less one.
    [[nodiscard]] StepNumber steps_made() const { return made_; }
    [[nodiscard]] bool kept(StepNumber step) const {
        return step >= first_step() && step <= last_step();
    }

    // Of a kept step.
    [[nodiscard]] std::string_view name(StepNumber step) const;
    [[nodiscard]] std::vector<TraceArg> args(StepNumber step) const;
    // The call as the trace writes it: PutPixel(121,49,15).
    [[nodiscard]] std::string call(StepNumber step) const;
    [[nodiscard]] std::optional<PlottedPixel> plotted(StepNumber step) const;
    [[nodiscard]] std::vector<PixelChange> changes(StepNumber step) const;
    [[nodiscard]] std::size_t change_count(StepNumber step) const;
    [[nodiscard]] bool starts_picture(StepNumber step) const;
    [[nodiscard]] bool waited_after(StepNumber step) const;
    // The kept step that began the picture holding step (a ClearDevice, the
    // first step after a wait, or the first step kept).
    [[nodiscard]] StepNumber picture_start(StepNumber step) const;

    // The picture and palette after the latest step.
    [[nodiscard]] const Framebuffer& latest() const { return latest_; }
    [[nodiscard]] const Palette& latest_palette() const { return latest_palette_; }

    // Turns the picture after step into the picture after step - 1, and back.
    void undo(StepNumber step, Framebuffer& fb, Palette& palette) const;
    void redo(StepNumber step, Framebuffer& fb, Palette& palette) const;
    // The picture after step (first_step() - 1 .. last_step()), rebuilt from
    // the latest one.
    void picture_after(StepNumber step, Framebuffer& fb, Palette& palette) const;

    // Bytes the history has allocated now, and its limit.
    [[nodiscard]] std::size_t history_bytes() const;
    [[nodiscard]] std::size_t history_limit() const { return limit_; }

  private:
    struct Header;
    struct Chunk;
    struct Place {
        const Chunk* chunk = nullptr;
        std::uint32_t index = 0;
    };
    static constexpr std::uint8_t StartsPicture = 1U;
    static constexpr std::uint8_t WaitedAfter = 2U;
    static constexpr std::uint8_t IsPutPixel = 4U;
    static constexpr std::uint8_t IsPending = 8U;  // begun, not yet ended

    // The chunk holding a kept step, and where in it.
    [[nodiscard]] Place locate(StepNumber step) const;
    [[nodiscard]] Header header(StepNumber step) const;
    [[nodiscard]] std::uint8_t intern(std::string_view name);
    // Room for a step of this many words at the end of the history: in the
    // last chunk, or in a new one, for which the oldest are dropped as the
    // limit asks.
    Chunk& room_for(std::uint32_t words);
    void drop_oldest_chunk(std::unique_ptr<Chunk>& freed);
    [[nodiscard]] bool latest_pending() const;
    static void undo_step(const Chunk& chunk, const Header& header, Framebuffer& fb,
                          Palette& palette);

    std::size_t limit_;
    std::uint32_t chunk_words_ = 0;  // a chunk's size, but for a step larger than that
    bool recording_ = false;
    bool next_starts_picture_ = true;
    StepNumber dropped_ = 0;
    StepNumber kept_ = 0;
    StepNumber made_ = 0;
    mutable bool drop_reported_ = false;
    std::deque<std::unique_ptr<Chunk>> chunks_;
    std::size_t allocated_ = 0;           // bytes the chunks take
    std::vector<std::uint32_t> scratch_;  // what a call changed, as end_call finds it
    std::vector<std::string_view> names_;
    std::optional<std::uint8_t> put_pixel_name_;
    Framebuffer latest_;
    Palette latest_palette_{};
};

}  // namespace screen::detail
