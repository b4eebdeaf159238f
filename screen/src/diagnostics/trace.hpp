#pragma once

// RASTERLAB_TRACE=FILE: every graphics and console call is appended to FILE
// as Name(arg,arg,...): integers in decimal, texts in double quotes as UTF-8.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>

namespace screen::detail {

// A text argument is code page 866; it is written as UTF-8.
struct TraceText {
    std::string_view cp866;
};
using TraceArg = std::variant<std::int64_t, TraceText>;

[[nodiscard]] bool TraceEnabled();
void TraceCall(std::string_view name, std::initializer_list<TraceArg> args);

}  // namespace screen::detail
