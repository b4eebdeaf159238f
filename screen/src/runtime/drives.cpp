#include "drives.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

#include "program_directory.hpp"

namespace screen::detail {
namespace {

namespace fs = std::filesystem;

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The drive table, found from the running program's own directory by the
// path between the install directories the build was configured with.
std::optional<fs::path> DrivesRoot() {
    return FromProgramDirectory(RASTERLAB_DRIVES_FROM_PROGRAMS);
}

std::optional<fs::path> DriveDirectory(char letter, const DriveDirectories& drives) {
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (const auto& named = drives[static_cast<std::size_t>(lower - 'a')]; !named.empty()) {
        return fs::path(named);
    }
    auto root = DrivesRoot();
    if (!root) {
        return std::nullopt;
    }
    return *root / std::string(1, lower);
}

std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("\\/", start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsInside(const fs::path& base, const fs::path& candidate) {
    std::error_code error;
    const fs::path real_base = fs::canonical(base, error);
    if (error) {
        return false;
    }
    const fs::path real_candidate = fs::canonical(candidate, error);
    if (error) {
        return false;
    }
    const auto [base_end, candidate_it] = std::mismatch(
        real_base.begin(), real_base.end(), real_candidate.begin(), real_candidate.end());
    return base_end == real_base.end();
}

}  // namespace

std::optional<fs::path> FindFileNoCase(const fs::path& directory, std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    if (error) {
        return std::nullopt;
    }
    // Several names may differ only in case here, unlike on DOS: the exact
    // one wins, else the first in byte order, so the choice never depends on
    // the directory's order.
    std::optional<fs::path> best;
    // Stepped with an error code: a directory that fails part-way through
    // reading ends the search instead of throwing.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& path = entries->path();
        const std::string candidate = path.filename().string();
        if (candidate == name) {
            return path;
        }
        if (EqualNoCase(candidate, name) && (!best || candidate < best->filename().string())) {
            best = path;
        }
    }
    return best;
}

namespace {

// The host directory a DOS path starts from (its drive's, else the current
// one) and the rest of the path.
std::optional<fs::path> DosBase(std::string_view& rest, const DriveDirectories& drives) {
    if (rest.size() >= 2 && rest[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(rest[0])) != 0) {
        const char letter = rest[0];
        rest.remove_prefix(2);
        return DriveDirectory(letter, drives);
    }
    std::error_code error;
    fs::path current = fs::current_path(error);
    if (error) {
        return std::nullopt;
    }
    return current;
}

}  // namespace

std::string DescribeDosDirectory(std::string_view dos_path, const DriveDirectories& drives) {
    std::string_view rest = dos_path;
    const auto base = DosBase(rest, drives);
    if (!base) {
        return "on no drive of this machine";
    }
    fs::path host = *base;
    for (const std::string_view part : Components(rest)) {
        if (!part.empty() && part != ".") {
            host /= part;
        }
    }
    return host.lexically_normal().string();
}

std::optional<fs::path> ResolveDosDirectory(std::string_view dos_path,
                                            const DriveDirectories& drives) {
    std::string_view rest = dos_path;
    const std::optional<fs::path> base = DosBase(rest, drives);
    if (!base) {
        return std::nullopt;
    }
    std::error_code error;
    if (!fs::is_directory(*base, error)) {
        return std::nullopt;
    }
    fs::path directory = *base;
    for (const std::string_view part : Components(rest)) {
        if (part.empty() || part == ".") {
            continue;
        }
        // A DOS path never climbs above its drive's root.
        if (part == "..") {
            return std::nullopt;
        }
        auto next = FindFileNoCase(directory, part);
        if (!next || !fs::is_directory(*next, error)) {
            return std::nullopt;
        }
        directory = *next;
    }
    // Nor does a symbolic link inside the drive lead out of it.
    if (!IsInside(*base, directory)) {
        return std::nullopt;
    }
    return directory;
}

}  // namespace screen::detail
