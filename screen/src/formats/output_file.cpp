#include "output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

namespace screen::detail {
namespace {

namespace fs = std::filesystem;

// Unnamed files need Linux and a /proc to give them a name by; the browser
// build's file system has neither.
#if defined(O_TMPFILE) && defined(__linux__) && !defined(__EMSCRIPTEN__)
constexpr bool HasUnnamedFiles = true;
#else
constexpr bool HasUnnamedFiles = false;
#endif

std::string ErrorText(int error_number) {
    return std::generic_category().message(error_number);
}

// Renames from over to in directory, leaving a file already called to as
// it is (EEXIST) unless replace. Where the system cannot keep it atomically
// (the browser's file system), it is replaced.
int RenameInto(int directory, const char* from, const char* to, bool replace) {
#ifdef RENAME_NOREPLACE
    if (!replace) {
        return ::renameat2(directory, from, directory, to, RENAME_NOREPLACE);
    }
#endif
    static_cast<void>(replace);
    return ::renameat(directory, from, directory, to);
}

// A name no other file in the directory is likely to have; the open that
// uses it still refuses one that exists.
std::string FreshName(const std::string& target) {
    static std::random_device source;
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = target + ".tmp";
    for (int i = 0; i < 8; ++i) {
        name += Letters[source() % (sizeof Letters - 1)];
    }
    return name;
}

// How many fresh names to try before taking the directory for one that
// refuses them all for some other reason.
constexpr int NameAttempts = 64;

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int& error_number) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_number = errno;
            return false;
        }
        if (written == 0) {
            error_number = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

OutputFile::~OutputFile() {
    abandon();
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      directory_fd_(std::exchange(other.directory_fd_, -1)),
      name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)),
      stream_(other.stream_),
      failed_(other.failed_),
      error_(std::move(other.error_)),
      buffer_(std::move(other.buffer_)) {
    other.temporary_.clear();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        abandon();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        directory_fd_ = std::exchange(other.directory_fd_, -1);
        name_ = std::move(other.name_);
        temporary_ = std::move(other.temporary_);
        other.temporary_.clear();
        stream_ = other.stream_;
        failed_ = other.failed_;
        error_ = std::move(other.error_);
        buffer_ = std::move(other.buffer_);
    }
    return *this;
}

void OutputFile::fail(int error_number) {
    if (!failed_) {
        failed_ = true;
        error_ = ErrorText(error_number);
    }
}

bool OutputFile::open(const fs::path& path, Target target) {
    abandon();
    path_ = path;
    failed_ = false;
    error_.clear();
    stream_ = false;
    name_ = path.filename().string();
    if (name_.empty() || name_ == "." || name_ == "..") {
        fail(path.empty() ? ENOENT : EISDIR);
        return false;
    }
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code made;
    fs::create_directories(directory, made);
    if (made) {
        fail(made.value());
        return false;
    }
    directory_fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory_fd_ < 0) {
        fail(errno);
        return false;
    }
    // What stands under the name now, followed to where a link leads.
    struct stat target_status {};
    if (::fstatat(directory_fd_, name_.c_str(), &target_status, 0) == 0) {
        if (S_ISDIR(target_status.st_mode)) {
            fail(EISDIR);
            close_all();
            return false;
        }
        const bool streams = S_ISCHR(target_status.st_mode) || S_ISFIFO(target_status.st_mode) ||
                             S_ISSOCK(target_status.st_mode);
        if (target == Target::StreamsToo && (streams || S_ISBLK(target_status.st_mode))) {
            if (S_ISBLK(target_status.st_mode)) {
                // A disk is no place for a table or a film.
                failed_ = true;
                error_ = "it is a block device";
                close_all();
                return false;
            }
            fd_ = ::openat(directory_fd_, name_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0) {
                fail(errno);
                close_all();
                return false;
            }
            stream_ = true;
            return true;
        }
    }
    if (!open_temporary()) {
        close_all();
        return false;
    }
    return true;
}

bool OutputFile::open_temporary() {
    if constexpr (HasUnnamedFiles) {
        fd_ = ::openat(directory_fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // It gets its name through /proc at the end: without a /proc here
        // a named temporary file does instead.
        if (fd_ >= 0 && ::access(("/proc/self/fd/" + std::to_string(fd_)).c_str(), F_OK) == 0) {
            return true;
        }
        if (fd_ >= 0) {
            static_cast<void>(::close(fd_));
            fd_ = -1;
        }
    }
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string name = FreshName(name_);
        fd_ = ::openat(directory_fd_, name.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    fail(errno);
    return false;
}

bool OutputFile::write(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0 || failed_) {
        return false;
    }
    if (buffer_.size() + bytes.size() > BufferSize && !flush()) {
        return false;
    }
    if (bytes.size() >= BufferSize) {
        return write_out(bytes);  // nothing gained by copying it first
    }
    if (buffer_.capacity() < BufferSize) {
        buffer_.reserve(BufferSize);
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return true;
}

bool OutputFile::flush() {
    if (fd_ < 0 || failed_) {
        return false;
    }
    const bool written = write_out(buffer_);
    buffer_.clear();
    return written;
}

bool OutputFile::write_out(std::span<const std::uint8_t> bytes) {
    int error_number = 0;
    if (!WriteAll(fd_, bytes, error_number)) {
        fail(error_number);
        return false;
    }
    return true;
}

bool OutputFile::write(std::string_view text) {
    return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()),  // NOLINT: bytes
                           text.size()));
}

// The unnamed file is linked under a fresh name first, since a link cannot
// replace a name; the rename then puts it in the target's place at once.
bool OutputFile::give_name(Existing existing) {
    const bool replace = existing == Existing::Replace;
    if (temporary_.empty()) {
        const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
        if (!replace) {
            // An unnamed file is linked under its name at once, which fails
            // when something is there already.
            if (::linkat(AT_FDCWD, proc.c_str(), directory_fd_, name_.c_str(), AT_SYMLINK_FOLLOW) !=
                0) {
                fail(errno);
                return false;
            }
            if (::close(std::exchange(fd_, -1)) != 0) {
                fail(errno);
                return false;
            }
            return true;
        }
        for (int attempt = 0; attempt < NameAttempts && temporary_.empty(); ++attempt) {
            std::string name = FreshName(name_);
            if (::linkat(AT_FDCWD, proc.c_str(), directory_fd_, name.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                temporary_ = std::move(name);
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (temporary_.empty()) {
            fail(errno);
            return false;
        }
    }
    if (::close(std::exchange(fd_, -1)) != 0) {
        fail(errno);
        return false;
    }
    if (RenameInto(directory_fd_, temporary_.c_str(), name_.c_str(), replace) != 0) {
        fail(errno);
        return false;
    }
    temporary_.clear();
    return true;
}

bool OutputFile::commit(Existing existing) {
    if (fd_ < 0) {
        if (!failed_) {
            fail(EBADF);
        }
        abandon();
        return false;
    }
    if (flush()) {
        if (stream_) {
            if (::close(std::exchange(fd_, -1)) != 0) {
                fail(errno);
            }
        } else {
            static_cast<void>(give_name(existing));
        }
    }
    const bool whole = !failed_;
    abandon();
    return whole;
}

void OutputFile::abandon() {
    buffer_.clear();
    if (fd_ >= 0) {
        static_cast<void>(::close(fd_));
        fd_ = -1;
    }
    if (!temporary_.empty() && directory_fd_ >= 0) {
        static_cast<void>(::unlinkat(directory_fd_, temporary_.c_str(), 0));
    }
    temporary_.clear();
    close_all();
}

void OutputFile::close_all() {
    if (fd_ >= 0) {
        static_cast<void>(::close(fd_));
        fd_ = -1;
    }
    if (directory_fd_ >= 0) {
        static_cast<void>(::close(directory_fd_));
        directory_fd_ = -1;
    }
}

bool WriteWholeFile(const fs::path& path, std::span<const std::uint8_t> bytes, std::string& error,
                    OutputFile::Target target, OutputFile::Existing existing) {
    OutputFile file;
    if (file.open(path, target) && file.write(bytes) && file.commit(existing)) {
        return true;
    }
    error = file.error();
    return false;
}

bool WriteWholeFile(const fs::path& path, std::string_view text, std::string& error,
                    OutputFile::Target target, OutputFile::Existing existing) {
    return WriteWholeFile(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),  // NOLINT
        error, target, existing);
}

}  // namespace screen::detail
