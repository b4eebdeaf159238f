/*
 * Owns the trace stream from opening to closing. configure_from_environment settles which file is
 * open, and write_line and flush do nothing while none is. Both share write_failed_, so one opened
 * file reports at most one write error, whichever of them meets it first.
 */
#include "trace_file.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace screen::detail {

void TraceFile::Closer::operator()(std::FILE* file) const {
    static_cast<void>(std::fclose(file));
}

void TraceFile::configure_from_environment() {
    configured_ = true;
    const char* wanted = std::getenv("RASTERLAB_TRACE");
    if (wanted == nullptr || *wanted == '\0') {
        file_.reset();
        path_.clear();
        return;
    }
    // path_ keeps its name after a failed open, so file_ is tested too and a later call tries
    // again.
    if (file_ && path_ == wanted) {
        return;
    }
    file_.reset();
    path_ = wanted;
    write_failed_ = false;
    std::FILE* file = std::fopen(wanted, "a");
    if (file == nullptr) {
        const int error = errno;
        static_cast<void>(std::fprintf(stderr, "rasterlab: cannot open trace %s: %s\n", wanted,
                                       std::strerror(error)));
        return;
    }
    // Full buffering: a traced PutPixel loop must not make a system call a pixel.
    static_cast<void>(std::setvbuf(file, nullptr, _IOFBF, 1U << 16U));
    // Stored once the buffer is set, as setvbuf has to precede any other operation on the stream.
    file_.reset(file);
}

void TraceFile::write_line(std::string_view line) {
    if (!file_) {
        return;
    }
    // With the large buffer, a full disk may show only on a later line, or in flush.
    const bool ok = std::fwrite(line.data(), 1, line.size(), file_.get()) == line.size() &&
                    std::fputc('\n', file_.get()) != EOF;
    if (!ok && !write_failed_) {
        write_failed_ = true;
        const int error = errno;
        static_cast<void>(std::fprintf(stderr, "rasterlab: cannot write trace %s: %s\n",
                                       path_.c_str(), std::strerror(error)));
    }
}

void TraceFile::flush() {
    if (file_ && std::fflush(file_.get()) != 0 && !write_failed_) {
        write_failed_ = true;
        const int error = errno;
        static_cast<void>(std::fprintf(stderr, "rasterlab: cannot write trace %s: %s\n",
                                       path_.c_str(), std::strerror(error)));
    }
}

}  // namespace screen::detail
