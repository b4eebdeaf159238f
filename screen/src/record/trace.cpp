/*
 * Turns calls into text lines and hands them to the one shared trace, program_trace. TraceCall
 * first asks TraceEnabled, which configures the trace on first use, then bounds the line's length,
 * reserves that much of the trace's buffer, formats in place and commits the bytes used.
 * TracePixel takes the same steps with a fixed bound and its own formatter. The formatters write
 * through a bare pointer without checking room, so the bound must never be less than what they
 * write.
 */
#include "trace.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "decimal_digits.hpp"
#include "program_settings.hpp"
#include "screen/cp866.hpp"

namespace screen::detail {

TraceFile program_trace;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

// Most a code page 866 byte can take in the trace: three bytes of UTF-8, or
// four as an escape (\xNN).
constexpr std::size_t MostPerTextByte = 4;
constexpr std::size_t MostPerInteger = MostIntegerLength;

char* Put(char* out, std::string_view bytes) {
    return std::copy(bytes.begin(), bytes.end(), out);
}

char* PutQuoted(char* out, std::string_view cp866_text) {
    *out++ = '"';
    for (const char c : cp866::ToUtf8(cp866_text)) {
        // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative,
        // pass the test for below 0x20 and be escaped. A newline becomes \x0a.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = c;
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr std::string_view HexDigits = "0123456789abcdef";
            out = Put(out, "\\x");
            *out++ = HexDigits[byte >> 4U];
            *out++ = HexDigits[byte & 0x0FU];
        } else {
            *out++ = c;
        }
    }
    *out++ = '"';
    return out;
}

}  // namespace

std::size_t MostTraceLineLength(std::string_view name, std::span<const TraceArg> args) {
    // The 2 is for the parentheses; args.size() allows one comma more than is needed. PutPixel
    // with three integers gives 8 + 2 + 3 = 13, plus three times MostPerInteger.
    std::size_t most = name.size() + 2 + args.size();
    for (const auto& arg : args) {
        const auto* text = std::get_if<TraceText>(&arg);
        // The 2 here is for the quotes.
        most += text == nullptr ? MostPerInteger : 2 + MostPerTextByte * text->cp866.size();
    }
    return most;
}

char* FormatTraceCall(char* out, std::string_view name, std::span<const TraceArg> args) {
    out = Put(out, name);
    *out++ = '(';
    bool first = true;
    for (const auto& arg : args) {
        if (!first) {
            *out++ = ',';
        }
        first = false;
        if (const auto* number = std::get_if<std::int64_t>(&arg)) {
            out = PutInteger(out, *number);
        } else {
            out = PutQuoted(out, std::get<TraceText>(arg).cp866);
        }
    }
    *out++ = ')';
    return out;
}

std::string FormatTraceCall(std::string_view name, std::span<const TraceArg> args) {
    std::string line(MostTraceLineLength(name, args), '\0');
    // The string was made for the worst case; this cuts it to the length written.
    line.resize(static_cast<std::size_t>(FormatTraceCall(line.data(), name, args) - line.data()));
    return line;
}

bool TraceEnabled() {
    if (!program_trace.configured()) {
        program_trace.configure(ProgramSettings().outputs.trace);
    }
    return program_trace.is_open();
}

void TraceCall(std::string_view name, std::initializer_list<TraceArg> args) {
    if (!TraceEnabled()) {
        return;
    }
    // Formatted straight into the trace's buffer: a traced PutPixel costs a
    // few stores, no allocation and no system call.
    const std::size_t most = MostTraceLineLength(name, args);
    if (char* space = program_trace.line_space(most); space != nullptr) {
        program_trace.commit_line(
            static_cast<std::size_t>(FormatTraceCall(space, name, args) - space));
    } else {
        // Without space in the buffer, the line is built in a string of its own.
        program_trace.write_line(FormatTraceCall(name, args));
    }
}

}  // namespace screen::detail

namespace screen::detail {

void TracePixel(std::int16_t x, std::int16_t y, std::uint8_t colour) {
    char* const space = TraceEnabled() ? program_trace.line_space(MostPixelTraceLength) : nullptr;
    if (space == nullptr) {
        return;
    }
    // PutPixel(121,49,15) commits 19 of the 27 bytes asked for.
    program_trace.commit_line(static_cast<std::size_t>(PutPixelTrace(space, x, y, colour) - space));
}

}  // namespace screen::detail
