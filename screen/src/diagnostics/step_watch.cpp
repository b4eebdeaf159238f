/*
 * Works out, for each drawing call while watching is active, which watched routine it belongs to,
 * and feeds the CSV table, the value trace, the log and the comparison. TraceStep calls step,
 * which samples the watched values and finds the owner, and then trace_line, which reuses that
 * sample. The comparison gathers one routine call's pixels until another call starts or a step has
 * no owner, so finish has to run at the end to file the last call and write the Markdown table.
 * All of this hangs on active_, which update_active recomputes when a setting changes.
 */
#include "step_watch.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "watched_values.hpp"

namespace screen::detail {

StepWatch program_watch;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): single-threaded
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

void ReportFileError(const char* what, const std::string& path) {
    const int error = errno;
    static_cast<void>(std::fprintf(stderr, "rasterlab: cannot %s %s: %s\n", what, path.c_str(),
                                   std::strerror(error)));  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace

Shape ReadShape(const watch::IdealShape& ideal) {
    if (const auto* segment = std::get_if<watch::Segment>(&ideal)) {
        return SegmentShape{segment->x1.get() * 1.0, segment->y1.get() * 1.0,
                            segment->x2.get() * 1.0, segment->y2.get() * 1.0};
    }
    if (const auto* circle = std::get_if<watch::Circle>(&ideal)) {
        return CircleShape{circle->centre_x.get() * 1.0, circle->centre_y.get() * 1.0,
                           circle->radius.get() * 1.0};
    }
    return {};
}

void StepWatch::FileCloser::operator()(std::FILE* file) const {
    static_cast<void>(std::fclose(file));
}

void StepWatch::configure_from_environment() {
    // Graphics mode begins: the timeline counts its steps from 1 again.
    steps_ = 0;
    if (log_) {
        *log_ = WatchLog();
    }
    trace_values_ = Environment("RASTERLAB_TRACE_VARS") == "1";
    compare_path_ = Environment("RASTERLAB_COMPARE");
    const std::string_view table = Environment("RASTERLAB_TABLE");
    if (table.empty()) {
        table_.reset();
        table_path_.clear();
    } else if (!table_ || table != table_path_) {
        // An open table with an unchanged path is kept, so a later graphics mode adds its rows to
        // the same file; a new path, or one that failed to open before, is opened afresh. The view
        // covers the whole environment string, so data() ends in a null.
        open_table(table.data());
    }
    update_active();
}

void StepWatch::keep_log() {
    if (!log_) {
        log_ = std::make_unique<WatchLog>();
    }
    update_active();
}

void StepWatch::drop_log() {
    log_.reset();
    update_active();
}

void StepWatch::update_active() {
    const bool has_routines = !DeclaredWatches().empty();
    // A table alone is enough to switch watching on, even with no routine declared; the other
    // outputs also need a declared routine.
    active_ = table_ != nullptr ||
              (has_routines && (trace_values_ || !compare_path_.empty() || log_ != nullptr));
    // Made once and then kept. The methods that run while active_ is true use both objects without
    // a null check.
    if (active_ && !attribution_) {
        attribution_ = std::make_unique<StepAttribution>(DeclaredWatches());
        texts_ = std::make_unique<WatchedTexts>(DeclaredWatches());
    }
}

void StepWatch::open_table(const char* path) {
    table_.reset();
    table_path_ = path;
    table_failed_ = false;
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        ReportFileError("open table", table_path_);
        return;
    }
    // Full buffering: a watched PutPixel loop must not make a system call a
    // pixel.
    static_cast<void>(std::setvbuf(file, nullptr, _IOFBF, 1U << 16U));
    // Stored before the header is written, because write_table_line does nothing without table_.
    table_.reset(file);
    write_table_line(CsvHeader(DeclaredWatches()));
}

void StepWatch::write_table_line(std::string_view line) {
    if (!table_) {
        return;
    }
    const bool ok = std::fwrite(line.data(), 1, line.size(), table_.get()) == line.size() &&
                    std::fputc('\n', table_.get()) != EOF;
    if (!ok && !table_failed_) {
        table_failed_ = true;
        ReportFileError("write table", table_path_);
    }
}

// Call only while active() is true. The owner is decided from the first sampling; the shown values
// are sampled once the routine is known, and only if the table, the trace or the log wants them.
StepOwner StepWatch::step(std::string_view name, std::initializer_list<TraceArg> args,
                          const std::optional<PlottedPixel>& pixel) {
    const auto& registry = attribution_->registry();
    registry.sample_deciding(sample_);
    const StepOwner owner = attribution_->next(name, sample_);
    ++steps_;
    const WatchedRoutine* routine =
        owner.owned() ? &registry.routines()[static_cast<std::size_t>(owner.routine)] : nullptr;
    if (routine != nullptr && (table_ || trace_values_ || log_)) {
        registry.sample_shown(*routine, sample_);
    }

    const bool comparing = !compare_path_.empty();
    // The finished call is filed before call_ and call_shape_ are overwritten below: on the first
    // step of call 2, the pixels of call 1 are still compared with the shape of call 1. A step
    // without an owner ends the call too.
    if (comparing && (owner.starts_call || !owner.owned())) {
        finish_call();
    }
    if (owner.starts_call && routine != nullptr) {
        call_ = owner;
        call_shape_ = ReadShape(routine->ideal);
    }
    if (comparing && owner.owned() && pixel) {
        call_pixels_.add(Pixel{pixel->x, pixel->y});
    }
    if (log_ && routine != nullptr) {
        routine_values_.clear();
        for (const std::size_t index : routine->shown) {
            routine_values_.push_back(sample_[index]);
        }
        log_->add(static_cast<std::uint64_t>(steps_), owner, pixel, routine_values_, call_shape_);
    }

    if (table_) {
        write_table_line(BuildCsvRow(row_,
                                     TableStep{.number = steps_,
                                               .name = name,
                                               .args = TraceArgs(args),
                                               .pixel = pixel,
                                               .owner = owner},
                                     sample_, *texts_));
    }
    return owner;
}

// Has to follow step for the same drawing call, because the values come from the sample_ that step
// left behind.
void StepWatch::trace_line(std::string_view name, std::initializer_list<TraceArg> args,
                           const StepOwner& owner) {
    const bool values = trace_values_ && owner.owned();
    // This has to be an upper bound, since the text is formatted straight into the buffer;
    // commit_line then gets the length really used.
    const std::size_t most =
        MostTraceLineLength(name, args) + (values ? texts_->most_trace_values(owner) : 0);
    // Written straight into the trace's buffer.
    if (char* space = program_trace.line_space(most); space != nullptr) {
        char* out = FormatTraceCall(space, name, args);
        if (values) {
            out = texts_->put_trace_values(out, owner, sample_);
        }
        program_trace.commit_line(static_cast<std::size_t>(out - space));
        return;
    }
    std::string line = FormatTraceCall(name, args);
    if (values) {
        line += TraceValuesSuffix(DeclaredWatches(), owner, sample_);
    }
    program_trace.write_line(line);
}

void StepWatch::finish_call() {
    if (!call_.owned() || compare_path_.empty()) {
        return;
    }
    const auto& routine = DeclaredWatches().routines()[static_cast<std::size_t>(call_.routine)];
    comparison_.push_back(ComparisonRow{.routine = std::string(routine.name),
                                        .call = call_.call,
                                        .shape = call_shape_,
                                        .figures = CompareWithShape(call_pixels_, call_shape_)});
    // With no owner left, a second finish_call does nothing, so finish cannot file the same call
    // twice.
    call_ = {};
    call_pixels_.clear();
}

void StepWatch::flush() {
    if (table_ && std::fflush(table_.get()) != 0 && !table_failed_) {
        table_failed_ = true;
        ReportFileError("write table", table_path_);
    }
}

void StepWatch::finish() {
    if (!active_) {
        return;
    }
    finish_call();
    flush();
    if (compare_path_.empty()) {
        return;
    }
    // Opened with "w" and given all the rows gathered so far; comparison_ is not emptied here, so
    // a later finish replaces the file with a table that still has the earlier calls.
    const File file{std::fopen(compare_path_.c_str(), "w")};
    if (!file) {
        ReportFileError("open comparison", compare_path_);
        return;
    }
    const std::string table = MarkdownComparison(comparison_);
    // Flushed here because the closer discards the result of fclose, and a late write error would
    // go unnoticed.
    if (std::fwrite(table.data(), 1, table.size(), file.get()) != table.size() ||
        std::fflush(file.get()) != 0) {
        ReportFileError("write comparison", compare_path_);
    }
}

void TraceStep(std::string_view name, std::initializer_list<TraceArg> args,
               const std::optional<PlottedPixel>& pixel) {
    if (!program_watch.active()) {
        if (Tracing()) {
            TraceCall(name, args);
        }
        return;
    }
    // Runs even when tracing is off, because the table, the log and the comparison are fed from
    // step, and attribution compares each step with the one before.
    const StepOwner owner = program_watch.step(name, args, pixel);
    if (Tracing()) {
        program_watch.trace_line(name, args, owner);
    }
}

void TracePutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour) {
    if (!program_watch.active()) {
        TracePixel(x, y, colour);
        return;
    }
    TraceStep("PutPixel", {x, y, colour}, PlottedPixel{x, y, colour});
}

void WatchStep(std::string_view name, std::initializer_list<TraceArg> args) {
    // Counts and records the step as one without a pixel, but writes no trace line.
    if (program_watch.active()) {
        static_cast<void>(program_watch.step(name, args, std::nullopt));
    }
}

}  // namespace screen::detail
