// Ctrl-Break and the signals that end a run, at any moment of it, headless
// and in a window: the program ends as the console says (a signal with its
// conventional status, 128 + N, and a line saying which), every output it
// was asked for is whole, and its terminal is given back as it was found.

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "support/crafted_files.hpp"
#include "support/process.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/whole_outputs.hpp"
#include "support/whole_snapshots.hpp"
#if RASTERLAB_WITH_WINDOW
#include "support/window_session.hpp"
#include "support/xvfb.hpp"
#endif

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
    int exit_code;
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
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.out, c.out);
    ExpectSameSettings(before, terminal.settings());
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalRestored,
                         testing::Values(TerminalCase{"NormalEnd", "typed\r", 0, 0, ""},
                                         TerminalCase{"CtrlBreakTyped", "\x03", 0, 255, "^C\n"},
                                         TerminalCase{"Interrupted", "", SIGINT, 255, "^C\n"},
                                         TerminalCase{"Terminated", "", SIGTERM, 143, ""},
                                         TerminalCase{"HungUp", "", SIGHUP, 129, ""}),
                         [](const auto& test) { return std::string(test.param.name); });

// The signals that end a run take Ctrl-Break's way out: lines waiting on a
// terminal (headless), or circles drawing its parametric circle at its pace
// in a window on a virtual X server, with every output asked for. The run
// ends with the signal's status and a line that names it, no "^C", every
// output whole, and the terminal as it was.
struct EndingCase {
    const char* name;
    friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
    int signal;
    const char* said;  // after "ended by "
    bool window;
};

class EndingSignal : public testing::TestWithParam<EndingCase> {};

TEST_P(EndingSignal, FinishesEveryOutputAndEndsWithTheSignalsStatus) {
    const auto& c = GetParam();
    const testsupport::ScratchDir scratch("rasterlab-ending");
    const testsupport::RunOutputs outputs(scratch.path());
    const testsupport::PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    const termios before = terminal.settings();
    auto options = Headless();
    for (const auto& [name, value] : outputs.env()) {
        options.env[name] = value;
        std::erase(options.unset_env, name);
    }
    options.stdin_fd = terminal.keyboard();
    options.working_directory = scratch.str();
    const std::string program = c.window ? "circles" : "lines";
    std::function<bool()> reached_the_moment = [&] { return terminal.raw(); };
#if RASTERLAB_WITH_WINDOW
    std::optional<testsupport::Xvfb> server;
    if (c.window) {
        if (!testsupport::Xvfb::installed()) {
            GTEST_SKIP() << "Xvfb is not installed: the real window cannot be tested here";
        }
        server.emplace(1024, 768);
        ASSERT_TRUE(server->running()) << "Xvfb did not start";
        options.env["DISPLAY"] = server->display();
        options.env["RASTERLAB_DISPLAY"] = "window";
        options.env["RASTERLAB_SPEED"] = "5000";         // the circle takes five seconds
        options.env["ASAN_OPTIONS"] = "detect_leaks=0";  // the X libraries' memory, not ours
        reached_the_moment = [&] {
            return testsupport::FindWindow(server->display(), program).has_value();
        };
    }
#else
    if (c.window) {
        GTEST_SKIP() << "this build has no window";
    }
#endif
    bool reached = false;
    options.while_running = [&](int pid) {
        reached = testsupport::WaitUntil(reached_the_moment);
        ::kill(pid, c.signal);
    };
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram(program), options);
    EXPECT_TRUE(reached);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
    EXPECT_EQ(result.exit_code, 128 + c.signal) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, program + ": ended by " + c.said + "\n");
    // A snapshot or two, the trace, the table, the comparison, the film.
    EXPECT_GE(testsupport::ExpectEachOutputAbsentOrWhole(outputs, program), 5);
    ExpectSameSettings(before, terminal.settings());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndingSignal,
    testing::Values(
        EndingCase{"TerminatedWaiting", SIGTERM, "SIGTERM (Terminated)", false},
        EndingCase{"HungUpWaiting", SIGHUP, "SIGHUP (Hangup)", false},
        EndingCase{"QuitWaiting", SIGQUIT, "SIGQUIT (Quit)", false},
        EndingCase{"SizeLimitWaiting", SIGXFSZ, "SIGXFSZ (File size limit exceeded)", false},
        EndingCase{"TerminatedInAWindow", SIGTERM, "SIGTERM (Terminated)", true},
        EndingCase{"HungUpInAWindow", SIGHUP, "SIGHUP (Hangup)", true},
        EndingCase{"QuitInAWindow", SIGQUIT, "SIGQUIT (Quit)", true},
        EndingCase{"SizeLimitInAWindow", SIGXFSZ, "SIGXFSZ (File size limit exceeded)", true}),
    [](const auto& test) { return std::string(test.param.name); });

// Ctrl+Z and fg in a real shell with job control, pie waiting in the
// terminal: the shell gets the terminal back as it was, and pie, continued,
// takes raw mode again, so what is typed then is neither echoed nor held
// back for a line.
TEST(StopAndContinue, TerminalIsGivenBackOnStopAndRawAgainOnContinue) {
    const testsupport::PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    const auto cooked = [&] {
        return (terminal.settings().c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG);
    };
    auto options = Headless();
    options.env["PS1"] = "$ ";
    options.env["HISTFILE"] = "/dev/null";
    // The shell's session and controlling terminal: the pseudo-terminal.
    options.arguments = {"-c", "bash", "--norc", "--noprofile", "--noediting", "-i"};
    options.stdin_fd = terminal.keyboard();
    options.stdout_fd = terminal.keyboard();
    std::string shown;
    bool raw = false;
    bool given_back = false;
    bool raw_again = false;
    options.while_running = [&](int /*pid*/) {
        terminal.type(testsupport::BuiltProgram("pie") + "\r");
        raw = testsupport::WaitUntil([&] { return terminal.raw(); });
        terminal.type("\x1a");  // Ctrl+Z
        given_back = testsupport::WaitUntil(cooked);
        shown += terminal.shown();
        terminal.type("fg\r");
        raw_again = testsupport::WaitUntil([&] { return terminal.raw(); });
        terminal.type("typed\r");
        EXPECT_TRUE(testsupport::WaitUntil(cooked));
        terminal.type("echo \"pie ended with $?\"; exit\r");
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            shown += terminal.shown();
            return shown.find("pie ended with") != std::string::npos;
        }));
    };
    const auto result = testsupport::RunProcess("/usr/bin/setsid", options);
    shown += terminal.shown();
    EXPECT_FALSE(result.timed_out);
    EXPECT_TRUE(raw) << "pie never waited in raw mode:\n" << shown << result.err;
    EXPECT_TRUE(given_back) << "the terminal stayed raw after Ctrl+Z:\n" << shown << result.err;
    EXPECT_TRUE(raw_again) << "pie did not take raw mode again after fg:\n" << shown << result.err;
    EXPECT_NE(result.err.find("Stopped"), std::string::npos) << result.err;
    EXPECT_NE(shown.find("pie ended with 0"), std::string::npos) << shown << result.err;
    EXPECT_EQ(shown.find("typed"), std::string::npos) << "echoed:\n" << shown;
}

}  // namespace
