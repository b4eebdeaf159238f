// Ctrl-Break and fatal signals at any moment of a run: the program ends as
// the console says, its snapshots are whole and its terminal is given back
// as it was found.

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/crafted_files.hpp"
#include "support/process.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/whole_snapshots.hpp"

namespace {

using testsupport::ExpectOnlyWholeSnapshots;
using testsupport::ExpectSameSettings;

testsupport::ProcessOptions Headless() {
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", "headless"}, {"LC_ALL", "C.UTF-8"}};
    options.unset_env = {"RASTERLAB_SNAPSHOTS", "RASTERLAB_TRACE", "RASTERLAB_DRIVE_C",
                         "RASTERLAB_DRIVE_E"};
    options.timeout = std::chrono::milliseconds(30000);
    return options;
}

// A pipe as standard input that stays open, so the program waits for ever
// unless something ends it.
class OpenPipe {
  public:
    OpenPipe() {
        if (::pipe(ends_) != 0) {
            ends_[0] = ends_[1] = -1;
        }
    }
    OpenPipe(const OpenPipe&) = delete;
    OpenPipe& operator=(const OpenPipe&) = delete;
    OpenPipe(OpenPipe&&) = delete;
    OpenPipe& operator=(OpenPipe&&) = delete;
    ~OpenPipe() {
        for (const int fd : ends_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    [[nodiscard]] int reader() const { return ends_[0]; }

  private:
    int ends_[2]{};
};

struct BreakCase {
    const char* name;
    friend void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }
    const char* program;
    bool while_waiting;  // else at once, while it draws
};

class CtrlBreak : public testing::TestWithParam<BreakCase> {};

TEST_P(CtrlBreak, EndsWithTheControlCMarkAndExitCode255) {
    const auto& c = GetParam();
    const testsupport::ScratchDir shots("rasterlab-shots");
    const OpenPipe keyboard;
    ASSERT_GE(keyboard.reader(), 0);
    auto options = Headless();
    options.env["RASTERLAB_SNAPSHOTS"] = shots.str();
    options.stdin_fd = keyboard.reader();
    bool reached = false;
    options.while_running = [&](int pid) {
        const auto first_snapshot = shots.path() / (std::string(c.program) + "-1.png");
        reached =
            c.while_waiting
                ? testsupport::WaitUntil([&] { return std::filesystem::exists(first_snapshot); })
                : testsupport::WaitUntil([&] { return testsupport::CatchesSignal(pid, SIGINT); });
        ::kill(pid, SIGINT);
    };
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram(c.program), options);
    EXPECT_TRUE(reached);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
    EXPECT_EQ(result.exit_code, 255) << result.err;
    EXPECT_EQ(result.out, "^C\n");
    ExpectOnlyWholeSnapshots(shots.path(), c.program);
}

// circles' parametric circle is the longest drawing of all: the signal lands
// in it or, on a fast machine, in the first wait right after it.
INSTANTIATE_TEST_SUITE_P(Cases, CtrlBreak,
                         testing::Values(BreakCase{"CirclesWhileDrawing", "circles", false},
                                         BreakCase{"LinesWhileWaiting", "lines", true},
                                         BreakCase{"PieWhileWaiting", "pie", true}),
                         [](const auto& test) { return std::string(test.param.name); });

struct TerminalCase {
    const char* name;
    friend void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }
    std::string keys;  // typed once the program waits, if not empty
    int signal;        // else sent then, if not 0
    int exit_code;     // -1: ended by that signal
    std::string out;
};

class TerminalRestored : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalRestored, SettingsAreAsBeforeTheRun) {
    const auto& c = GetParam();
    const testsupport::PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    const termios before = terminal.settings();
    auto options = Headless();
    options.stdin_fd = terminal.keyboard();
    bool raw = false;
    options.while_running = [&](int pid) {
        // The program waits with its keyboard in raw mode.
        raw = testsupport::WaitUntil([&] { return (terminal.settings().c_lflag & ICANON) == 0; });
        if (!c.keys.empty()) {
            terminal.type(c.keys);
        }
        if (c.signal != 0) {
            ::kill(pid, c.signal);
        }
    };
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram("pie"), options);
    EXPECT_TRUE(raw);
    EXPECT_FALSE(result.timed_out);
    if (c.exit_code < 0) {
        EXPECT_EQ(result.signal, c.signal);
    } else {
        EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    }
    EXPECT_EQ(result.out, c.out);
    ExpectSameSettings(before, terminal.settings());
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalRestored,
                         testing::Values(TerminalCase{"NormalEnd", "typed\r", 0, 0, ""},
                                         TerminalCase{"CtrlBreakTyped", "\x03", 0, 255, "^C\n"},
                                         TerminalCase{"Interrupted", "", SIGINT, 255, "^C\n"},
                                         TerminalCase{"Terminated", "", SIGTERM, -1, ""},
                                         TerminalCase{"HungUp", "", SIGHUP, -1, ""}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
