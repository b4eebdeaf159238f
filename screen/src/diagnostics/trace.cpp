/*
 * Turns a traced call into one line of text and hands it to the single shared trace file.
 * TraceCall asks TraceEnabled first, which reads the environment on first use, and formats the
 * arguments only after that, so a run without a trace builds no line.
 */
#include "trace.hpp"

#include <array>
#include <charconv>
#include <string>

#include "screen/cp866.hpp"

namespace screen::detail {

TraceFile program_trace;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

void AppendQuoted(std::string& out, std::string_view cp866_text) {
    out.push_back('"');
    for (const char c : cp866::ToUtf8(cp866_text)) {
        // Without the cast a signed char would make UTF-8 bytes from 0x80 up negative, and the
        // test below 0x20 would escape them.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr std::string_view HexDigits = "0123456789abcdef";
            out += "\\x";
            // High half first: byte 0x1B gives 1, then b.
            out.push_back(HexDigits[byte >> 4U]);
            out.push_back(HexDigits[byte & 0x0FU]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

void AppendInteger(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

}  // namespace

std::string FormatTraceCall(std::string_view name, std::initializer_list<TraceArg> args) {
    std::string line(name);
    line.push_back('(');
    bool first = true;
    for (const auto& arg : args) {
        if (!first) {
            line.push_back(',');
        }
        first = false;
        if (const auto* number = std::get_if<std::int64_t>(&arg)) {
            AppendInteger(line, *number);
        } else {
            AppendQuoted(line, std::get<TraceText>(arg).cp866);
        }
    }
    line.push_back(')');
    return line;
}

bool TraceEnabled() {
    // A failed open counts as configured too, so it is not tried again at each call.
    if (!program_trace.configured()) {
        program_trace.configure_from_environment();
    }
    return program_trace.is_open();
}

void TraceCall(std::string_view name, std::initializer_list<TraceArg> args) {
    if (TraceEnabled()) {
        program_trace.write_line(FormatTraceCall(name, args));
    }
}

}  // namespace screen::detail
