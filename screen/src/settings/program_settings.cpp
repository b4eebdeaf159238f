#include "program_settings.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "output_conflicts.hpp"

namespace screen::detail {
namespace {

Settings Read() {
    std::vector<std::string> notes;
    Settings settings = ReadSettings(
        [](const char* name) -> const char* {
            return std::getenv(name);  // NOLINT(concurrency-mt-unsafe): before any thread
        },
        notes);
    for (const auto& note : notes) {
        static_cast<void>(std::fprintf(stderr, "%s\n", note.c_str()));
    }
    const auto conflicts = SameFileConflicts(settings.outputs, program_invocation_short_name);
    if (!conflicts.empty()) {
        for (const auto& conflict : conflicts) {
            static_cast<void>(std::fprintf(stderr, "%s\n", conflict.c_str()));
        }
        static_cast<void>(std::fputs("rasterlab: each output needs a file of its own\n", stderr));
        std::exit(SameFileExitCode);  // NOLINT(concurrency-mt-unsafe): one thread
    }
    return settings;
}

// Never destroyed: the window's settings point into it, and exit handlers
// may still look at it.
std::optional<Settings>& Slot() {
    static auto* slot = new std::optional<Settings>();
    return *slot;
}

}  // namespace

const Settings& ProgramSettings() {
    auto& slot = Slot();
    if (!slot) {
        slot = Read();
    }
    return *slot;
}

void ReloadProgramSettings() {
    Slot() = Read();
}

}  // namespace screen::detail
