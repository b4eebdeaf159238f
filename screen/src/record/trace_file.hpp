#pragma once

// The trace file of RASTERLAB_TRACE: opened for appending (its directory
// made if missing), written through a buffer of its own in large blocks of
// whole lines, flushed at each wait and when the program ends, however it
// ends. It is appended to in place, so that it can be followed while the
// program runs: a write the file refuses (a full disk, a size limit) cuts
// it back to where this run began (or removes the file this run made) and
// the trace stops there, so that the file holds this run's whole trace or
// none of it, never a torn line.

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

    // The file RASTERLAB_TRACE names: opens it, keeps it if it is already
    // the open one, closes the trace if path is empty. A file that cannot be
    // opened is said on standard error.
    void configure(const std::string& path);
    [[nodiscard]] bool configured() const { return configured_; }
    [[nodiscard]] bool is_open() const { return fd_ >= 0; }
    // Whether this run's trace was lost (the run then ends with exit
    // status 3).
    [[nodiscard]] bool lost() const { return lost_; }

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
    // Writes bytes to the file; a failure ends the trace (see above).
    void write_out(std::string_view bytes);
    void lose(int error);

    int fd_ = -1;
    std::string path_;
    long long start_ = -1;            // the file's size when this run opened it; -1: not a file
    bool made_ = false;               // this run made the file
    std::unique_ptr<char[]> buffer_;  // NOLINT(modernize-avoid-c-arrays): raw bytes, not a string
    std::size_t buffered_ = 0;
    bool configured_ = false;
    bool lost_ = false;
};

}  // namespace screen::detail
