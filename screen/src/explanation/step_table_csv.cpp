#include "step_table_csv.hpp"

#include <algorithm>
#include <cstdint>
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

std::string_view BuildCsvRow(std::string& buffer, const TableStep& step,
                             std::span<const Real> sample, WatchedTexts& texts) {
    const std::size_t most = MostNumberLength + 3 + 2 * MostTraceLineLength(step.name, step.args) +
                             3 * (1 + MostNumberLength) + 2 + texts.most_routine_field(step.owner) +
                             texts.most_csv_values() + 2;
    if (buffer.size() < most) {
        buffer.resize(most);
    }
    char* const begin = buffer.data();
    char* out = PutNumber(begin, step.number);
    *out++ = ',';
    out = PutCall(out, step);
    if (step.pixel) {
        for (const std::int32_t number : {step.pixel->x, step.pixel->y, step.pixel->colour}) {
            *out++ = ',';
            out = PutNumber(out, number);
        }
    } else {
        out = std::fill_n(out, 3, ',');
    }
    *out++ = ',';
    out = texts.put_routine_field(out, step.owner);
    out = texts.put_csv_values(out, step.owner, sample);
    if (texts.registry().has_walk()) {
        *out++ = ',';
        if (step.move != 0) {
            *out++ = step.move;
        }
    }
    return {begin, static_cast<std::size_t>(out - begin)};
}

std::string CsvRow(const WatchRegistry& registry, const TableStep& step,
                   std::span<const Real> sample) {
    WatchedTexts texts(registry);
    std::string buffer;
    return std::string(BuildCsvRow(buffer, step, sample, texts));
}

}  // namespace screen::detail
