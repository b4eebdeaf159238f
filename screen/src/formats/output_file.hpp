#pragma once

// A file written whole or not at all, for every file the programs and their
// tools write (snapshots, screenshots, the step table, the comparison, the
// recording, reports).
//
// Its bytes go to a temporary file in the target's own directory: an unnamed
// one (O_TMPFILE) where the file system has them, which nothing outside can
// reach and which vanishes with the process however it ends; else a fresh
// random name made with O_CREAT | O_EXCL | O_NOFOLLOW, so that no link
// planted under any name can redirect it. Only commit(), once every write
// and the close have succeeded, gives it the target's name, by rename: what
// stood under that name before stays untouched until then, and a symbolic
// link there is replaced, never written through. Missing parent directories
// are made. The file is not synced to the disk: it is whole against every
// way the program can end, not against the machine going down.
//
// A target that is a terminal, a pipe or a character device (/dev/stderr,
// /dev/null) cannot be renamed over; where the caller allows it (a path the
// user named) it gets the bytes as they come instead, and a write it refuses
// (/dev/full) is a failure like any other.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace screen::detail {

class OutputFile {
  public:
    enum class Target : std::uint8_t {
        FileOnly,    // a name the program made up: always a file of its own
        StreamsToo,  // a name the user gave: a terminal or pipe there is written to
    };
    // What commit() does to a file already under the name.
    enum class Existing : std::uint8_t {
        Replace,  // the new file takes its place
        Keep,     // it stays, and the commit fails ("it exists already")
    };

    OutputFile() = default;
    ~OutputFile();  // abandons what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;

    // Starts the file that is to become path; false, with the reason in
    // error(), when it cannot be.
    bool open(const std::filesystem::path& path, Target target = Target::FileOnly);
    // Buffered: small writes cost no system call each. False once any write
    // has failed (later writes are then dropped).
    bool write(std::span<const std::uint8_t> bytes);
    bool write(std::string_view text);
    // What is buffered goes to the file now (still under its temporary name).
    bool flush();
    // Gives the file its name. False, with nothing left behind, when a write
    // failed or the file cannot be finished.
    bool commit(Existing existing = Existing::Replace);
    // Drops the temporary file; the target stays as it was.
    void abandon();

    [[nodiscard]] bool is_open() const { return fd_ >= 0; }
    [[nodiscard]] bool failed() const { return failed_; }
    // The system's reason for the first failure ("No space left on device").
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // A write of at least this many bytes goes to the file as it is, not
    // through the buffer.
    static constexpr std::size_t BufferSize = std::size_t{1} << 16U;

  private:
    bool open_temporary();
    bool write_out(std::span<const std::uint8_t> bytes);
    bool give_name(Existing existing);
    void fail(int error_number);
    void close_all();

    std::filesystem::path path_;
    int fd_ = -1;
    int directory_fd_ = -1;
    std::string name_;       // the target's name in its directory
    std::string temporary_;  // the temporary file's name; empty while it has none
    bool stream_ = false;    // written straight to the target
    bool failed_ = false;
    std::string error_;
    std::vector<std::uint8_t> buffer_;
};

// The whole of bytes as path, through an OutputFile. False, with the reason
// in error, when it cannot be written; path is then as it was.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                    std::string& error, OutputFile::Target target = OutputFile::Target::FileOnly,
                    OutputFile::Existing existing = OutputFile::Existing::Replace);
bool WriteWholeFile(const std::filesystem::path& path, std::string_view text, std::string& error,
                    OutputFile::Target target = OutputFile::Target::FileOnly,
                    OutputFile::Existing existing = OutputFile::Existing::Replace);

}  // namespace screen::detail
