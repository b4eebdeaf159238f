/*
 * Prepares bytes and directories for tests: it patches strings in memory, gives them a matching
 * envelope, and writes them out as a drive's driver directory. A damaged file usually passes
 * through Overwrite, then Reseal if the frame should still agree with it, then
 * FillDriverDirectory. ScratchDir supplies the directory these land in and clears it when it goes
 * out of scope.
 */
#include "support/crafted_files.hpp"

#include <cstdint>
#include <span>
#include <system_error>
#include <vector>

#include "file_envelope.hpp"
#include "support/process.hpp"

namespace testsupport {

// Ten bytes patched with four at offset 8 grow to twelve, and any gap before the patch is filled
// with zero bytes. A patch that fits leaves the size as it was.
std::string Overwrite(std::string bytes, std::size_t offset, std::string_view patch) {
    if (bytes.size() < offset + patch.size()) {
        bytes.resize(offset + patch.size());
    }
    bytes.replace(offset, patch.size(), patch);
    return bytes;
}

std::string Reseal(std::string bytes) {
    const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
    const auto resealed = screen::detail::ResealEnvelope(file);
    return {resealed.begin(), resealed.end()};
}

ScratchDir::ScratchDir(const std::string& prefix) : path_(MakeTempDir(prefix)) {}

// Every filesystem call here takes the error_code, so a failed clean-up is dropped instead of
// throwing out of a destructor.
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
    constexpr auto OpenToAll =
        std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
        std::filesystem::perms::others_exec;
    // Set explicitly, because mkdtemp makes a directory for its owner alone and the umask trims
    // what create_directories grants.
    std::filesystem::permissions(root, OpenToAll);
    std::filesystem::permissions(directory, OpenToAll);
    for (const auto& [name, bytes] : files) {
        WriteFile((directory / name).string(), bytes);
        std::filesystem::permissions(directory / name, std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    }
}

}  // namespace testsupport
