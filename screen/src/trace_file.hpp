#pragma once

// The trace file of RASTERLAB_TRACE: opened for appending, written through a
// large buffer, flushed at each wait and when the program ends.

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "trace.hpp"

namespace screen::detail {

class TraceFile {
  public:
    // Follows RASTERLAB_TRACE as it is now: opens the file it names, keeps
    // it if it is already the open one, closes the trace if it is unset. A
    // file that cannot be opened is reported once on standard error.
    void configure_from_environment();
    [[nodiscard]] bool configured() const { return configured_; }
    [[nodiscard]] bool is_open() const { return file_ != nullptr; }

    // One line; the line end is added.
    void write_line(std::string_view line);
    void flush();

  private:
    struct Closer {
        void operator()(std::FILE* file) const;
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string path_;
    bool configured_ = false;
    bool write_failed_ = false;
};

// The trace line of one call: Name(arg,arg,...), integers in decimal, texts
// in double quotes as UTF-8 with backslash, quote and control characters
// escaped so that every call stays one line.
std::string FormatTraceCall(std::string_view name, std::span<const TraceArg> args);
inline std::string FormatTraceCall(std::string_view name, std::initializer_list<TraceArg> args) {
    return FormatTraceCall(name, std::span<const TraceArg>(args.begin(), args.size()));
}

}  // namespace screen::detail
