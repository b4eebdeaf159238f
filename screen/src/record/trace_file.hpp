#pragma once

// The trace file of RASTERLAB_TRACE: opened for appending, written through a
// buffer of its own in large blocks, flushed at each wait and when the
// program ends, by exit or by quick_exit.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace screen::detail {

class TraceFile {
  public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    TraceFile(TraceFile&&) = delete;
    TraceFile& operator=(TraceFile&&) = delete;
    ~TraceFile();

    // Follows RASTERLAB_TRACE as it is now: opens the file it names, keeps
    // it if it is already the open one, closes the trace if it is unset. A
    // file that cannot be opened is reported once on standard error.
    void configure_from_environment();
    [[nodiscard]] bool configured() const { return configured_; }
    [[nodiscard]] bool is_open() const { return fd_ >= 0; }

    // One line; the line end is added.
    void write_line(std::string_view line);
    // Or in two steps, formatted in place: room for a line of at most most
    // bytes (nullptr if the trace is closed or the line could be longer
    // than the buffer), then the length it took.
    [[nodiscard]] char* line_space(std::size_t most);
    void commit_line(std::size_t length);
    void flush();

  private:
    static constexpr std::size_t BufferSize = std::size_t{1} << 16U;

    void close();
    // Writes bytes to the file; a failure is reported the first time.
    void write_out(std::string_view bytes);

    int fd_ = -1;
    std::string path_;
    std::unique_ptr<char[]> buffer_;  // NOLINT(modernize-avoid-c-arrays): raw bytes, not a string
    std::size_t buffered_ = 0;
    bool configured_ = false;
    bool write_failed_ = false;
};

}  // namespace screen::detail
