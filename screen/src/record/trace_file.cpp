#include "trace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "output_report.hpp"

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
    flush();
    if (fd_ >= 0) {
        static_cast<void>(::close(fd_));
        fd_ = -1;
    }
    if (open_trace == this) {
        open_trace = nullptr;
    }
}

void TraceFile::configure(const std::string& path) {
    configured_ = true;
    if (path.empty()) {
        close();
        path_.clear();
        return;
    }
    if ((fd_ >= 0 || lost_) && path_ == path) {
        return;
    }
    close();
    path_ = path;
    lost_ = false;
    const std::filesystem::path file(path);
    std::error_code made;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), made);
    }
    // A path the user names: a link there, a terminal or a pipe is what
    // the trace goes to.
    struct stat before {};
    made_ = ::stat(path.c_str(), &before) != 0 && errno == ENOENT;
    const int fd =
        made ? -1 : ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        made_ = false;
        lose(made ? made.value() : errno);
        return;
    }
    struct stat status {};
    start_ = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : -1;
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
            lose(written < 0 ? errno : EIO);
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The program runs on without its trace; a file holds again what it held
// before this run (a stream keeps what it got).
void TraceFile::lose(int error) {
    SayOutputLost("RASTERLAB_TRACE", path_, std::generic_category().message(error));
    lost_ = true;
    buffered_ = 0;
    if (fd_ >= 0) {
        if (made_) {
            static_cast<void>(::unlink(path_.c_str()));
        } else if (start_ >= 0) {
            static_cast<void>(::ftruncate(fd_, static_cast<off_t>(start_)));
        }
        static_cast<void>(::close(fd_));
        fd_ = -1;
    }
    if (open_trace == this) {
        open_trace = nullptr;
    }
}

}  // namespace screen::detail
