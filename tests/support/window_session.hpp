#pragma once

// A program in a real window on a virtual X server, and what the tests do
// to the window: find it, press keys in it, take its picture.

#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/xwd_image.hpp"

namespace testsupport {

// Runs a tool of the X server's (xdotool, xwd) with DISPLAY set.
ProcessResult RunXTool(const std::string& display, std::vector<std::string> arguments);

// A program running in the window, in the background, with its snapshots
// (and its working directory) in snapshots.
class WindowedProgram {
  public:
    WindowedProgram(const std::string& name, const std::string& display,
                    const std::string& snapshots,
                    const std::map<std::string, std::string>& extra_env = {},
                    const std::vector<std::string>& arguments = {});
    WindowedProgram(const WindowedProgram&) = delete;
    WindowedProgram& operator=(const WindowedProgram&) = delete;
    WindowedProgram(WindowedProgram&&) = delete;
    WindowedProgram& operator=(WindowedProgram&&) = delete;
    ~WindowedProgram();

    ProcessResult finish() { return result_.get(); }
    [[nodiscard]] const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::future<ProcessResult> result_;
};

// The window of the program: its title is the program's name.
std::optional<std::string> FindWindow(const std::string& display, const std::string& program);

// The key is pressed, then released: a key that ends the program (Enter at
// the last prompt, Ctrl+C) closes the window before the release can reach
// it, so only the press must arrive. False if the press could not be sent.
bool PressKey(const std::string& display, const std::string& window, const std::string& key);

std::optional<RgbImage> Screenshot(const std::string& display, const std::string& window);

}  // namespace testsupport
