// The console's behaviour as a process shows it: output bytes, run-time
// errors and exit codes, Ctrl-Break, and the terminal settings a raw-mode
// wait must give back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/process.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

using testsupport::BuiltProgram;
using testsupport::ProcessOptions;
using testsupport::RunProcess;

std::string Probe() {
    return BuiltProgram("console_probe");
}

// The LC_ALL set here is a default: tests of other locales overwrite it in the returned options.
ProcessOptions Scenario(const std::string& name) {
    ProcessOptions options;
    options.env["CONSOLE_PROBE"] = name;
    options.env["LC_ALL"] = "C.UTF-8";
    return options;
}

// The probe writes the caption, then byte 0xFC, which is № in code page 866, then "1" and a line
// end.
const std::string error_text = "Ошибка графического режима№1\n";

TEST(ConsoleProcess, TextModeWritesUtf8InAUtf8LocaleAndWhenTheLocaleSaysNothing) {
    for (const char* locale : {"C.UTF-8", "C"}) {
        auto options = Scenario("write");
        options.env["LC_ALL"] = locale;
        const auto result = RunProcess(Probe(), options);
        EXPECT_EQ(result.exit_code, 0) << locale;
        EXPECT_EQ(result.out, error_text) << locale;
        EXPECT_EQ(result.err, "") << locale;
    }
}

// The legacy Russian locales, generated for the test (LOCPATH): their
// codeset, and "Ошибка графического режима№1\n" and "Да" in it.
struct LegacyLocale {
    const char* charmap;
    std::string caption;
    std::string yes;
};

// The "1" after \xFC and \xB9 stands in a literal of its own because a hex escape takes in all the
// hex digits that follow it.
const LegacyLocale legacy_locales[] = {
    {"IBM866",
     "\x8E\xE8\xA8\xA1\xAA\xA0 \xA3\xE0\xA0\xE4\xA8\xE7\xA5\xE1\xAA\xAE\xA3\xAE "
     "\xE0\xA5\xA6\xA8\xAC\xA0\xFC"
     "1\n",
     "\x84\xA0"},
    // KOI8-R has no №: it is written as '?'.
    {"KOI8-R",
     "\xEF\xDB\xC9\xC2\xCB\xC1 \xC7\xD2\xC1\xC6\xC9\xDE\xC5\xD3\xCB\xCF\xC7\xCF "
     "\xD2\xC5\xD6\xC9\xCD\xC1?1\n",
     "\xE4\xC1"},
    {"CP1251",
     "\xCE\xF8\xE8\xE1\xEA\xE0 \xE3\xF0\xE0\xF4\xE8\xF7\xE5\xF1\xEA\xEE\xE3\xEE "
     "\xF0\xE5\xE6\xE8\xEC\xE0\xB9"
     "1\n",
     "\xC4\xE0"},
};

// The directory holding ru_RU.<charmap>, or empty when it cannot be made.
std::string GenerateLocale(const char* charmap) {
    const std::string dir = testsupport::MakeTempDir("locale");
    const std::string command = "localedef -c -i ru_RU -f " + std::string(charmap) + " " + dir +
                                "/ru_RU." + charmap + " >/dev/null 2>&1";
    // An empty result tells the caller to skip: without localedef or the ru_RU source the command
    // fails.
    return std::system(command.c_str()) == 0 ? dir : "";  // NOLINT(cert-env33-c)
}

TEST(ConsoleProcess, TextModeWritesInTheLegacyRussianLocalesCharacterSet) {
    for (const auto& locale : legacy_locales) {
        const std::string dir = GenerateLocale(locale.charmap);
        if (dir.empty()) {
            // GTEST_SKIP returns from the test, so the locales after this one are not tried
            // either.
            GTEST_SKIP() << "no ru_RU." << locale.charmap << " locale can be generated here";
        }
        auto options = Scenario("write");
        // LOCPATH makes glibc look for ru_RU.<charmap> in the generated directory.
        options.env["LOCPATH"] = dir;
        options.env["LC_ALL"] = std::string("ru_RU.") + locale.charmap;
        const auto result = RunProcess(Probe(), options);
        EXPECT_EQ(result.exit_code, 0) << locale.charmap;
        EXPECT_EQ(result.out, locale.caption) << locale.charmap;
    }
}

TEST(ConsoleProcess, FailedWritesAreRuntimeErrors) {
    auto closed = Scenario("write");
    closed.close_stdout = true;
    auto full = Scenario("write");
    // Each write to /dev/full fails for lack of space, while the descriptor itself is valid; that
    // is what separates 101 from the 103 of a closed output.
    full.stdout_file = "/dev/full";
    for (const auto& [options, code] : {std::pair{closed, 103}, {full, 101}}) {
        const auto result = RunProcess(Probe(), options);
        EXPECT_EQ(result.exit_code, code);
        EXPECT_EQ(result.err, "Runtime error " + std::to_string(code) + "\n");
    }
}

TEST(ConsoleProcess, ReadLnTakesALineFromAPipeOrTheEndOfInput) {
    for (const auto& input :
         {std::optional<std::string>("typed\r\nmore\n"), std::optional<std::string>()}) {
        auto options = Scenario("readln");
        options.stdin_bytes = input;
        const auto result = RunProcess(Probe(), options);
        EXPECT_EQ(result.exit_code, 0);
        // Piped input was not typed: it is not echoed on the text screen.
        EXPECT_EQ(result.out, "ready\nafter\n");
    }
}

TEST(ConsoleProcess, ReadLnWithStandardInputClosedIsRuntimeError103) {
    auto options = Scenario("readln");
    options.close_stdin = true;
    const auto result = RunProcess(Probe(), options);
    EXPECT_EQ(result.exit_code, 103);
    // The text before ReadLn still comes out: the closed input matters only once a line is asked
    // for.
    EXPECT_EQ(result.out, "ready\n");
    EXPECT_EQ(result.err, "Runtime error 103\n");
}

// A probe started with the given descriptors as its standard input and
// output; the test keeps its own ends.
class Spawned {
  public:
    Spawned(const std::string& scenario, int in_fd, int out_fd,
            const std::vector<std::string>& extra_env = {}) {
        posix_spawn_file_actions_t actions{};
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in_fd, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
        // The first of two same-named entries is the one getenv finds.
        std::vector<std::string> env_strings = extra_env;
        // Only the variables listed here reach the probe; nothing is inherited from the test's own
        // environment.
        env_strings.insert(env_strings.end(), {"CONSOLE_PROBE=" + scenario, "LC_ALL=C.UTF-8"});
        std::vector<char*> env;
        env.reserve(env_strings.size() + 1);
        // The pointers lead into env_strings, which must therefore stay unchanged and alive until
        // posix_spawn has returned.
        for (auto& entry : env_strings) {
            env.push_back(entry.data());
        }
        env.push_back(nullptr);
        const std::string program = Probe();
        std::array<char*, 2> argv = {const_cast<char*>(program.c_str()), nullptr};  // NOLINT
        posix_spawnattr_t attributes{};
        posix_spawnattr_init(&attributes);
        sigset_t defaults{};
        // Ignored signals stay ignored across exec. Resetting these two gives the probe the same
        // start whatever the test runner does with them; the list takes effect only with the
        // POSIX_SPAWN_SETSIGDEF flag.
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        // posix_spawn returns an error number, not -1, so only 0 means success.
        started_ = posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(),
                               env.data()) == 0;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    // One object owns the process: a copy would kill and reap the same pid a second time.
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;
    Spawned(Spawned&&) = delete;
    Spawned& operator=(Spawned&&) = delete;
    ~Spawned() {
        // A probe that a failed test left running is killed here. After wait() has reaped it the
        // pid may belong to another process, so it must not be signalled any more.
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    [[nodiscard]] bool started() const { return started_; }
    // To be called only after started() has been checked: with pid_ still -1, kill would address
    // every process the user may signal.
    void signal(int number) const { ::kill(pid_, number); }

    // The wait status, or -1 when the probe is still running after 10 s.
    int wait() {
        // 1000 polls 10 ms apart make the 10 s; WNOHANG keeps a hanging probe from blocking the
        // test.
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
    bool started_ = false;
    bool waited_ = false;
};

// Reads from fd until the text has come or 10 s have passed.
std::string ReadUntil(int fd, const std::string& wanted) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (text.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        // The short timeout brings the loop back to look at the deadline while nothing arrives.
        if (::poll(&ready, 1, 100) > 0) {
            std::array<char, 256> buffer{};
            const auto n = ::read(fd, buffer.data(), buffer.size());
            // 0 is the end of a pipe with no writers left, and a negative value is an error; what
            // was read so far is returned in both cases.
            if (n <= 0) {
                break;
            }
            // The whole text is searched again each time, because the wanted part may be split
            // between two reads.
            text.append(buffer.data(), static_cast<std::size_t>(n));
        }
    }
    return text;
}

struct Pipe {
    std::array<int, 2> fds{-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds.data()), 0); }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    Pipe(Pipe&&) = delete;
    Pipe& operator=(Pipe&&) = delete;
    ~Pipe() {
        close_read();
        close_write();
    }
    [[nodiscard]] int read_end() const { return fds[0]; }
    [[nodiscard]] int write_end() const { return fds[1]; }
    void close_read() { close_fd(fds[0]); }
    void close_write() { close_fd(fds[1]); }

  private:
    static void close_fd(int& fd) {
        if (fd >= 0) {
            ::close(fd);
            // Marks the end as closed, so the destructor does not close the same number again
            // after it may have been given to another file.
            fd = -1;
        }
    }
};

int ExitCode(int status) {
    // Any status but a normal exit gives -1, whether a signal killed the probe or wait() returned
    // its own -1, so it cannot match an expected exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConsoleProcess, WritingToAClosedPipeIsRuntimeError101) {
    Pipe out;
    // Closed before the start, so the probe inherits no read end and its write has no reader.
    // Spawned sets SIGPIPE to its default, which kills; exit code 101 therefore shows that the
    // probe itself dealt with the failed write.
    out.close_read();
    const int null_in = ::open("/dev/null", O_RDONLY);
    Spawned probe("write", null_in, out.write_end());
    ::close(null_in);
    ASSERT_TRUE(probe.started());
    EXPECT_EQ(ExitCode(probe.wait()), 101);
}

TEST(ConsoleProcess, WrongWayStandardStreamsAreRuntimeErrors104And105) {
    Pipe out;
    // The descriptor is open, but in the wrong direction: reading from it fails, as does writing
    // to the read-only one below. That gives codes other than the 103 of a closed stream.
    const int write_only_in = ::open("/dev/null", O_WRONLY);
    {
        Spawned probe("readln", write_only_in, out.write_end());
        ASSERT_TRUE(probe.started());
        EXPECT_EQ(ExitCode(probe.wait()), 104);
    }
    const int read_only_out = ::open("/dev/null", O_RDONLY);
    {
        Spawned probe("write", read_only_out, read_only_out);
        ASSERT_TRUE(probe.started());
        EXPECT_EQ(ExitCode(probe.wait()), 105);
    }
    ::close(write_only_in);
    ::close(read_only_out);
}

TEST(ConsoleProcess, InterruptWhileWaitingOnAnOpenPipeEndsWithCaretC) {
    Pipe in;
    Pipe out;
    // The test keeps the write end of in open and writes nothing, so the probe sees neither a line
    // nor the end of input, and only the signal can end the wait.
    Spawned probe("readln", in.read_end(), out.write_end());
    ASSERT_TRUE(probe.started());
    // Without this the test's own write end would keep the pipe open, and the last ReadUntil would
    // never see its end.
    out.close_write();
    std::string text = ReadUntil(out.read_end(), "ready\n");
    ASSERT_EQ(text, "ready\n");
    probe.signal(SIGINT);
    EXPECT_EQ(ExitCode(probe.wait()), 255);
    // The first line end was read above, so the rest, "^C\n", does not match by itself. The read
    // goes on to the end of the pipe and would pick up any further output too.
    text += ReadUntil(out.read_end(), "\n^C\n");
    EXPECT_EQ(text, "ready\n^C\n");
}

class TerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        // Saved before a probe starts; restored() compares with it later. The test holds the slave
        // open throughout, so settings and output can still be read after the probe has ended.
        ASSERT_EQ(::tcgetattr(slave, &original), 0);
    }
    void TearDown() override {
        ::close(master);
        ::close(slave);
    }

    // True once the probe has put the terminal into raw mode.
    [[nodiscard]] bool wait_for_raw_mode() const {
        // Keys typed before this point would be echoed and edited by the terminal itself, which
        // would spoil the expected output.
        for (int i = 0; i < 1000; ++i) {
            termios now{};
            ::tcgetattr(slave, &now);
            if ((now.c_lflag & ICANON) == 0 && (now.c_lflag & ECHO) == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    [[nodiscard]] ::testing::AssertionResult restored() const {
        termios now{};
        ::tcgetattr(slave, &now);
        if (now.c_lflag != original.c_lflag || now.c_iflag != original.c_iflag ||
            now.c_cc[VMIN] != original.c_cc[VMIN] || now.c_cc[VTIME] != original.c_cc[VTIME]) {
            return ::testing::AssertionFailure() << "terminal left in raw mode";
        }
        return ::testing::AssertionSuccess();
    }

    void type(const std::string& keys) const {
        // A failed ASSERT returns from type only; the test goes on, marked as failed.
        ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    int master = -1;
    int slave = -1;
    termios original{};
};

TEST_F(TerminalTest, RestoredAfterANormalEndWithTheLineEchoed) {
    Spawned probe("readln", slave, slave);
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(wait_for_raw_mode());
    // DEL takes back the i, echoed as "\b \b", the arrow key's sequence echoes nothing, and "\r"
    // is Enter.
    type("hi\x7F!\x1B[D\r");
    EXPECT_EQ(ExitCode(probe.wait()), 0);
    EXPECT_TRUE(restored());
    const std::string shown = ReadUntil(master, "after");
    // The pseudo-terminal turns each "\n" into "\r\n" on the way out.
    EXPECT_EQ(shown, "ready\r\nhi\b \b!\r\nafter\r\n");
}

// Cyrillic typed in a legacy locale's character set is taken and echoed in
// it, not dropped as broken UTF-8.
TEST_F(TerminalTest, CyrillicTypedInALegacyLocaleIsEchoedInIt) {
    for (const auto& locale : legacy_locales) {
        const std::string dir = GenerateLocale(locale.charmap);
        if (dir.empty()) {
            GTEST_SKIP() << "no ru_RU." << locale.charmap << " locale can be generated here";
        }
        // These go ahead of Spawned's own LC_ALL=C.UTF-8 and so win over it.
        std::vector<std::string> env = {"LOCPATH=" + dir,
                                        std::string("LC_ALL=ru_RU.") + locale.charmap};
        if (const char* leaks = std::getenv("LSAN_OPTIONS"); leaks != nullptr) {
            env.push_back(std::string("LSAN_OPTIONS=") + leaks);  // glibc's locale path
        }
        Spawned probe("readln", slave, slave, env);
        ASSERT_TRUE(probe.started());
        // From the second locale on, this relies on the previous probe having restored the
        // terminal; otherwise it would return before the new probe is ready.
        ASSERT_TRUE(wait_for_raw_mode());
        type(locale.yes + "\r");
        EXPECT_EQ(ExitCode(probe.wait()), 0) << locale.charmap;
        EXPECT_EQ(ReadUntil(master, "after\r\n"), "ready\r\n" + locale.yes + "\r\nafter\r\n")
            << locale.charmap;
    }
}

TEST_F(TerminalTest, RestoredAfterCtrlBreakTyped) {
    Spawned probe("readln", slave, slave);
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(wait_for_raw_mode());
    type("ab\x03");
    EXPECT_EQ(ExitCode(probe.wait()), 255);
    EXPECT_TRUE(restored());
    // The ^C follows the echoed "ab" on the same line: a break adds no line end of its own before
    // it.
    EXPECT_EQ(ReadUntil(master, "^C\r\n"), "ready\r\nab^C\r\n");
}

TEST_F(TerminalTest, RestoredWhenTerminatedWhileWaiting) {
    Spawned probe("readln", slave, slave);
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(wait_for_raw_mode());
    probe.signal(SIGTERM);
    // SIGTERM's default action would give -1 here. The expected 143 (128 + 15) is a normal exit,
    // so the probe must catch the signal, which is also its chance to restore the terminal.
    EXPECT_EQ(ExitCode(probe.wait()), 128 + SIGTERM);
    EXPECT_TRUE(restored());
}

}  // namespace
