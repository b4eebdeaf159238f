/*
 * Keeps a drawing history: for each step its call, its arguments and the pixels and palette
 * entries it changed, with both colours, so that pictures can be rebuilt in either direction.
 * begin_call stores a step as pending and end_call finds its changes by comparing the screen with
 * latest_, the picture after the newest step; put_pixel does both at once. reset comes first,
 * since it sets the chunk size and latest_. Steps fill chunks in order, and at the limit whole
 * chunks are dropped from the front. Readers find a step with locate, while picture_after undoes
 * steps back from latest_.
 */
#include "timeline.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "trace_file.hpp"

namespace screen::detail {
namespace {

// The pixel's number takes the upper 24 bits and each colour 4, so a number must stay below 2^24
// and a colour below 16. Pixel 5 going from colour 1 to 14 packs as 0x51E.
constexpr std::uint32_t PackChange(std::size_t index, Colour before, Colour after) {
    return (static_cast<std::uint32_t>(index) << 8U) | (std::uint32_t{before} << 4U) |
           std::uint32_t{after};
}

constexpr std::size_t ChangeIndex(std::uint32_t packed) {
    return packed >> 8U;
}
constexpr Colour ChangeBefore(std::uint32_t packed) {
    return static_cast<Colour>((packed >> 4U) & 0x0FU);
}
constexpr Colour ChangeAfter(std::uint32_t packed) {
    return static_cast<Colour>(packed & 0x0FU);
}

// A palette entry's change, in two words: the entry and its colour before,
// and its colour after.
constexpr std::uint32_t PackRgb(Rgb colour) {
    // Red lowest, 24 bits in all, which leaves 8 bits for the entry's number in the first word:
    // entry 7 with the colour (1, 2, 3) before gives 0x030201 << 8 | 7 = 0x03020107.
    return std::uint32_t{colour.r} | (std::uint32_t{colour.g} << 8U) |
           (std::uint32_t{colour.b} << 16U);
}
constexpr Rgb UnpackRgb(std::uint32_t packed) {
    return Rgb{static_cast<std::uint8_t>(packed & 0xFFU),
               static_cast<std::uint8_t>((packed >> 8U) & 0xFFU),
               static_cast<std::uint8_t>((packed >> 16U) & 0xFFU)};
}

// Every drawing call's arguments are 16-bit; a wider value is kept clamped.
std::int32_t Narrow(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void SetPixelAt(Framebuffer& fb, std::size_t index, Colour colour) {
    // Pixels are numbered row by row: at width 320, pixel 325 is x 5, y 1. The picture must have
    // the width the number was made with.
    const auto width = static_cast<std::size_t>(fb.width());
    fb.set(static_cast<int>(index % width), static_cast<int>(index / width), colour);
}

constexpr std::uint32_t WordsOf(std::size_t bytes) {
    return static_cast<std::uint32_t>((bytes + 3) / 4);
}

// As many as text_args has bits; further arguments are not kept.
constexpr std::size_t MostArgs = 16;
constexpr std::size_t SmallestChunk = std::size_t{4} << 10U;
constexpr std::size_t LargestChunk = std::size_t{1} << 20U;

}  // namespace

// A step as its chunk keeps it, in four words. (Plain data, copied in and
// out of the chunk's words: start one with {}.)
struct Timeline::Header {
    std::uint32_t data;     // where its data begins in the chunk, in words
    std::uint32_t changes;  // pixels it changed
    std::uint8_t name;      // into names_
    std::uint8_t arg_count;
    std::uint8_t flags;
    std::uint8_t palette_changes;
    std::uint16_t text_args;  // bit k: argument k is a text
    std::uint16_t unused;
};

// A run of consecutive steps in one block of words: the steps' headers from
// its end downwards, their data from its start upwards, each step's data
// its arguments (a text one the place of its text, a word of its length
// and then its bytes), its changed pixels and its palette changes.
struct Timeline::Chunk {
    static constexpr std::uint32_t HeaderWords = sizeof(Header) / 4;
    static_assert(sizeof(Header) == 16);

    explicit Chunk(std::uint32_t size)
        // Not zeroed: a chunk's pages are touched only as steps fill them.
        : memory(new std::uint32_t[size]),  // NOLINT(cppcoreguidelines-owning-memory)
          words(size) {}

    [[nodiscard]] std::size_t bytes() const { return sizeof(Chunk) + std::size_t{words} * 4; }
    [[nodiscard]] std::uint32_t room() const { return words - used - steps * HeaderWords; }

    [[nodiscard]] Header header(std::uint32_t index) const {
        Header header{};
        // Header 0 is the last four words: in a chunk of 1024 words it begins at word 1020, and
        // header 1 at 1016.
        std::memcpy(&header, memory.get() + words - std::size_t{index + 1} * HeaderWords,
                    sizeof header);
        return header;
    }
    // NOLINTNEXTLINE(readability-make-member-function-const): writes the chunk's words
    void set_header(std::uint32_t index, const Header& header) {
        std::memcpy(memory.get() + words - std::size_t{index + 1} * HeaderWords, &header,
                    sizeof header);
    }
    [[nodiscard]] const std::uint32_t* data(const Header& header) const {
        return memory.get() + header.data;
    }
    // Where a step's changed pixels begin: after its arguments and texts.
    [[nodiscard]] const std::uint32_t* changes(const Header& header) const {
        const std::uint32_t* at = data(header);
        std::uint32_t offset = header.arg_count;
        if (header.text_args != 0) {
            // Texts lie in argument order, so the last one ends the argument data. With three
            // arguments, the third a text of 5 bytes, text_args is 100 in binary, last is 2, the
            // length is at word 3, and the changes begin at 3 + 1 + 2 = 6.
            const int last = std::bit_width(header.text_args) - 1;
            const std::uint32_t text = at[last];
            offset = text + 1 + WordsOf(at[text]);
        }
        return at + offset;
    }
    [[nodiscard]] const std::uint32_t* palette_changes(const Header& header) const {
        return changes(header) + header.changes;
    }

    std::unique_ptr<std::uint32_t[]> memory;  // NOLINT(modernize-avoid-c-arrays): raw words
    std::uint32_t words = 0;
    std::uint32_t used = 0;  // words of data from the start
    std::uint32_t steps = 0;
    StepNumber first = 0;  // the number of its first step
};

// Turns the picture after a step into the one before it.
void Timeline::undo_step(const Chunk& chunk, const Header& header, Framebuffer& fb,
                         Palette& palette) {
    const std::uint32_t* changed = chunk.changes(header);
    // The picture must be the one right after this step: the colours before are written without a
    // look at what is there.
    for (std::uint32_t k = header.changes; k > 0; --k) {
        SetPixelAt(fb, ChangeIndex(changed[k - 1]), ChangeBefore(changed[k - 1]));
    }
    const std::uint32_t* entries = changed + header.changes;
    for (std::uint32_t k = header.palette_changes; k > 0; --k) {
        const std::uint32_t* change = entries + std::size_t{2} * (k - 1);
        // The low byte is the entry, the upper three its colour before; change[1], the colour
        // after, is for redo.
        palette[change[0] & 0xFFU] = UnpackRgb(change[0] >> 8U);
    }
}

Timeline::Timeline(std::size_t history_limit) : limit_(history_limit) {}

// Defined here, where Chunk is complete, because destroying the chunks needs its size and
// destructor.
Timeline::~Timeline() = default;
Timeline::Timeline(Timeline&& other) noexcept = default;
Timeline& Timeline::operator=(Timeline&& other) noexcept = default;

// Forgets all steps and takes this picture as the one the next changes are compared with. names_
// stays, so the number in put_pixel_name_ remains good, and so does drop_reported_: the message is
// not repeated for a new picture size or mode.
void Timeline::reset(const Framebuffer& fb, const Palette& palette) {
    chunks_.clear();
    allocated_ = 0;
    dropped_ = 0;
    kept_ = 0;
    made_ = 0;
    next_starts_picture_ = true;
    recording_ = limit_ > 0 && fb.pixels().size() <= LargestScreen;
    // A thirty-second of the limit: dropping one frees that much at a time,
    // and the one being filled, allocated whole, keeps the history within
    // the limit as it grows.
    chunk_words_ = WordsOf(std::clamp(limit_ / 32, std::min(limit_, SmallestChunk), LargestChunk));
    // At least 16 words, enough for two PutPixel steps of 8 words each: header 4, arguments 3,
    // change 1.
    chunk_words_ = std::max(chunk_words_, 2 * (Chunk::HeaderWords + 4));
    // Not recording, the timeline holds no copy of the screen.
    latest_ = recording_ ? fb : Framebuffer();
    latest_palette_ = palette;
}

std::uint8_t Timeline::intern(std::string_view name) {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found != names_.end()) {
        return static_cast<std::uint8_t>(found - names_.begin());
    }
    // The drawing calls are a handful; the table cannot realistically fill.
    if (names_.size() > std::numeric_limits<std::uint8_t>::max()) {
        return 0;
    }
    names_.push_back(name);
    return static_cast<std::uint8_t>(names_.size() - 1);
}

// Gives a chunk with room for words, which must include the step's header. If the last chunk is
// too full, a new one is opened and the oldest are dropped to stay within the limit. A step larger
// than the limit still gets its chunk, once the others are gone. Dropping can reach any earlier
// chunk, so pointers into them must not be used after this call.
Timeline::Chunk& Timeline::room_for(std::uint32_t words) {
    if (!chunks_.empty() && chunks_.back()->room() >= words) {
        return *chunks_.back();
    }
    const std::uint32_t size = std::max(chunk_words_, words);
    const std::size_t bytes = sizeof(Chunk) + std::size_t{size} * 4;
    std::unique_ptr<Chunk> freed;
    while (!chunks_.empty() && allocated_ + bytes > limit_) {
        drop_oldest_chunk(freed);
    }
    // A chunk just dropped is used again as it is: neither freed nor
    // allocated, nor its pages faulted in again.
    auto chunk = freed && freed->words == size ? std::move(freed) : std::make_unique<Chunk>(size);
    freed.reset();
    chunk->used = 0;
    chunk->steps = 0;
    chunk->first = last_step() + 1;
    allocated_ += chunk->bytes();
    chunks_.push_back(std::move(chunk));
    return *chunks_.back();
}

void Timeline::drop_oldest_chunk(std::unique_ptr<Chunk>& freed) {
    // The steps move from kept_ to dropped_, so the sum of the two stays the same.
    dropped_ += chunks_.front()->steps;
    kept_ -= chunks_.front()->steps;
    allocated_ -= chunks_.front()->bytes();
    freed = std::move(chunks_.front());
    chunks_.pop_front();
    if (!drop_reported_) {
        drop_reported_ = true;
        static_cast<void>(std::fprintf(
            stderr,
            "rasterlab: the drawing history is over its %g MiB; the oldest steps are dropped\n",
            static_cast<double>(limit_) / (1U << 20U)));
    }
}

bool Timeline::latest_pending() const {
    // kept_ above 0 means a last chunk with at least one step: end_call removes a chunk it has
    // emptied, and the callers of room_for add a step at once.
    return kept_ > 0 && (chunks_.back()->header(chunks_.back()->steps - 1).flags & IsPending) != 0;
}

void Timeline::begin_call(std::string_view name, std::initializer_list<TraceArg> args) {
    begin_call(name, std::span<const TraceArg>(args.begin(), args.size()));
}

// Stores the call and its arguments as a pending step; what it drew is added by end_call. made_
// counts the call even when nothing is recorded.
void Timeline::begin_call(std::string_view name, std::span<const TraceArg> args) {
    ++made_;
    if (!recording_) {
        return;
    }
    if (latest_pending()) {
        // A call begun inside another: the other ends here, having drawn
        // nothing yet.
        Chunk& chunk = *chunks_.back();
        Header header = chunk.header(chunk.steps - 1);
        header.flags &= static_cast<std::uint8_t>(~IsPending);
        chunk.set_header(chunk.steps - 1, header);
    }
    Header header{};
    header.name = intern(name);
    header.arg_count = static_cast<std::uint8_t>(std::min(args.size(), MostArgs));
    header.flags = IsPending;
    // One word per argument, plus for a text its length and bytes. A number and a text of 5 bytes
    // take 2 + 1 + 2 = 5 words: data[1] is 2, data[2] is the length 5, and words 3 and 4 hold the
    // bytes.
    std::uint32_t words = header.arg_count;
    for (std::size_t k = 0; k < header.arg_count; ++k) {
        if (const auto* text = std::get_if<TraceText>(&args[k])) {
            words += 1 + WordsOf(text->cp866.size());
        }
    }
    Chunk& chunk = room_for(Chunk::HeaderWords + words);
    header.data = chunk.used;
    std::uint32_t* const data = chunk.memory.get() + chunk.used;
    std::uint32_t next_text = header.arg_count;
    for (std::size_t k = 0; k < header.arg_count; ++k) {
        if (const auto* number = std::get_if<std::int64_t>(&args[k])) {
            data[k] = static_cast<std::uint32_t>(Narrow(*number));
            continue;
        }
        const std::string_view text = std::get<TraceText>(args[k]).cp866;
        header.text_args = static_cast<std::uint16_t>(header.text_args | (1U << k));
        data[k] = next_text;
        data[next_text] = static_cast<std::uint32_t>(text.size());
        // For an empty text this is the length word itself, already 0. It comes before the copy,
        // which would otherwise lose its last bytes.
        data[next_text + WordsOf(text.size())] = 0;  // the last word's unused bytes
        std::memcpy(data + next_text + 1, text.data(), text.size());
        next_text += 1 + WordsOf(text.size());
    }
    if (next_starts_picture_) {
        header.flags |= StartsPicture;
        next_starts_picture_ = false;
    }
    chunk.used += words;
    chunk.set_header(chunk.steps++, header);
    ++kept_;
}

// Completes the pending step with all that differs from latest_, then brings latest_ up to date.
// With no step pending, as for an outer call whose inner call has ended it, nothing is done.
void Timeline::end_call(const Framebuffer& fb, const Palette& palette) {
    if (!recording_ || !latest_pending()) {
        return;
    }
    if (fb.width() != latest_.width() || fb.height() != latest_.height()) {
        reset(fb, palette);  // cannot happen within one graphics mode
        return;
    }
    // Whole blocks first: most of a big screen is unchanged, and the C
    // library compares a block far faster than a loop of ours would.
    scratch_.clear();
    const auto now = fb.pixels();
    const auto before = latest_.pixels();
    constexpr std::size_t Block = 512;
    for (std::size_t start = 0; start < now.size(); start += Block) {
        const std::size_t end = std::min(now.size(), start + Block);
        if (std::memcmp(now.data() + start, before.data() + start, end - start) == 0) {
            continue;
        }
        for (std::size_t k = start; k < end; ++k) {
            if (now[k] != before[k]) {
                scratch_.push_back(PackChange(k, before[k], now[k]));
            }
        }
    }
    // Counted before the palette words join scratch_, as these have to follow the pixel changes.
    const auto changes = static_cast<std::uint32_t>(scratch_.size());
    for (const std::uint32_t change : scratch_) {
        SetPixelAt(latest_, ChangeIndex(change), ChangeAfter(change));
    }
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
        if (palette[entry] != latest_palette_[entry]) {
            scratch_.push_back(static_cast<std::uint32_t>(entry) |
                               (PackRgb(latest_palette_[entry]) << 8U));
            scratch_.push_back(PackRgb(palette[entry]));
            latest_palette_[entry] = palette[entry];
        }
    }
    const auto added = static_cast<std::uint32_t>(scratch_.size());

    Chunk* chunk = chunks_.back().get();
    Header header = chunk->header(chunk->steps - 1);
    if (chunk->room() < added) {
        // The call's changes do not fit beside it: it moves, with its
        // arguments, to a chunk of its own.
        const std::vector<std::uint32_t> begun(chunk->memory.get() + header.data,
                                               chunk->memory.get() + chunk->used);
        chunk->used = header.data;
        // The step is taken off the counts before room_for, which numbers a new chunk from the
        // last step: the moved step thus keeps its own number.
        --chunk->steps;
        --kept_;
        if (chunk->steps == 0) {
            allocated_ -= chunk->bytes();
            chunks_.pop_back();
        }
        chunk = &room_for(Chunk::HeaderWords + static_cast<std::uint32_t>(begun.size()) + added);
        header.data = chunk->used;
        std::copy(begun.begin(), begun.end(), chunk->memory.get() + chunk->used);
        chunk->used += static_cast<std::uint32_t>(begun.size());
        ++chunk->steps;
        ++kept_;
    }
    std::copy(scratch_.begin(), scratch_.end(), chunk->memory.get() + chunk->used);
    chunk->used += added;
    header.changes = changes;
    header.palette_changes = static_cast<std::uint8_t>((added - changes) / 2);
    header.flags &= static_cast<std::uint8_t>(~IsPending);
    chunk->set_header(chunk->steps - 1, header);
}

void Timeline::put_pixel(std::int16_t x, std::int16_t y, Colour colour) {
    ++made_;
    if (!recording_) {
        return;
    }
    // The call of most steps by far, so it skips the general argument path.
    if (!put_pixel_name_) {
        put_pixel_name_ = intern("PutPixel");
    }
    // A change word is asked for even when the pixel turns out to lie off the screen; used then
    // moves on by 3 instead of 4.
    Chunk& chunk = room_for(Chunk::HeaderWords + 3 + 1);
    Header header{};
    header.data = chunk.used;
    header.name = *put_pixel_name_;
    header.arg_count = 3;
    header.flags = IsPutPixel;
    if (next_starts_picture_) {
        header.flags |= StartsPicture;
        next_starts_picture_ = false;
    }
    std::uint32_t* const data = chunk.memory.get() + chunk.used;
    // Sign-extended to 32 bits, so that plotted and args read -1 back as -1.
    data[0] = static_cast<std::uint32_t>(std::int32_t{x});
    data[1] = static_cast<std::uint32_t>(std::int32_t{y});
    data[2] = colour;
    // latest_ is changed here directly, with no look at the real screen, so that the next end_call
    // does not take this pixel for its own. Off the screen the step has no change. Unlike in
    // end_call, a pixel that already has the colour still counts as one change.
    if (latest_.contains(x, y)) {
        Colour& pixel = latest_.row(y)[static_cast<std::size_t>(x)];
        const auto index = static_cast<std::size_t>(y) * static_cast<std::size_t>(latest_.width()) +
                           static_cast<std::size_t>(x);
        const auto after = static_cast<Colour>(colour & 0x0FU);
        data[3] = PackChange(index, pixel, after);
        header.changes = 1;
        pixel = after;
    }
    chunk.used += 3 + header.changes;
    chunk.set_header(chunk.steps++, header);
    ++kept_;
}

// Inside a call the step under way starts the picture; otherwise the next one to be recorded does.
void Timeline::mark_picture_start() {
    if (latest_pending()) {
        Chunk& chunk = *chunks_.back();
        Header header = chunk.header(chunk.steps - 1);
        header.flags |= StartsPicture;
        chunk.set_header(chunk.steps - 1, header);
    } else {
        next_starts_picture_ = true;
    }
}

void Timeline::mark_wait() {
    if (kept_ > 0) {
        Chunk& chunk = *chunks_.back();
        Header header = chunk.header(chunk.steps - 1);
        header.flags |= WaitedAfter;
        chunk.set_header(chunk.steps - 1, header);
    }
    next_starts_picture_ = true;
}

std::size_t Timeline::history_bytes() const {
    return allocated_ + chunks_.size() * sizeof(chunks_.front());
}

// The chunk pointer in the result, and a text that args reads through it, are good only until that
// chunk is dropped, which recording another step may do.
Timeline::Place Timeline::locate(StepNumber step) const {
    if (!kept(step)) {
        throw std::out_of_range("step " + std::to_string(step) + " is not kept");
    }
    // The latest steps are asked about most: the last chunk first.
    if (step >= chunks_.back()->first) {
        return {chunks_.back().get(), static_cast<std::uint32_t>(step - chunks_.back()->first)};
    }
    // Finds the first chunk beginning after the step and goes one back. With chunks from 1, 101
    // and 201, step 150 finds 201, goes back to 101 and gets index 49. There is one to go back to,
    // as a kept step is not before the first chunk.
    const auto found = std::upper_bound(
        chunks_.begin(), chunks_.end(), step,
        [](StepNumber s, const std::unique_ptr<Chunk>& chunk) { return s < chunk->first; });
    const Chunk* chunk = (found - 1)->get();
    return {chunk, static_cast<std::uint32_t>(step - chunk->first)};
}

Timeline::Header Timeline::header(StepNumber step) const {
    const Place place = locate(step);
    return place.chunk->header(place.index);
}

std::string_view Timeline::name(StepNumber step) const {
    return names_.at(header(step).name);
}

std::vector<TraceArg> Timeline::args(StepNumber step) const {
    const Place place = locate(step);
    const Header h = place.chunk->header(place.index);
    const std::uint32_t* data = place.chunk->data(h);
    std::vector<TraceArg> result;
    result.reserve(h.arg_count);
    for (std::size_t k = 0; k < h.arg_count; ++k) {
        if ((h.text_args & (1U << k)) != 0) {
            const std::uint32_t* text = data + data[k];
            result.emplace_back(
                TraceText{std::string_view(reinterpret_cast<const char*>(text + 1), text[0])});
        } else {
            result.emplace_back(std::int64_t{static_cast<std::int32_t>(data[k])});
        }
    }
    return result;
}

std::string Timeline::call(StepNumber step) const {
    const auto arguments = args(step);
    return FormatTraceCall(name(step), arguments);
}

std::optional<PlottedPixel> Timeline::plotted(StepNumber step) const {
    const Place place = locate(step);
    const Header h = place.chunk->header(place.index);
    // A PutPixel recorded through begin_call lacks the flag and gives nothing.
    if ((h.flags & IsPutPixel) == 0 || h.arg_count != 3) {
        return std::nullopt;
    }
    const std::uint32_t* data = place.chunk->data(h);
    return PlottedPixel{static_cast<std::int32_t>(data[0]), static_cast<std::int32_t>(data[1]),
                        static_cast<std::int32_t>(data[2])};
}

std::size_t Timeline::change_count(StepNumber step) const {
    return header(step).changes;
}

std::vector<PixelChange> Timeline::changes(StepNumber step) const {
    const Place place = locate(step);
    const Header h = place.chunk->header(place.index);
    const std::uint32_t* changed = place.chunk->changes(h);
    const auto width = static_cast<std::size_t>(std::max(1, latest_.width()));
    std::vector<PixelChange> result;
    result.reserve(h.changes);
    for (std::uint32_t k = 0; k < h.changes; ++k) {
        const std::size_t pixel = ChangeIndex(changed[k]);
        result.push_back(PixelChange{static_cast<int>(pixel % width),
                                     static_cast<int>(pixel / width), ChangeBefore(changed[k]),
                                     ChangeAfter(changed[k])});
    }
    return result;
}

bool Timeline::starts_picture(StepNumber step) const {
    return (header(step).flags & StartsPicture) != 0;
}

bool Timeline::waited_after(StepNumber step) const {
    return (header(step).flags & WaitedAfter) != 0;
}

StepNumber Timeline::picture_start(StepNumber step) const {
    const StepNumber from = std::clamp(step, first_step(), last_step());
    // Back through the chunks, without looking each step up again.
    for (std::size_t k = chunks_.size(); k > 0; --k) {
        const Chunk& c = *chunks_[k - 1];
        if (c.first > from) {
            continue;
        }
        // Newest first; the oldest kept step counts as a start when the real one has been dropped.
        for (StepNumber s = std::min(from, c.first + c.steps - 1); s >= c.first; --s) {
            if (s == first_step() ||
                (c.header(static_cast<std::uint32_t>(s - c.first)).flags & StartsPicture) != 0) {
                return s;
            }
        }
    }
    return first_step();
}

void Timeline::undo(StepNumber step, Framebuffer& fb, Palette& palette) const {
    const Place place = locate(step);
    undo_step(*place.chunk, place.chunk->header(place.index), fb, palette);
}

// The reverse of undo: the picture must be the one right before this step, which undo leaves.
void Timeline::redo(StepNumber step, Framebuffer& fb, Palette& palette) const {
    const Place place = locate(step);
    const Header h = place.chunk->header(place.index);
    const std::uint32_t* changed = place.chunk->changes(h);
    for (std::uint32_t k = 0; k < h.changes; ++k) {
        SetPixelAt(fb, ChangeIndex(changed[k]), ChangeAfter(changed[k]));
    }
    const std::uint32_t* entries = place.chunk->palette_changes(h);
    for (std::uint32_t k = 0; k < h.palette_changes; ++k) {
        const std::uint32_t* change = entries + std::size_t{2} * k;
        palette[change[0] & 0xFFU] = UnpackRgb(change[1]);
    }
}

// Starts at the newest picture, so the cost grows with the distance back from there. A step past
// the last gives latest_ unchanged; one too old gives the picture before the oldest kept step.
void Timeline::picture_after(StepNumber step, Framebuffer& fb, Palette& palette) const {
    fb = latest_;
    palette = latest_palette_;
    const StepNumber target = std::max(step, first_step() - 1);
    // Back through the chunks, without looking each step up again.
    for (std::size_t k = chunks_.size(); k > 0; --k) {
        const Chunk& c = *chunks_[k - 1];
        for (std::uint32_t index = c.steps; index > 0 && c.first + index - 1 > target; --index) {
            undo_step(c, c.header(index - 1), fb, palette);
        }
        // Chunks further back hold only steps up to target. With chunks from 1, 101 and 201 and
        // target 100, the loop undoes the steps from 201 on, then 200 down to 101, and stops as
        // 101 <= 101.
        if (c.first <= target + 1) {
            break;
        }
    }
}

}  // namespace screen::detail
