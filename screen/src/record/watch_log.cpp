/*
 * Keeps three queues that are filled at the back and dropped from the front together: a record per
 * step, the chunks its values are copied into, and a shape per routine call. add fills them and,
 * past the byte limit, calls drop_records, which drop_before uses too. A record names its chunk
 * and shape by numbers that also count the dropped ones, so they stay true after a drop. Lookups
 * search the records by step number, which relies on steps arriving in increasing order.
 */
#include "watch_log.hpp"

#include <algorithm>

namespace screen::detail {

namespace {
constexpr std::size_t ChunksInLimit = 64;
// Guards against tiny chunks: a limit of 1024 bytes would leave only 16 bytes a chunk, so it gets
// 16 values instead.
constexpr std::size_t FewestChunkValues = 16;
}  // namespace

WatchLog::WatchLog(std::size_t limit)
    : limit_(limit),
      chunk_values_(std::max(FewestChunkValues, limit / ChunksInLimit / sizeof(Real))) {}

void WatchLog::add(std::uint64_t step, const StepOwner& owner, std::optional<PlottedPixel> pixel,
                   std::span<const Real> values, const Shape& call_shape, Made made) {
    if (!owner.owned()) {
        return;
    }
    // A call also gets a second shape if the log was emptied in its middle, since the first went
    // with its last record.
    const bool same_call = !records_.empty() && !owner.starts_call &&
                           records_.back().owner.routine == owner.routine &&
                           records_.back().owner.call == owner.call;
    if (!same_call) {
        shapes_.push_back(call_shape);
    }
    // A step's values must lie unbroken in one chunk, so a chunk with too little room left is
    // closed even if not full. The insert below then stays within the reserve and never moves
    // values that spans already point at.
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < values.size()) {
        auto& chunk = chunks_.emplace_back();
        chunk.reserve(std::max(chunk_values_, values.size()));
        values_reserved_ += chunk.capacity();
    }
    auto& chunk = chunks_.back();
    records_.push_back(Record{.step = step,
                              .owner = owner,
                              .pixel = pixel,
                              .chunk = chunks_dropped_ + chunks_.size() - 1,
                              .first_value = chunk.size(),
                              .value_count = values.size(),
                              .shape = shapes_dropped_ + shapes_.size() - 1,
                              .made = made});
    chunk.insert(chunk.end(), values.begin(), values.end());
    // The new step is counted before the check. With fewer than four records a quarter rounds down
    // to 0, hence the least of one.
    if (bytes() > limit_) {
        drop_records(std::max<std::size_t>(1, records_.size() / 4));
    }
}

void WatchLog::drop_records(std::size_t count) {
    count = std::min(count, records_.size());
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(count));
    // A chunk or shape goes only when the oldest record left lies past it. With no record left,
    // the number after the last one is taken, so all of them go and the numbering runs on.
    const std::size_t first_chunk =
        records_.empty() ? chunks_dropped_ + chunks_.size() : records_.front().chunk;
    for (; chunks_dropped_ < first_chunk; ++chunks_dropped_) {
        values_reserved_ -= chunks_.front().capacity();
        chunks_.pop_front();
    }
    const std::size_t first_shape =
        records_.empty() ? shapes_dropped_ + shapes_.size() : records_.front().shape;
    shapes_.erase(shapes_.begin(),
                  shapes_.begin() + static_cast<std::ptrdiff_t>(first_shape - shapes_dropped_));
    shapes_dropped_ = first_shape;
}

void WatchLog::drop_before(std::uint64_t first) {
    const auto kept = std::find_if(records_.begin(), records_.end(),
                                   [&](const Record& record) { return record.step >= first; });
    drop_records(static_cast<std::size_t>(kept - records_.begin()));
}

// Counts the capacity reserved for values, not the part filled, so a new chunk weighs in full at
// once.
std::size_t WatchLog::bytes() const {
    return records_.size() * sizeof(Record) + values_reserved_ * sizeof(Real) +
           shapes_.size() * sizeof(Shape);
}

// The values are a view into the chunk, not a copy, and hold only until that chunk is dropped.
// With 3 chunks dropped, a record's chunk 7 is chunks_[4].
WatchLog::Entry WatchLog::entry(const Record& record) const {
    return Entry{.step = record.step,
                 .owner = record.owner,
                 .pixel = record.pixel,
                 .values = std::span<const Real>(chunks_[record.chunk - chunks_dropped_])
                               .subspan(record.first_value, record.value_count),
                 .site = record.made.site,
                 .move = record.made.move,
                 .on_lit = record.made.on_lit};
}

std::optional<std::size_t> WatchLog::index_of(std::uint64_t step) const {
    const auto found = std::lower_bound(
        records_.begin(), records_.end(), step,
        [](const Record& record, std::uint64_t wanted) { return record.step < wanted; });
    if (found == records_.end() || found->step != step) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - records_.begin());
}

std::optional<WatchLog::Entry> WatchLog::at(std::uint64_t step) const {
    const auto index = index_of(step);
    if (!index) {
        return std::nullopt;
    }
    return entry(records_[*index]);
}

// With steps 4, 7 and 9 kept, 8 gives 7, 9 gives 9 and 3 gives nullopt.
std::optional<std::uint64_t> WatchLog::latest_at_or_before(std::uint64_t step) const {
    const auto after = std::upper_bound(
        records_.begin(), records_.end(), step,
        [](std::uint64_t wanted, const Record& record) { return wanted < record.step; });
    if (after == records_.begin()) {
        return std::nullopt;
    }
    return std::prev(after)->step;
}

// Walks outwards from the step while the shape number stays the same: for shapes 5 5 6 6 6 7 and
// index 3, first is 2 and end is 5. A call whose oldest steps were dropped gives only what is left
// of it.
std::optional<WatchLog::CallExtent> WatchLog::extent_of(std::uint64_t step) const {
    const auto index = index_of(step);
    if (!index) {
        return std::nullopt;
    }
    // A call's steps lie together: one shape per call.
    const std::size_t shape = records_[*index].shape;
    CallExtent extent{.first = *index, .end = *index + 1, .index = *index};
    while (extent.first > 0 && records_[extent.first - 1].shape == shape) {
        --extent.first;
    }
    while (extent.end < records_.size() && records_[extent.end].shape == shape) {
        ++extent.end;
    }
    return extent;
}

std::vector<WatchLog::Entry> WatchLog::call_of(std::uint64_t step) const {
    std::vector<Entry> call;
    if (const auto extent = extent_of(step)) {
        for (std::size_t i = extent->first; i < extent->end; ++i) {
            call.push_back(entry_at(i));
        }
    }
    return call;
}

Shape WatchLog::shape_of(std::uint64_t step) const {
    const auto index = index_of(step);
    if (!index) {
        return {};
    }
    return shapes_[records_[*index].shape - shapes_dropped_];
}

}  // namespace screen::detail
