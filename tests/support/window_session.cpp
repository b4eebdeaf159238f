/*
 * Runs a program in the background and works its window from outside, each X tool being a short
 * process of its own. The display name and the id from FindWindow tie the calls together, so the
 * window must be found before a key is sent to it or its picture taken.
 */
#include "support/window_session.hpp"

#include <sstream>
#include <utility>

namespace testsupport {

using namespace std::chrono_literals;

ProcessResult RunXTool(const std::string& display, std::vector<std::string> arguments) {
    ProcessOptions options;
    options.arguments = std::move(arguments);
    options.env["DISPLAY"] = display;
    options.timeout = 20s;
    // env looks the tool up in PATH, so the first argument is the tool's name, such as xwd.
    return RunProcess("/usr/bin/env", options);
}

WindowedProgram::WindowedProgram(const std::string& name, const std::string& display,
                                 const std::string& snapshots,
                                 const std::map<std::string, std::string>& extra_env,
                                 const std::vector<std::string>& arguments)
    : name_(name) {
    ProcessOptions options;
    options.arguments = arguments;
    options.env = extra_env;
    // Set after extra_env is copied in, so these win over entries of the same name there.
    options.env["DISPLAY"] = display;
    options.env["RASTERLAB_DISPLAY"] = "window";
    options.env["RASTERLAB_SNAPSHOTS"] = snapshots;
    // Under the leak checker: the X, D-Bus and GL libraries a window loads
    // keep allocations until exit, which are not this program's. The
    // headless runs and valgrind check the program's own memory.
    options.env["ASAN_OPTIONS"] = "detect_leaks=0";
    for (const char* unset : {"RASTERLAB_SCALE", "RASTERLAB_ASPECT", "RASTERLAB_TRACE",
                              "RASTERLAB_SPEED", "RASTERLAB_RECORD", "RASTERLAB_HISTORY"}) {
        // What the tests' own environment holds for these must not change the run; only a value
        // given in extra_env stays.
        if (!options.env.contains(unset)) {
            options.unset_env.emplace_back(unset);
        }
    }
    options.working_directory = snapshots;
    options.timeout = 60s;
    // Path and options are captured by value, as the thread outlives this constructor's locals.
    result_ = std::async(std::launch::async, [program = BuiltProgram(name), options] {
        return RunProcess(program, options);
    });
}

WindowedProgram::~WindowedProgram() {
    // Not valid once finish() has taken the result: there is nothing left to wait for.
    if (result_.valid()) {
        result_.wait();  // a failed test still lets the program end (timeout)
    }
}

std::optional<std::string> FindWindow(const std::string& display, const std::string& program) {
    // --sync waits for a match, so the tool's timeout bounds the search. The name is a pattern:
    // without ^ and $, "pie" would also find "piestrokes".
    const auto found =
        RunXTool(display, {"xdotool", "search", "--sync", "--name", "^" + program + "$"});
    std::istringstream lines(found.out);
    std::string id;
    // Several matches print one id a line; the first is taken.
    if (found.exit_code != 0 || !std::getline(lines, id) || id.empty()) {
        return std::nullopt;
    }
    return id;
}

bool PressKey(const std::string& display, const std::string& window, const std::string& key) {
    if (RunXTool(display, {"xdotool", "keydown", "--window", window, key}).exit_code != 0) {
        return false;
    }
    static_cast<void>(RunXTool(display, {"xdotool", "keyup", "--window", window, key}));
    return true;
}

std::optional<RgbImage> Screenshot(const std::string& display, const std::string& window) {
    const auto dump = RunXTool(display, {"xwd", "-id", window, "-silent"});
    if (dump.exit_code != 0) {
        return std::nullopt;
    }
    return ParseXwd(dump.out);
}

}  // namespace testsupport
