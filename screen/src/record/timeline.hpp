#pragma once

// The drawing timeline. Every drawing call of graphics mode is one step, and
// a step keeps the pixels it changed (each one's colour before and after) and
// any palette entry it changed. From the picture after the latest step any
// earlier picture is rebuilt by undoing steps, without running the program
// again.
//
// Memory is bounded by the history limit, DefaultHistoryLimit (32 MiB)
// unless the owner asks for another: a PutPixel step takes 32 bytes, so some
// million of them fit (circles draws 25,353 steps, about 0.8 MiB); a changed
// pixel of a larger call takes 4 bytes. Past the limit the oldest quarter of
// the history is dropped and dropped_steps() says how many are gone; the
// program never fails because of it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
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
    [[nodiscard]] StepNumber last_step() const { return dropped_ + steps_.size(); }
    [[nodiscard]] StepNumber dropped_steps() const { return dropped_; }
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

    // Bytes the history holds now, and its limit.
    [[nodiscard]] std::size_t history_bytes() const;
    [[nodiscard]] std::size_t history_limit() const { return limit_; }

  private:
    struct Step {
        std::uint32_t first_change = 0;  // into changes_
        std::uint32_t first_arg = 0;     // into args_
        std::uint16_t text_args = 0;     // bit k: argument k is an index into texts_
        std::uint8_t name = 0;           // into names_
        std::uint8_t arg_count = 0;
        std::uint8_t flags = 0;
    };
    struct PaletteChange {
        StepNumber step = 0;
        std::uint8_t entry = 0;
        Rgb before;
        Rgb after;
    };
    static constexpr std::uint8_t StartsPicture = 1U;
    static constexpr std::uint8_t WaitedAfter = 2U;
    static constexpr std::uint8_t IsPutPixel = 4U;
    static constexpr std::uint8_t IsPending = 8U;  // begun, not yet ended

    [[nodiscard]] const Step& at(StepNumber step) const;
    [[nodiscard]] std::uint32_t change_end(std::size_t index) const;
    [[nodiscard]] std::uint8_t intern(std::string_view name);
    void push_step(std::string_view name, std::span<const TraceArg> args);
    void finish_step();
    void keep_within_limit();
    void drop_oldest(std::size_t count);

    std::size_t limit_;
    bool recording_ = false;
    bool next_starts_picture_ = true;
    StepNumber dropped_ = 0;
    bool drop_reported_ = false;
    std::vector<Step> steps_;
    std::vector<std::uint32_t> changes_;  // index << 8 | before << 4 | after
    std::vector<std::int32_t> args_;
    std::vector<std::string> texts_;
    std::size_t text_bytes_ = 0;
    std::size_t unchecked_room_ = 0;  // bytes the history may grow before the limit is looked at
    std::vector<PaletteChange> palette_changes_;
    std::vector<std::string_view> names_;
    std::optional<std::uint8_t> put_pixel_name_;
    Framebuffer latest_;
    Palette latest_palette_{};
};

}  // namespace screen::detail
