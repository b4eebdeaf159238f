#include "support/crafted_files.hpp"

#include <zlib.h>

#include <system_error>

#include "support/process.hpp"

namespace testsupport {
namespace {

void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFFU);
    }
}

}  // namespace

std::string Overwrite(std::string bytes, std::size_t offset, std::string_view patch) {
    if (bytes.size() < offset + patch.size()) {
        bytes.resize(offset + patch.size());
    }
    bytes.replace(offset, patch.size(), patch);
    return bytes;
}

std::string Reseal(std::string bytes) {
    if (bytes.size() < FrameHeaderSize) {
        return bytes;
    }
    const auto payload = std::string_view(bytes).substr(FrameHeaderSize);
    const uLong crc =
        crc32_z(crc32_z(0, nullptr, 0),
                reinterpret_cast<const Bytef*>(
                    payload.data()),  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
                payload.size());
    PutU32(bytes, 8, static_cast<std::uint32_t>(payload.size()));
    PutU32(bytes, 12, static_cast<std::uint32_t>(crc));
    return bytes;
}

ScratchDir::ScratchDir(const std::string& prefix) : path_(MakeTempDir(prefix)) {}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // A test may have taken permissions away; give them back to clean up.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

void FillDriverDirectory(const std::filesystem::path& root,
                         const std::map<std::string, std::string>& files) {
    const auto directory = root / "BGI";
    std::filesystem::create_directories(directory);
    constexpr auto open = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                          std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                          std::filesystem::perms::others_exec;
    std::filesystem::permissions(root, open);
    std::filesystem::permissions(directory, open);
    for (const auto& [name, bytes] : files) {
        WriteFile((directory / name).string(), bytes);
        std::filesystem::permissions(directory / name, std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    }
}

}  // namespace testsupport
