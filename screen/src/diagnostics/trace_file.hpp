#pragma once

// The trace file of RASTERLAB_TRACE: opened for appending, written through a
// large buffer, flushed at each wait and when the program ends.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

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

}  // namespace screen::detail
