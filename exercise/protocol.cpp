/*
 * Turns cases into the bytes of a file and back, and turns a runner's reports into a byte stream
 * that the other end cuts into records again. A record is one kind byte followed by its fields,
 * unpadded. Plotted and Returned records do not say how many doubles they hold: the reader takes
 * both counts from the Header, so that must come before them. The writer gathers records until it
 * is flushed or FlushAt is reached, while the reader keeps the pieces that arrive until a record
 * is complete.
 */
#include "protocol.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace exercise {
namespace {

constexpr std::string_view CasesMagic = "rasterlab exercise cases 1\n";
// Guards against a record claiming more than any routine has.
constexpr std::uint32_t MostValues = 256;
// 65536 bytes. The writer cuts a text to this size and the reader refuses a longer one, so both
// ends need the same value.
constexpr std::uint32_t MostText = std::uint32_t{64} << 10U;
constexpr std::size_t FlushAt = std::size_t{64} << 10U;

// Copies with memcpy because fields lie at unaligned offsets. The offset moves only on success,
// and it must never exceed the size of bytes, or the unsigned subtraction would wrap round.
template <typename T>
bool Take(std::string_view bytes, std::size_t& at, T& value) {
    if (bytes.size() - at < sizeof value) {
        return false;
    }
    std::memcpy(&value, bytes.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

}  // namespace

// After the magic come two 32-bit counts and then the doubles, case by case: 3 cases of 2 globals
// take 8 + 48 bytes there.
std::string EncodeCases(std::size_t globals_per_case,
                        const std::vector<std::vector<double>>& cases) {
    std::string bytes(CasesMagic);
    const auto put = [&](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);  // NOLINT
    };
    put(static_cast<std::uint32_t>(globals_per_case));
    put(static_cast<std::uint32_t>(cases.size()));
    for (const auto& values : cases) {
        for (std::size_t i = 0; i < globals_per_case; ++i) {
            // Each case must fill exactly globals_per_case places, as the file holds no length per
            // case: a short one is padded with 0.0, a long one cut.
            put(i < values.size() ? values[i] : 0.0);
        }
    }
    return bytes;
}

bool DecodeCases(std::string_view bytes, std::size_t& globals_per_case,
                 std::vector<std::vector<double>>& cases) {
    if (!bytes.starts_with(CasesMagic)) {
        return false;
    }
    std::size_t at = CasesMagic.size();
    std::uint32_t per_case = 0;
    std::uint32_t count = 0;
    // The size must match exactly, so both truncated files and trailing bytes are refused.
    // Checking per_case first keeps the product small, and the outputs are untouched on failure.
    if (!Take(bytes, at, per_case) || !Take(bytes, at, count) || per_case > MostValues ||
        (bytes.size() - at) != std::size_t{count} * per_case * sizeof(double)) {
        return false;
    }
    globals_per_case = per_case;
    cases.assign(count, std::vector<double>(per_case));
    for (auto& values : cases) {
        for (double& value : values) {
            // The size check above guarantees that this succeeds.
            Take(bytes, at, value);
        }
    }
    return true;
}

void RecordWriter::put(const void* bytes, std::size_t size) {
    const auto* first = static_cast<const unsigned char*>(bytes);
    buffer_.insert(buffer_.end(), first, first + size);
}

void RecordWriter::put_kind(RecordKind kind) {
    put_value(static_cast<std::uint8_t>(kind));
}

void RecordWriter::header(std::size_t step_values, std::size_t globals) {
    put_kind(RecordKind::Header);
    put_value(static_cast<std::uint32_t>(step_values));
    put_value(static_cast<std::uint32_t>(globals));
}

void RecordWriter::case_begins(std::size_t index, std::int64_t printed) {
    put_kind(RecordKind::CaseBegins);
    put_value(static_cast<std::uint32_t>(index));
    put_value(printed);
}

void RecordWriter::plotted(std::int16_t x, std::int16_t y, std::uint8_t colour,
                           std::span<const double> values) {
    put_kind(RecordKind::Plotted);
    put_value(x);
    put_value(y);
    put_value(colour);
    put(values.data(), values.size_bytes());
    // A case can plot many pixels, so the buffer is emptied here. With 3 step values a record
    // takes 1 + 2 + 2 + 1 + 24 = 30 bytes.
    if (buffer_.size() >= FlushAt) {
        flush();
    }
}

void RecordWriter::returned(std::span<const double> globals) {
    put_kind(RecordKind::Returned);
    put(globals.data(), globals.size_bytes());
}

void RecordWriter::threw(std::string_view what) {
    // Cut before the size is written, so that the announced size and the bytes that follow agree.
    what = what.substr(0, MostText);
    put_kind(RecordKind::Threw);
    put_value(static_cast<std::uint32_t>(what.size()));
    put(what.data(), what.size());
}

void RecordWriter::out_of_memory() {
    put_kind(RecordKind::OutOfMemory);
}

void RecordWriter::call_limit() {
    put_kind(RecordKind::CallLimit);
}

void RecordWriter::case_ends(std::int64_t printed) {
    put_kind(RecordKind::CaseEnds);
    put_value(printed);
}

// One write may take only part of the buffer, so it goes on from where the last stopped. After a
// failure the rest is dropped, and an empty buffer counts as success.
bool RecordWriter::flush() {
    std::size_t written = 0;
    while (written < buffer_.size()) {
        const ssize_t result =
            ::write(descriptor_, buffer_.data() + written, buffer_.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            buffer_.clear();
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    buffer_.clear();
    return true;
}

void RecordReader::feed(std::span<const char> bytes) {
    // What is left unread is at most part of one record.
    pending_.erase(0, read_);
    // Must be reset together with the erase, since it is an index into pending_.
    read_ = 0;
    pending_.append(bytes.data(), bytes.size());
}

// Parses with a local offset and moves read_ only once the record is whole. An incomplete one is
// therefore parsed again from its kind byte after the next feed, and record may hold partly filled
// fields when this returns false.
bool RecordReader::next(Record& record) {
    if (broken_ || read_ >= pending_.size()) {
        return false;
    }
    const std::string_view bytes(pending_);
    std::size_t at = read_;
    std::uint8_t kind = 0;
    Take(bytes, at, kind);
    record.kind = static_cast<RecordKind>(kind);
    record.values.clear();
    record.text.clear();
    const auto take_values = [&](std::size_t count) {
        if ((bytes.size() - at) < count * sizeof(double)) {
            return false;
        }
        record.values.resize(count);
        std::memcpy(record.values.data(), bytes.data() + at, count * sizeof(double));
        at += count * sizeof(double);
        return true;
    };
    bool whole = false;
    switch (record.kind) {
        case RecordKind::Header:
            whole = Take(bytes, at, record.step_values) && Take(bytes, at, record.globals);
            if (whole && (record.step_values > MostValues || record.globals > MostValues)) {
                broken_ = true;
                return false;
            }
            // Kept for the Plotted and Returned records that follow, whose lengths depend on them.
            if (whole) {
                step_values_ = record.step_values;
                globals_ = record.globals;
            }
            break;
        case RecordKind::CaseBegins:
            whole = Take(bytes, at, record.case_index) && Take(bytes, at, record.printed);
            break;
        case RecordKind::Plotted:
            whole = Take(bytes, at, record.x) && Take(bytes, at, record.y) &&
                    Take(bytes, at, record.colour) && take_values(step_values_);
            break;
        case RecordKind::Returned:
            whole = take_values(globals_);
            break;
        case RecordKind::Threw: {
            std::uint32_t size = 0;
            whole = Take(bytes, at, size);
            // Without this bound a false size would leave the reader waiting while pending_ grows.
            if (whole && size > MostText) {
                broken_ = true;
                return false;
            }
            whole = whole && bytes.size() - at >= size;
            if (whole) {
                record.text.assign(bytes.substr(at, size));
                at += size;
            }
            break;
        }
        case RecordKind::CaseEnds:
            whole = Take(bytes, at, record.printed);
            break;
        case RecordKind::OutOfMemory:
        case RecordKind::CallLimit:
            whole = true;
            break;
        // An unknown kind has no known length, so the start of the next record cannot be found.
        default:
            broken_ = true;
            return false;
    }
    if (!whole) {
        return false;
    }
    read_ = at;
    return true;
}

}  // namespace exercise
