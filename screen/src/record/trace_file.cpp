#include "trace_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace screen::detail {

namespace {

// A program whose display is lost ends through quick_exit, which runs no
// destructors: the trace open then must still get its last lines out.
TraceFile* open_trace = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void FlushOpenTrace() {
    if (open_trace != nullptr) {
        open_trace->flush();
    }
}

}  // namespace

TraceFile::~TraceFile() {
    close();
}

void TraceFile::close() {
    if (fd_ >= 0) {
        flush();
        static_cast<void>(::close(fd_));
        fd_ = -1;
    }
    if (open_trace == this) {
        open_trace = nullptr;
    }
}

void TraceFile::configure_from_environment() {
    configured_ = true;
    const char* wanted = std::getenv("RASTERLAB_TRACE");
    if (wanted == nullptr || *wanted == '\0') {
        close();
        path_.clear();
        return;
    }
    if (fd_ >= 0 && path_ == wanted) {
        return;
    }
    close();
    path_ = wanted;
    write_failed_ = false;
    const int fd = ::open(wanted, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        static_cast<void>(std::fprintf(stderr, "rasterlab: cannot open trace %s: %s\n", wanted,
                                       std::strerror(error)));
        return;
    }
    // A traced PutPixel loop must not make a system call a pixel.
    if (!buffer_) {
        buffer_ = std::make_unique<char[]>(BufferSize);  // NOLINT(modernize-avoid-c-arrays)
    }
    fd_ = fd;
    static const bool flushed_at_quick_exit = std::at_quick_exit(FlushOpenTrace) == 0;
    static_cast<void>(flushed_at_quick_exit);
    open_trace = this;
}

void TraceFile::write_line(std::string_view line) {
    if (fd_ < 0) {
        return;
    }
    if (buffered_ + line.size() + 1 > BufferSize) {
        flush();
        if (line.size() + 1 > BufferSize) {
            write_out(line);  // longer than the whole buffer: straight through
            write_out("\n");
            return;
        }
    }
    std::copy(line.begin(), line.end(), buffer_.get() + buffered_);
    buffered_ += line.size();
    buffer_[buffered_++] = '\n';
}

char* TraceFile::line_space(std::size_t most) {
    if (fd_ < 0 || most + 1 > BufferSize) {
        return nullptr;
    }
    if (buffered_ + most + 1 > BufferSize) {
        flush();
    }
    return buffer_.get() + buffered_;
}

void TraceFile::commit_line(std::size_t length) {
    buffered_ += length;
    buffer_[buffered_++] = '\n';
}

void TraceFile::flush() {
    if (fd_ >= 0 && buffered_ > 0) {
        write_out(std::string_view(buffer_.get(), buffered_));
    }
    buffered_ = 0;
}

void TraceFile::write_out(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (!write_failed_) {
                write_failed_ = true;
                const int error = written < 0 ? errno : EIO;
                static_cast<void>(std::fprintf(stderr, "rasterlab: cannot write trace %s: %s\n",
                                               path_.c_str(), std::strerror(error)));
            }
            return;  // what cannot be written is dropped: the program runs on
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace screen::detail
