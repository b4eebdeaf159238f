/*
 * Follows the drawing steps of a run and feeds the outputs that are wanted: the CSV table, the
 * values on trace lines, the comparison file and the log. The free functions at the end are the
 * way in: with the watch active they call step, which finds the owning routine call, closes the
 * call before it and hands the step to record_step; trace_line may follow. Table rows gather in
 * memory and reach the file in blocks, so flush or finish_run must push out the rest. A table that
 * cannot be written is dropped and the run goes on.
 */
#include "step_watch.hpp"

#include <algorithm>

#include "output_report.hpp"
#include "watched_values.hpp"

namespace screen::detail {

StepWatch program_watch;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

// The table's rows are handed to its file in blocks of at least this
// size, which it writes as they are, without copying them first.
constexpr std::size_t RowsBlock = OutputFile::BufferSize;

}  // namespace

// The globals are read at this moment, so the caller decides which state the shape is taken from.
// Multiplying by 1.0 makes each number floating, as braces refuse to narrow an integer variable.
// Anything but a segment or a circle gives a default Shape.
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

void StepWatch::configure(const OutputSettings& outputs) {
    // Graphics mode begins: the timeline counts its steps from 1 again.
    steps_ = 0;
    if (log_) {
        *log_ = WatchLog();
    }
    trace_values_ = outputs.trace_values;
    compare_path_ = outputs.comparison;
    if (outputs.table.empty()) {
        table_.abandon();
        table_path_.clear();
    } else if (outputs.table != table_path_) {
        // Reached only for a new name: with the same path an open table goes on, and one already
        // lost is not tried again.
        open_table(outputs.table);
    }
    update_active();
}

void StepWatch::keep_log() {
    if (!log_) {
        log_ = std::make_unique<WatchLog>();
    }
    update_active();
}

void StepWatch::update_active() {
    const bool has_routines = !DeclaredWatches().empty();
    // A table is enough by itself, even with no routines declared, as it lists unowned steps too;
    // the other outputs need a routine to have values to show.
    active_ = table_.is_open() ||
              (has_routines && (trace_values_ || !compare_path_.empty() || log_ != nullptr));
    // Both are kept when the watch goes idle again, so a step during which the table is lost can
    // still finish its trace line. step and trace_line use them without a check.
    if (active_ && !attribution_) {
        attribution_ = std::make_unique<StepAttribution>(DeclaredWatches());
        texts_ = std::make_unique<WatchedTexts>(DeclaredWatches());
    }
}

void StepWatch::open_table(const std::string& path) {
    table_path_ = path;
    table_lost_ = false;
    rows_used_ = 0;
    // Buffered: a watched PutPixel loop must not make a system call a pixel.
    if (!table_.open(path, OutputFile::Target::StreamsToo)) {
        lose_table();
        return;
    }
    write_table_line(CsvHeader(DeclaredWatches()));
}

void StepWatch::write_table_line(std::string_view line) {
    // Waiting rows go first, so that the line lands after them in the file.
    write_rows();
    if (table_.is_open() && !(table_.write(line) && table_.write("\n"))) {
        lose_table();
    }
}

// Builds the row in place behind the used part of rows_, whose size is room rather than content. A
// block is handed on once it reaches RowsBlock, so rows_used_ is below that here, and a buffer of
// RowsBlock + most bytes grows again only for a row with a larger bound.
void StepWatch::write_row(const TableStep& row) {
    const std::size_t most = MostCsvRowLength(row, *texts_);
    if (rows_.size() - rows_used_ < most) {
        rows_.resize(std::max(rows_.size(), rows_used_ + most + RowsBlock));
    }
    // Taken after the resize, which may move the buffer.
    char* const begin = rows_.data() + rows_used_;
    rows_used_ += static_cast<std::size_t>(PutCsvRow(begin, row, shown_sample(), *texts_) - begin);
    if (rows_used_ >= RowsBlock) {
        write_rows();
    }
}

void StepWatch::write_rows() {
    const std::string_view rows(rows_.data(), rows_used_);
    // Reset even with no table open, so that rows for a lost file do not pile up; the view still
    // covers the bytes to write.
    rows_used_ = 0;
    if (table_.is_open() && !rows.empty() && !table_.write(rows)) {
        lose_table();
    }
}

// The run goes on without its table; no part of it takes the file's name.
void StepWatch::lose_table() {
    SayOutputLost("RASTERLAB_TABLE", table_path_, table_.error());
    table_lost_ = true;
    rows_used_ = 0;
    table_.abandon();
    update_active();
}

// Names how the walk's offsets changed since the last step: (0,0) to (1,0) is H, then to (2,1) is
// D, and a change in y alone is V. With no change the earlier move is returned again, so several
// pixels drawn at one position share it; before a call's first change it is 0. The steps of a call
// must come here in order.
char StepWatch::walk_move(const WatchedRoutine& routine, bool starts_call) {
    if (!routine.walk) {
        return 0;
    }
    const watch::Walk& walk = *routine.walk;
    if (starts_call) {
        walk_at_ = walk.start != nullptr ? walk.start() : watch::Offsets{};
        walk_move_ = 0;
    }
    const watch::Offsets now{walk.x.get(), walk.y.get()};
    const bool across = now.x != walk_at_.x;
    const bool down = now.y != walk_at_.y;
    if (across || down) {
        walk_move_ = across && down ? 'D' : across ? 'H' : 'V';
        walk_at_ = now;
    }
    return walk_move_;
}

StepOwner StepWatch::step(const Call& call, PixelMade made) {
    const StepOwner owner = attribution_->next_from_globals(call.name);
    ++steps_;
    const bool comparing = comparing_calls();
    // An unowned step ends the running call just as a new call does. finish_call comes before
    // call_ and call_shape_ are replaced, as it still reads the old ones.
    if (owner.starts_call || !owner.owned()) [[unlikely]] {
        if (comparing) {
            finish_call();
        }
        if (owner.owned()) {
            call_ = owner;
            // The shape is fixed at the call's first step; changes to the globals later in the
            // call do not reach it.
            call_shape_ = ReadShape(
                attribution_->registry().routines()[static_cast<std::size_t>(owner.routine)].ideal);
        }
    }
    if (comparing && owner.owned() && call.pixel) {
        call_pixels_.add(Pixel{call.pixel->x, call.pixel->y});
        call_on_lit_ += made.on_lit ? 1 : 0;
    }
    // The log and the table: the comparison alone needs neither.
    if (log_ || table_.is_open()) {
        record_step(call, made, owner);
    }
    return owner;
}

void StepWatch::record_step(const Call& call, PixelMade made, const StepOwner& owner) {
    const auto& registry = attribution_->registry();
    const WatchedRoutine* routine =
        owner.owned() ? &registry.routines()[static_cast<std::size_t>(owner.routine)] : nullptr;
    const char move = routine != nullptr ? walk_move(*routine, owner.starts_call) : '\0';
    // The table and the trace read the values they show as they write
    // them; the log keeps them.
    if (log_ && routine != nullptr) {
        sample_.resize(registry.values().size());
        WatchRegistry::sample_shown(*routine, sample_);
        routine_values_.clear();
        for (const std::size_t index : routine->shown) {
            routine_values_.push_back(sample_[index]);
        }
        log_->add(
            static_cast<std::uint64_t>(steps_), owner, call.pixel, routine_values_, call_shape_,
            {.site = {.call = made.call_site != nullptr
                                  ? SourceLine{made.call_site->file_name(),
                                               static_cast<std::uint32_t>(made.call_site->line())}
                                  : SourceLine{},
                      .via = CurrentCaller()},
             .move = move,
             .on_lit = made.on_lit});
    }
    if (table_.is_open()) {
        write_row(TableStep{.number = steps_,
                            .name = call.name,
                            .args = call.args,
                            .pixel = call.pixel,
                            .pixel_call = call.pixel_call,
                            .owner = owner,
                            .move = move});
    }
}

void StepWatch::trace_line(const Call& call, const StepOwner& owner) {
    const bool values = trace_values_ && owner.owned();
    // An upper bound, since the line is written through a bare pointer; commit_line then gets the
    // length really used.
    const std::size_t most =
        (call.pixel_call ? MostPixelTraceLength : MostTraceLineLength(call.name, call.args)) +
        (values ? texts_->most_trace_values(owner) : 0);
    // Written straight into the trace's buffer.
    if (char* space = program_trace.line_space(most); space != nullptr) {
        char* out = call.pixel_call ? PutPixelTrace(space, static_cast<std::int16_t>(call.pixel->x),
                                                    static_cast<std::int16_t>(call.pixel->y),
                                                    static_cast<std::uint8_t>(call.pixel->colour))
                                    : FormatTraceCall(space, call.name, call.args);
        if (values) {
            out = texts_->put_trace_values(out, owner, shown_sample());
        }
        program_trace.commit_line(static_cast<std::size_t>(out - space));
        return;
    }
    std::string line = FormatTraceCall(call.name, call.args);
    if (values) {
        line += TraceValuesSuffix(DeclaredWatches(), owner, shown_sample());
    }
    program_trace.write_line(line);
}

// Adds the running call's comparison row and clears its tallies. With call_ cleared, a second
// finish_call adds nothing, so finish can close a call that the next step would otherwise close.
void StepWatch::finish_call() {
    if (!call_.owned() || !comparing_calls()) {
        return;
    }
    const auto& routine = DeclaredWatches().routines()[static_cast<std::size_t>(call_.routine)];
    auto figures = CompareWithShape(call_pixels_, call_shape_);
    // The tally holds positions only, so the count kept by step is put in here.
    figures.points_on_lit = call_on_lit_;
    comparison_.push_back(ComparisonRow{.routine = std::string(routine.name),
                                        .call = call_.call,
                                        .shape = call_shape_,
                                        .figures = figures});
    call_ = {};
    call_pixels_.clear();
    call_on_lit_ = 0;
}

void StepWatch::flush() {
    write_rows();
    if (table_.is_open() && !table_.flush()) {
        lose_table();
    }
}

// Closes the last call first, so that its row is in the file. Rows of earlier graphics modes stay
// in comparison_, so each writing holds them again; after one failure the file is not tried again.
void StepWatch::finish() {
    if (!active_) {
        return;
    }
    finish_call();
    flush();
    if (compare_path_.empty() || comparison_lost_) {
        return;
    }
    const std::string table = MarkdownComparison(comparison_);
    std::string error;
    if (!WriteWholeFile(compare_path_, table, error, OutputFile::Target::StreamsToo)) {
        SayOutputLost("RASTERLAB_COMPARE", compare_path_, error);
        comparison_lost_ = true;
    }
}

void StepWatch::finish_run() {
    // The rows still in memory must reach the file before commit gives it its name.
    write_rows();
    if (table_.is_open() && !table_.commit()) {
        lose_table();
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
    // The call only views its name and arguments, which stay alive in the caller until this
    // function returns.
    const StepWatch::Call call{
        .name = name, .args = TraceArgs(args), .pixel = pixel, .pixel_call = false};
    const StepOwner owner = program_watch.step(call);
    if (Tracing()) {
        program_watch.trace_line(call, owner);
    }
}

void TracePutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour, const CallSite& where,
                   bool lit_before) {
    if (!program_watch.active()) {
        TracePixel(x, y, colour);
        return;
    }
    const StepWatch::Call call{
        .name = "PutPixel", .args = {}, .pixel = PlottedPixel{x, y, colour}, .pixel_call = true};
    const StepOwner owner = program_watch.step(call, {.call_site = &where, .on_lit = lit_before});
    if (Tracing()) {
        program_watch.trace_line(call, owner);
    }
}

void WatchStep(std::string_view name, std::initializer_list<TraceArg> args) {
    if (program_watch.active()) {
        static_cast<void>(program_watch.step(
            {.name = name, .args = TraceArgs(args), .pixel = std::nullopt, .pixel_call = false}));
    }
}

}  // namespace screen::detail
