/*
 * Turns the kit's manifest into lists and paths, and those into argument lists for the compiler
 * and the linker. FindKit locates the manifest and ReadKit parses it; CompileCommand and
 * RunnerLinkCommand build arguments and run nothing. Failures of reading and linking come back as
 * text in the result's error, so a caller looks there first. SourceFileStem ties a routine's name
 * to the object file the link leaves out.
 */
#include "kit.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "program_directory.hpp"

namespace exercise {
namespace {

namespace fs = std::filesystem;

fs::path InKit(const fs::path& directory, const std::string& path) {
    const fs::path given(path);
    return given.is_absolute() ? given : directory / given;
}

}  // namespace

// Parsing ends at the first line that fits no item, and the kit is stored in the result only after
// the last line, so an error comes without a half-filled kit.
LoadedKit ReadKit(const fs::path& manifest) {
    LoadedKit loaded;
    std::ifstream in(manifest);
    if (!in) {
        loaded.error = "no exercise kit at " + manifest.string();
        return loaded;
    }
    Kit kit;
    // Set before the loop, since relative paths are resolved against it as they are read.
    kit.directory = manifest.parent_path();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        const auto blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        // Only the first blank of the value splits it, so a path may hold blanks: "objects lines
        // my dir" gives first "lines" and rest "my dir". Options take the unsplit value.
        const auto blank2 = value.find(' ');
        const std::string first = value.substr(0, blank2);
        const std::string rest = blank2 == std::string::npos ? "" : value.substr(blank2 + 1);
        if (key == "compiler") {
            kit.compiler = value;
        } else if (key == "compile-option") {
            kit.compile_options.push_back(value);
        } else if (key == "link-option") {
            kit.link_options.push_back(value);
        } else if (key == "include") {
            kit.includes.push_back(InKit(kit.directory, value));
        } else if (key == "objects" && !rest.empty()) {
            // A second line for the same program replaces the first, while the list items
            // accumulate.
            kit.objects[first] = InKit(kit.directory, rest);
        } else if (key == "exercise" && !rest.empty()) {
            kit.exercises[first] = InKit(kit.directory, rest);
        } else if (key == "archive") {
            kit.archives.push_back(InKit(kit.directory, value));
        } else if (key == "library") {
            kit.libraries.push_back(value);
        } else if (key == "sanitized") {
            kit.sanitized = value == "1";
        } else {
            loaded.error = manifest.string() + ":" + std::to_string(number) + ": not a kit line";
            return loaded;
        }
    }
    loaded.kit = std::move(kit);
    return loaded;
}

LoadedKit FindKit() {
    const auto directory = screen::detail::FromProgramDirectory(RASTERLAB_KIT_FROM_PROGRAMS);
    if (!directory) {
        return LoadedKit{std::nullopt,
                         "cannot find the running program, nor the exercise kit beside it"};
    }
    return ReadKit(*directory / "kit.txt");
}

std::string SourceFileStem(std::string_view routine) {
    std::string stem;
    for (std::size_t i = 0; i < routine.size(); ++i) {
        // isupper and tolower are undefined for a negative char, hence the unsigned value.
        const auto c = static_cast<unsigned char>(routine[i]);
        if (std::isupper(c) != 0) {
            // No underscore before the first letter. Every later capital gets one, so DrawXY
            // becomes draw_x_y.
            if (i > 0) {
                stem += '_';
            }
            stem += static_cast<char>(std::tolower(c));
        } else {
            stem += static_cast<char>(c);
        }
    }
    return stem;
}

// Each element is one whole argument, so a path with blanks needs no quoting when the command is
// run without a shell. The compiler is the caller's choice; kit.compiler is not consulted here.
std::vector<std::string> CompileCommand(const Kit& kit, const std::string& compiler,
                                        const std::string& source, const std::string& object) {
    std::vector<std::string> command{compiler};
    command.insert(command.end(), kit.compile_options.begin(), kit.compile_options.end());
    for (const auto& include : kit.includes) {
        command.push_back("-I" + include.string());
    }
    command.insert(command.end(), {"-c", source, "-o", object});
    return command;
}

LinkCommand RunnerLinkCommand(const Kit& kit, const std::string& compiler, std::string_view program,
                              std::string_view routine, const std::string& object,
                              const std::string& output) {
    LinkCommand link;
    const auto objects = kit.objects.find(program);
    const auto exercise = kit.exercises.find(program);
    if (objects == kit.objects.end() || exercise == kit.exercises.end()) {
        link.error = "the exercise kit has nothing of " + std::string(program);
        return link;
    }
    std::vector<fs::path> routines;
    std::error_code error;
    // A directory that cannot be opened yields no entries, and the search for the routine's object
    // below then reports the error.
    for (const auto& entry : fs::directory_iterator(objects->second, error)) {
        if (entry.path().extension() == ".o") {
            routines.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the link command the same from run to run.
    std::sort(routines.begin(), routines.end());
    // step_line.cpp.o, or step_line.o
    const std::string stem = SourceFileStem(routine);
    const auto own = std::find_if(routines.begin(), routines.end(), [&](const fs::path& path) {
        const std::string name = path.filename().string();
        return name == stem + ".cpp.o" || name == stem + ".o";
    });
    if (own == routines.end()) {
        link.error = "the exercise kit has no " + stem + ".cpp for " + std::string(program) +
                     "'s " + std::string(routine);
        return link;
    }
    // Left in, this object would define the routine a second time beside the student's.
    routines.erase(own);
    auto& command = link.arguments;
    command = {compiler, object};
    for (const auto& path : routines) {
        command.push_back(path.string());
    }
    // A linker normally takes an archive member only when something refers to it. This makes it
    // take all members of the exercise archive, and the switch back keeps the archives after it on
    // the normal rule.
    command.emplace_back("-Wl,--whole-archive");
    command.push_back(exercise->second.string());
    command.emplace_back("-Wl,--no-whole-archive");
    // The archives may refer to each other in a circle; the group is searched again until nothing
    // new is resolved.
    command.emplace_back("-Wl,--start-group");
    for (const auto& archive : kit.archives) {
        command.push_back(archive.string());
    }
    command.emplace_back("-Wl,--end-group");
    // Libraries follow the objects and archives that use them, because the linker resolves from
    // left to right.
    command.insert(command.end(), kit.libraries.begin(), kit.libraries.end());
    command.insert(command.end(), kit.link_options.begin(), kit.link_options.end());
    command.insert(command.end(), {"-o", output});
    return link;
}

}  // namespace exercise
