/*
 * Turns the given output paths into places and words one line for each clash between them. Each
 * path is followed through its links and looked up for device and inode; the places are then
 * compared pair by pair, and last against the snapshot directory and the names snapshots take in
 * it. Nothing is opened or written here, so a file that does not exist yet is judged by its
 * resolved name alone.
 */
#include "output_conflicts.hpp"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace screen::detail {
namespace {

namespace fs = std::filesystem;

// Points into the caller's OutputSettings, so it must not outlive that.
struct Output {
    std::string_view variable;
    const std::string* path = nullptr;
};

// An inode number is unique only within its device, so both are compared; hard links to one file
// share the pair.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

// Where a path leads: its file's identity if it exists, else the place its
// name resolves to, links followed as far as they go (a dangling one too).
struct Place {
    fs::path resolved;
    std::optional<Identity> identity;
    bool stream = false;  // a terminal, a pipe, a device
};

// As many links as the system itself follows before it gives up.
constexpr int MostLinks = 40;

// weakly_canonical alone would leave a dangling link under its own name, so the last component is
// followed by hand first: with /tmp/a linking to a missing b, the result is /tmp/b.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path place = fs::absolute(path, error);
    for (int links = 0; links < MostLinks; ++links) {
        if (!fs::is_symlink(fs::symlink_status(place, error))) {
            break;
        }
        const fs::path target = fs::read_symlink(place, error);
        if (error) {
            break;
        }
        // A relative target counts from the directory that holds the link, not from the working
        // directory.
        place = target.is_absolute() ? target : place.parent_path() / target;
    }
    const fs::path canonical = fs::weakly_canonical(place, error);
    return error ? place.lexically_normal() : canonical;
}

Place Locate(const std::string& path) {
    Place place{.resolved = Resolved(path), .identity = std::nullopt, .stream = false};
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        place.identity = Identity{status.st_dev, status.st_ino};
        place.stream =
            S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
    }
    return place;
}

// Identity catches hard links; the resolved name catches files not created yet, for which stat
// gave no identity.
bool SameFile(const Place& a, const Place& b) {
    if (a.stream && b.stream) {
        return false;
    }
    return (a.identity && b.identity && *a.identity == *b.identity) || a.resolved == b.resolved;
}

// <program>-<k>.png, k = 1, 2, 3 …: a snapshot's name.
bool SnapshotName(const std::string& name, std::string_view program) {
    const std::string prefix = std::string(program) + "-";
    const std::string_view suffix = ".png";
    // At least one character must be left between prefix and suffix, or front() below would read
    // an empty string. For the program draw, draw-12.png passes, while draw-.png and draw-012.png
    // do not.
    if (name.size() <= prefix.size() + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string number =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return number.front() != '0' && number.find_first_not_of("0123456789") == std::string::npos;
}

std::string Setting(const Output& output) {
    return std::string(output.variable) + "=" + *output.path;
}

}  // namespace

std::vector<std::string> SameFileConflicts(const OutputSettings& outputs,
                                           std::string_view program) {
    std::vector<Output> named;
    for (const Output output :
         {Output{"RASTERLAB_TRACE", &outputs.trace}, Output{"RASTERLAB_TABLE", &outputs.table},
          Output{"RASTERLAB_COMPARE", &outputs.comparison},
          Output{"RASTERLAB_RECORD", &outputs.recording}}) {
        // Two outputs not asked for would otherwise resolve alike and count as a clash.
        if (!output.path->empty()) {
            named.push_back(output);
        }
    }
    std::vector<Place> places;
    places.reserve(named.size());
    for (const auto& output : named) {
        places.push_back(Locate(*output.path));
    }
    std::vector<std::string> conflicts;
    for (std::size_t i = 0; i < named.size(); ++i) {
        // Starting past i takes each pair once; three outputs on one file give three lines.
        for (std::size_t j = i + 1; j < named.size(); ++j) {
            if (SameFile(places[i], places[j])) {
                conflicts.push_back("rasterlab: " + Setting(named[i]) + " and " +
                                    Setting(named[j]) + " are one file");
            }
        }
    }
    if (outputs.snapshots.empty()) {
        return conflicts;
    }
    const Output snapshots{"RASTERLAB_SNAPSHOTS", &outputs.snapshots};
    const Place directory = Locate(outputs.snapshots);
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (SameFile(places[i], directory)) {
            conflicts.push_back("rasterlab: " + Setting(named[i]) + " is the directory of " +
                                Setting(snapshots));
        } else if (places[i].resolved.parent_path() == directory.resolved &&
                   SnapshotName(places[i].resolved.filename().string(), program)) {
            // Caught even before any snapshot exists: for the program draw with snapshots in
            // /tmp/s, a trace to /tmp/s/draw-3.png ends up here.
            conflicts.push_back("rasterlab: " + Setting(named[i]) +
                                " is the name of a snapshot of " + Setting(snapshots));
        }
    }
    return conflicts;
}

}  // namespace screen::detail
