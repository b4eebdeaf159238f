#pragma once

// The exercise kit: what a check compiles a student's file with and links
// it against. It lies at a fixed path from the exercise program, in the
// build tree as in an installed copy (LIBDIR/rasterlab/exercise), described
// by kit.txt, one item a line:
//
//   compiler PATH            the compiler the kit was built with
//   compile-option OPTION    for the student's file (-std=c++20, …)
//   link-option OPTION
//   include DIR              headers: the screen's and the programs'
//   objects PROGRAM DIR      the program's routines, one object file each
//   exercise PROGRAM FILE    its watch declaration and exercise table, linked whole
//   archive FILE             the runner and the screen services, linked as a group
//   library FILE             the system libraries they need
//   sanitized 0|1            built with the sanitizers (no memory limit then)
//
// Relative paths are the kit directory's.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exercise {

struct Kit {
    std::filesystem::path directory;
    std::string compiler;
    std::vector<std::string> compile_options;
    std::vector<std::string> link_options;
    std::vector<std::filesystem::path> includes;
    std::map<std::string, std::filesystem::path, std::less<>> objects;
    std::map<std::string, std::filesystem::path, std::less<>> exercises;
    std::vector<std::filesystem::path> archives;
    std::vector<std::string> libraries;
    bool sanitized = false;
};

struct LoadedKit {
    std::optional<Kit> kit;
    std::string error;  // when there is none
};

LoadedKit ReadKit(const std::filesystem::path& manifest);
// The kit beside the running program.
LoadedKit FindKit();

// The file a routine a student may replace lives in, as the exercise
// tables promise: StepLine in step_line.cpp, Plot4 in plot4.cpp.
std::string SourceFileStem(std::string_view routine);

std::vector<std::string> CompileCommand(const Kit& kit, const std::string& compiler,
                                        const std::string& source, const std::string& object);

struct LinkCommand {
    std::vector<std::string> arguments;
    std::string error;  // the kit has no such routine's object to leave out
};
// The runner: the student's object in place of the routine's own, the
// program's other routines, the runner and the library.
LinkCommand RunnerLinkCommand(const Kit& kit, const std::string& compiler, std::string_view program,
                              std::string_view routine, const std::string& object,
                              const std::string& output);

}  // namespace exercise
