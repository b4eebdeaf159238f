/*
 * Finds the driver and stroke font files on the host and loads them. Both loaders take the same
 * path: FindFile picks a file, ReadRegularFile takes its bytes up to a cap, and a parser checks
 * them. The caller's object is assigned only after a successful parse, so a failure leaves it
 * unchanged. Failures are returned as graphics result codes, and the font loader also puts the
 * reason in words.
 */
#include "graphics_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "drives.hpp"
#include "program_settings.hpp"
#include "screen/vocabulary.hpp"

namespace screen::detail {
namespace {

namespace fs = std::filesystem;

// A file missing from the given directory is no failure yet; the current directory is tried next.
// If that cannot be determined, the search ends with nullopt instead of an exception.
std::optional<fs::path> FindFile(const std::optional<fs::path>& directory, std::string_view name) {
    if (directory) {
        if (auto found = FindFileNoCase(*directory, name)) {
            return found;
        }
    }
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) {
        return std::nullopt;
    }
    return FindFileNoCase(current, name);
}

// LoadStrokeFont words each failure differently, while LoadDriver turns them all into
// grInvalidDriver.
enum class ReadOutcome : std::uint8_t { Read, Unreadable, NotAFile, TooLarge };

// Owns one descriptor and closes it on every return path. Copies and moves are deleted because two
// owners would close the same number twice; a negative one from a failed open is held but not
// closed.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            static_cast<void>(::close(fd_));
        }
    }
    [[nodiscard]] int get() const { return fd_; }

  private:
    int fd_;
};

// Only a regular file is read; O_NONBLOCK keeps a FIFO of that name from
// blocking the open, and the type is checked on the opened file itself.
// error is the errno of an unreadable file.
ReadOutcome ReadRegularFile(const fs::path& path, std::size_t cap, std::vector<std::uint8_t>& bytes,
                            int& error) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        error = errno;
        return ReadOutcome::Unreadable;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = errno;
        return ReadOutcome::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        return ReadOutcome::NotAFile;
    }
    // Refuses a large file before any memory is taken for it. The sign is tested first, since the
    // cast would turn a negative size into a huge one.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > cap) {
        return ReadOutcome::TooLarge;
    }
    // With an unchanged file of 100 bytes the buffer has 101: the first full read leaves one free,
    // the next returns 0 and the loop ends with filled at 100.
    bytes.assign(static_cast<std::size_t>(info.st_size) + 1, 0);
    std::size_t filled = 0;
    // One byte more than the size is asked for: a file that grew past the
    // cap since fstat is still refused.
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        // A signal can interrupt the read before any data arrives; that is not a fault of the
        // file.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
            return ReadOutcome::Unreadable;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
        // Checked before the buffer grows, so a file that keeps growing cannot push it more than
        // 4096 bytes past the cap.
        if (filled > cap) {
            return ReadOutcome::TooLarge;
        }
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() + 4096);
        }
    }
    // Cuts off the unused zero bytes, so the parser sees just what was read.
    bytes.resize(filled);
    return ReadOutcome::Read;
}

}  // namespace

std::optional<fs::path> DriverDirectory(std::string_view dos_directory) {
    if (dos_directory.empty()) {
        return std::nullopt;
    }
    return ResolveDosDirectory(dos_directory, ProgramSettings().drives);
}

std::optional<fs::path> FindDriver(const std::optional<fs::path>& directory) {
    return FindFile(directory, DriverFileName);
}

std::int16_t LoadDriver(const std::optional<fs::path>& directory, DriverData& driver) {
    const auto path = FindDriver(directory);
    if (!path) {
        return grFileNotFound;
    }
    std::vector<std::uint8_t> bytes;
    int error = 0;
    if (ReadRegularFile(*path, DriverSizeCap, bytes, error) != ReadOutcome::Read) {
        return grInvalidDriver;
    }
    auto parsed = ParseDriver(bytes);
    if (!parsed) {
        return grInvalidDriver;
    }
    driver = std::move(*parsed);
    return grOk;
}

std::int16_t LoadStrokeFont(const std::optional<fs::path>& directory, std::string_view file_name,
                            StrokeFont& font, std::string& why) {
    const auto path = FindFile(directory, file_name);
    if (!path) {
        std::error_code ignored;
        // With a directory /a and current directory /b this reads "LITT.CHR not found in /a nor in
        // the current directory (/b)"; without a directory the middle part drops out.
        why = std::string(file_name) + " not found in " +
              (directory ? directory->string() + " nor in " : std::string()) +
              "the current directory (" + fs::current_path(ignored).string() + ")";
        return grFontNotFound;
    }
    std::vector<std::uint8_t> bytes;
    int error = 0;
    switch (ReadRegularFile(*path, FontSizeCap, bytes, error)) {
        case ReadOutcome::Read:
            break;
        case ReadOutcome::TooLarge:
            why = path->string() + " is larger than a font file can be";
            return grNoFontMem;
        case ReadOutcome::NotAFile:
            why = path->string() + " is not a regular file";
            return grInvalidFont;
        case ReadOutcome::Unreadable:
            // The errno value is set for this outcome alone, so the other cases must not use it.
            why = path->string() + " cannot be read: " + std::generic_category().message(error);
            return grInvalidFont;
    }
    auto parsed = ParseStrokeFont(bytes);
    if (!parsed) {
        why = path->string() + " is not a font file this library can use";
        return grInvalidFont;
    }
    font = std::move(*parsed);
    return grOk;
}

}  // namespace screen::detail
