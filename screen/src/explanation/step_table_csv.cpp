#include "step_table_csv.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <variant>

#include "decimal_digits.hpp"

namespace screen::detail {
namespace {

constexpr std::size_t MostNumberLength = MostIntegerLength;

// The field from out on, which has room for 2 + 2 * text.size() bytes.
char* PutField(char* out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::copy(text.begin(), text.end(), out);
    }
    *out++ = '"';
    for (const char c : text) {
        if (c == '"') {
            *out++ = '"';
        }
        *out++ = c;
    }
    *out++ = '"';
    return out;
}

char* PutNumber(char* out, long long value) {
    return PutInteger(out, value);
}

bool AllNumbers(std::span<const TraceArg> args) {
    return std::all_of(args.begin(), args.end(), [](const TraceArg& arg) {
        return std::holds_alternative<std::int64_t>(arg);
    });
}

// The call as the trace writes it, as a field. A call of numbers alone is
// written in place, quoted when it has a comma; one with a text is
// formatted first and then quoted as its characters need.
char* PutCall(char* out, const TableStep& step) {
    if (AllNumbers(step.args)) {
        const bool quoted = step.args.size() > 1;
        if (quoted) {
            *out++ = '"';
        }
        out = FormatTraceCall(out, step.name, step.args);
        if (quoted) {
            *out++ = '"';
        }
        return out;
    }
    return PutField(out, FormatTraceCall(step.name, step.args));
}

// A PutPixel's call and pixel fields, "PutPixel(x,y,colour)",x,y,colour:
// the pixel's numbers written once and copied.
constexpr std::string_view PixelCallStart = "\"PutPixel(";
constexpr std::array<char, 16> PixelCallSlot = [] {
    std::array<char, 16> slot{};
    for (std::size_t i = 0; i < PixelCallStart.size(); ++i) {
        slot[i] = PixelCallStart[i];
    }
    return slot;
}();
constexpr std::size_t MostPixelNumbersLength = 2 * 7 + 3;  // "-32768," twice, "255"
constexpr std::size_t PixelNumbersCopy = 24;  // a copy of fixed size, at least the above
constexpr std::size_t MostPixelCallLength = 16 + MostPixelNumbersLength + 3 + PixelNumbersCopy;
// The x, y and colour fields of another call: ",x,y,colour" or ",,,".
constexpr std::size_t MostPixelFieldsLength = 3 * (1 + MostNumberLength);

char* PutPixelCall(char* out, const PlottedPixel& pixel) {
    static_assert(PixelNumbersCopy >= MostPixelNumbersLength);
    std::memcpy(out, PixelCallSlot.data(), PixelCallSlot.size());
    char* const numbers = out + PixelCallStart.size();
    out = PutInteger(numbers, pixel.x);
    *out++ = ',';
    out = PutInteger(out, pixel.y);
    *out++ = ',';
    out = PutInteger(out, pixel.colour);
    const auto length = static_cast<std::size_t>(out - numbers);
    *out++ = ')';
    *out++ = '"';
    *out++ = ',';
    // A copy of fixed size (a few moves, not a call), through a buffer of
    // its own since it may overlap its source.
    std::array<char, PixelNumbersCopy> copy{};
    std::memcpy(copy.data(), numbers, copy.size());
    std::memcpy(out, copy.data(), copy.size());
    return out + length;
}

}  // namespace

std::string CsvField(std::string_view text) {
    std::string field(2 + 2 * text.size(), '\0');
    field.resize(static_cast<std::size_t>(PutField(field.data(), text) - field.data()));
    return field;
}

std::string CsvHeader(const WatchRegistry& registry) {
    std::string header = "step,call,x,y,colour,routine,routine_call";
    for (const auto& value : registry.values()) {
        header += ',';
        header += CsvField(value.name());
    }
    if (registry.has_walk()) {
        header += ",move";
    }
    return header;
}

std::size_t MostCsvRowLength(const TableStep& step, WatchedTexts& texts) {
    const std::size_t call =
        step.pixel_call ? MostPixelCallLength : 2 * MostTraceLineLength(step.name, step.args) + 2;
    return MostWatchedNumberLength + 1 + call + MostPixelFieldsLength + 1 +
           texts.most_routine_field(step.owner) + texts.most_csv_values() + 3;
}

char* PutCsvRow(char* out, const TableStep& step, std::span<const Real> sample,
                WatchedTexts& texts) {
    out = texts.put_step_number(out, step.number);
    *out++ = ',';
    if (step.pixel_call) {
        out = PutPixelCall(out, *step.pixel);
    } else {
        out = PutCall(out, step);
        if (step.pixel) {
            for (const std::int32_t number : {step.pixel->x, step.pixel->y, step.pixel->colour}) {
                *out++ = ',';
                out = PutNumber(out, number);
            }
        } else {
            out = std::fill_n(out, 3, ',');
        }
    }
    *out++ = ',';
    out = texts.put_routine_field(out, step.owner);
    out = texts.put_csv_values(out, step.owner, sample);
    if (texts.has_walk()) {
        *out++ = ',';
        if (step.move != 0) {
            *out++ = step.move;
        }
    }
    *out++ = '\n';
    return out;
}

std::string CsvRow(const WatchRegistry& registry, const TableStep& step,
                   std::span<const Real> sample) {
    WatchedTexts texts(registry);
    std::string row(MostCsvRowLength(step, texts), '\0');
    row.resize(static_cast<std::size_t>(PutCsvRow(row.data(), step, sample, texts) - row.data()) -
               1);
    return row;
}

}  // namespace screen::detail
