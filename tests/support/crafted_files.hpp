#pragma once

// Damaged copies of the drive table's files, and drive directories holding
// them, for tests that feed the programs hostile input.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace testsupport {

// Both data files share a frame: a 16-byte header (magic, version, reserved,
// payload length at byte 8, CRC-32 of the payload at byte 12), then the
// payload.
inline constexpr std::size_t FrameHeaderSize = 16;

// bytes with `patch` written over it at offset (the file grows if needed).
std::string Overwrite(std::string bytes, std::size_t offset, std::string_view patch);

// Makes the frame's length and checksum agree with the payload again, so that
// a damaged payload gets past the frame checks to the parser behind them.
std::string Reseal(std::string bytes);

// A fresh directory removed with everything in it when this goes away.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix);
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ScratchDir(ScratchDir&&) = delete;
    ScratchDir& operator=(ScratchDir&&) = delete;
    ~ScratchDir();

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// Writes each name → bytes into root/BGI (the drive's driver directory);
// root and BGI are left open to everyone, so a program run as another user
// reaches the files and only their own permissions count.
void FillDriverDirectory(const std::filesystem::path& root,
                         const std::map<std::string, std::string>& files);

}  // namespace testsupport
