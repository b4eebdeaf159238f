#pragma once

// RASTERLAB_TRACE=FILE: every graphics and console call is appended to FILE
// as Name(arg,arg,...): integers in decimal, texts in double quotes as UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "decimal_digits.hpp"
#include "trace_file.hpp"

namespace screen::detail {

// A text argument is code page 866; it is written as UTF-8.
struct TraceText {
    std::string_view cp866;
};
using TraceArg = std::variant<std::int64_t, TraceText>;

// The program's one trace. Defined in trace.cpp; inline access keeps the
// check of an untraced PutPixel a load and a test.
extern TraceFile program_trace;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Opens the trace on first use, as the settings' RASTERLAB_TRACE says.
[[nodiscard]] bool TraceEnabled();

// Whether calls are traced, cheaply once the trace is configured.
inline bool Tracing() {
    return program_trace.is_open() || (!program_trace.configured() && TraceEnabled());
}

void TraceCall(std::string_view name, std::initializer_list<TraceArg> args);
// TraceCall("PutPixel", {x, y, colour}), the call of most lines by far,
// without the general arguments' way.
void TracePixel(std::int16_t x, std::int16_t y, std::uint8_t colour);
// That line, "PutPixel(x,y,colour)", written from out on, which has room
// for MostPixelTraceLength bytes; returns its end.
inline constexpr std::size_t MostPixelTraceLength =
    9 + std::size_t{2} * 7 + 4;  // "-32768," twice, "255)"
[[gnu::always_inline]] inline char* PutPixelTrace(char* out, std::int16_t x, std::int16_t y,
                                                  std::uint8_t colour) {
    constexpr std::string_view Name = "PutPixel(";
    std::memcpy(out, Name.data(), Name.size());
    out += Name.size();
    out = PutInteger(out, x);
    *out++ = ',';
    out = PutInteger(out, y);
    *out++ = ',';
    out = PutUnsigned(out, colour);
    *out++ = ')';
    return out;
}

// The trace line of one call: Name(arg,arg,...), integers in decimal, texts
// in double quotes as UTF-8 with backslash, quote and control characters
// escaped so that every call stays one line.
std::string FormatTraceCall(std::string_view name, std::span<const TraceArg> args);
// The same line, written from out on; returns its end. out must have room
// for MostTraceLineLength bytes.
char* FormatTraceCall(char* out, std::string_view name, std::span<const TraceArg> args);
std::size_t MostTraceLineLength(std::string_view name, std::span<const TraceArg> args);

// The same for arguments written in place.
inline std::span<const TraceArg> TraceArgs(std::initializer_list<TraceArg> args) {
    return {args.begin(), args.size()};
}
inline std::string FormatTraceCall(std::string_view name, std::initializer_list<TraceArg> args) {
    return FormatTraceCall(name, TraceArgs(args));
}
inline char* FormatTraceCall(char* out, std::string_view name,
                             std::initializer_list<TraceArg> args) {
    return FormatTraceCall(out, name, TraceArgs(args));
}
inline std::size_t MostTraceLineLength(std::string_view name,
                                       std::initializer_list<TraceArg> args) {
    return MostTraceLineLength(name, TraceArgs(args));
}

}  // namespace screen::detail
