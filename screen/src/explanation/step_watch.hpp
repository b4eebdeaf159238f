#pragma once

// The watched routines at work in a run. Each drawing call (a step) is
// attributed to a routine call (step_attribution.hpp), and then, as the
// settings ask:
//
//   RASTERLAB_TABLE=FILE.csv   one row per step (step_table_csv.hpp), the
//                              file whole when the run ends
//   RASTERLAB_TRACE_VARS=1     the routine's values on the step's trace line
//                              (watched_values.hpp)
//   RASTERLAB_COMPARE=FILE.md  when graphics mode ends, the comparison table
//                              of every routine call (shape_comparison.hpp)
//
// Nothing is sampled when none of them is asked for. Both files are
// written whole or not at all (output_file.hpp).

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "output_file.hpp"
#include "plotted_pixel.hpp"
#include "screen/call_site.hpp"
#include "settings.hpp"
#include "shape_comparison.hpp"
#include "step_attribution.hpp"
#include "step_site.hpp"
#include "step_table_csv.hpp"
#include "trace.hpp"
#include "watch_log.hpp"
#include "watch_registry.hpp"
#include "watched_values.hpp"

namespace screen::detail {

class StepWatch {
  public:
    // The settings' table, comparison and trace values; called as graphics
    // mode begins.
    void configure(const OutputSettings& outputs);
    [[nodiscard]] bool active() const { return active_; }
    // Keep every step's values for looking back (a window that shows them),
    // whether or not the environment asks for anything.
    void keep_log();
    [[nodiscard]] const WatchLog* log() const { return log_.get(); }

    // A drawing step begins: the call as the trace names it, its arguments,
    // and for a PutPixel the pixel. Returns the routine call it belongs to.
    // PutPixel's step also brings the line it was called from, and whether
    // its pixel was lit before (in a colour other than 0).
    struct Call {
        std::string_view name;
        std::span<const TraceArg> args;
        std::optional<PlottedPixel> pixel;
        // The call is PutPixel(x,y,colour) of the pixel, and args are left
        // out: most steps by far, written without the general arguments'
        // way.
        bool pixel_call = false;
    };
    struct PixelMade {
        // The PutPixel's line, read only for the log.
        const CallSite* call_site = nullptr;
        bool on_lit = false;
    };
    StepOwner step(const Call& call, PixelMade made);
    StepOwner step(const Call& call) { return step(call, PixelMade{}); }
    // The trace line of the step just begun, with what RASTERLAB_TRACE_VARS
    // adds to it when it asks.
    void trace_line(const Call& call, const StepOwner& owner);

    // Each wait for input: the table so far is on disk (still under its
    // temporary name).
    void flush();
    // Graphics mode ends: the last call's figures, and the comparison file.
    void finish();
    // The run ends: the table takes its name.
    void finish_run();
    // Whether the table or the comparison was lost (the run then ends with
    // exit status 3).
    [[nodiscard]] bool lost() const { return table_lost_ || comparison_lost_; }

    // The comparison rows of the calls finished so far, when
    // RASTERLAB_COMPARE asks for them or a watched display keeps the log
    // (a page shows them beside the picture).
    [[nodiscard]] const std::vector<ComparisonRow>& comparison() const { return comparison_; }

  private:
    // The values of the step's routine as the log sampled them, or none:
    // the globals are read as they are.
    [[nodiscard]] std::span<const Real> shown_sample() const {
        return log_ ? std::span<const Real>(sample_) : std::span<const Real>();
    }
    [[nodiscard]] bool comparing_calls() const { return !compare_path_.empty() || log_ != nullptr; }
    void open_table(const std::string& path);
    void write_table_line(std::string_view line);
    void write_row(const TableStep& row);
    // The rows built so far go to the table's file.
    void write_rows();
    void lose_table();
    void finish_call();
    // A step's part in the log and the table.
    void record_step(const Call& call, PixelMade made, const StepOwner& owner);
    void update_active();
    // The move of a walk's step, the walk's offsets followed from call to call.
    char walk_move(const WatchedRoutine& routine, bool starts_call);

    std::unique_ptr<StepAttribution> attribution_;
    std::unique_ptr<WatchLog> log_;
    std::unique_ptr<WatchedTexts> texts_;
    std::vector<Real> sample_;
    std::vector<Real> routine_values_;
    // The table's rows, built in place one after another and handed to its
    // file in large blocks.
    std::string rows_;
    std::size_t rows_used_ = 0;
    long long steps_ = 0;  // as the timeline counts them, from graphics mode's start
    OutputFile table_;
    std::string table_path_;
    std::string compare_path_;

    // The routine call being drawn, for the comparison.
    StepOwner call_;
    Shape call_shape_;
    PixelTally call_pixels_;
    int call_on_lit_ = 0;
    std::vector<ComparisonRow> comparison_;
    watch::Offsets walk_at_;

    bool active_ = false;
    bool trace_values_ = false;
    bool table_lost_ = false;
    bool comparison_lost_ = false;
    char walk_move_ = 0;
};

// The run's one watch. Defined in step_watch.cpp; inline access keeps the
// check of an unwatched PutPixel a load and a test.
extern StepWatch program_watch;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// A drawing call: watched when the watch is on, traced when the trace is.
void TraceStep(std::string_view name, std::initializer_list<TraceArg> args,
               const std::optional<PlottedPixel>& pixel = std::nullopt);
// The same for a PutPixel, the call of most steps by far.
// lit_before: the pixel was lit before (in a colour other than 0), which
// only a watched step needs.
void TracePutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour, const CallSite& where,
                   bool lit_before);

// A step traced by its own caller (console text painted on the graphics
// screen, the echo of typed keys): watched, so that the watch numbers the
// steps as the timeline does, and not traced again.
void WatchStep(std::string_view name, std::initializer_list<TraceArg> args);

// The ideal shape of a routine, from its globals as they are now.
Shape ReadShape(const watch::IdealShape& ideal);

}  // namespace screen::detail
