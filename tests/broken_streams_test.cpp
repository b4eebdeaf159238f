// Standard input and output that are closed, full, broken or hostile: the
// console's input/output check turns each failure into its run-time error,
// and no input makes a program crash or hang.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace {

using namespace std::string_literals;

testsupport::ProcessOptions Options(const std::string& display) {
    testsupport::ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", display}, {"LC_ALL", "C.UTF-8"}};
    options.unset_env = {"RASTERLAB_SNAPSHOTS", "RASTERLAB_TRACE", "RASTERLAB_DRIVE_C",
                         "RASTERLAB_DRIVE_E"};
    options.timeout = std::chrono::milliseconds(30000);
    return options;
}

// A descriptor the test owns for the length of one case.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }

  private:
    int fd_;
};

// The write end of a pipe whose reader has gone.
int BrokenPipe() {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) {
        return -1;
    }
    ::close(ends[0]);
    return ends[1];
}

enum class Stream { Closed, DevFull, BrokenPipe, OpenForReading };

struct OutputCase {
    const char* name;
    friend void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }
    const char* program;
    const char* display;
    Stream stream;
    int exit_code;
};

// pie without an adapter writes its failure line: the one program path that
// really writes to standard output. lines paints all its text on the graphics
// screen and so never meets the broken stream.
const OutputCase output_cases[] = {
    {"PieFailureLineToClosedOutput", "pie", "none", Stream::Closed, 103},
    {"PieFailureLineToFullDisk", "pie", "none", Stream::DevFull, 101},
    {"PieFailureLineToBrokenPipe", "pie", "none", Stream::BrokenPipe, 101},
    {"PieFailureLineToOutputOpenForReading", "pie", "none", Stream::OpenForReading, 105},
    {"LinesPaintsItsTextAndNeverWrites", "lines", "headless", Stream::Closed, 0},
    {"LinesOnBrokenPipeNeverWrites", "lines", "headless", Stream::BrokenPipe, 0},
    // The graphics library's own message is not a console operation: the
    // program still ends with the library's exit code.
    {"LinesNotInitialisedToClosedOutput", "lines", "none", Stream::Closed, 1},
    {"LinesNotInitialisedToFullDisk", "lines", "none", Stream::DevFull, 1},
};

class BrokenOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(BrokenOutput, EndsWithTheConsolesRunTimeError) {
    const auto& c = GetParam();
    auto options = Options(c.display);
    options.stdin_bytes = "\n\n\n";
    std::optional<Descriptor> out;
    switch (c.stream) {
        case Stream::Closed:
            options.close_stdout = true;
            break;
        case Stream::DevFull:
            out.emplace(::open("/dev/full", O_WRONLY | O_CLOEXEC));
            break;
        case Stream::BrokenPipe:
            out.emplace(BrokenPipe());
            break;
        case Stream::OpenForReading:
            out.emplace(::open("/dev/null", O_RDONLY | O_CLOEXEC));
            break;
    }
    if (out) {
        ASSERT_GE(out->get(), 0);
        options.stdout_fd = out->get();
    }
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram(c.program), options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    if (c.exit_code > 1) {
        EXPECT_EQ(result.err, "Runtime error " + std::to_string(c.exit_code) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenOutput, testing::ValuesIn(output_cases),
                         [](const auto& test) { return std::string(test.param.name); });

enum class Input { Closed, OpenForWriting, Directory };

struct InputCase {
    const char* name;
    friend void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }
    const char* program;
    Input stream;
    int exit_code;
};

const InputCase input_cases[] = {
    {"LinesClosedInput", "lines", Input::Closed, 103},
    {"PieClosedInput", "pie", Input::Closed, 103},
    {"LinesInputOpenForWriting", "lines", Input::OpenForWriting, 104},
    {"CirclesInputIsADirectory", "circles", Input::Directory, 100},
};

class BrokenInput : public testing::TestWithParam<InputCase> {};

TEST_P(BrokenInput, ReadLnEndsWithTheConsolesRunTimeError) {
    const auto& c = GetParam();
    auto options = Options("headless");
    std::optional<Descriptor> in;
    switch (c.stream) {
        case Input::Closed:
            options.close_stdin = true;
            break;
        case Input::OpenForWriting:
            in.emplace(::open("/dev/null", O_WRONLY | O_CLOEXEC));
            break;
        case Input::Directory:
            in.emplace(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            break;
    }
    if (in) {
        ASSERT_GE(in->get(), 0);
        options.stdin_fd = in->get();
    }
    const auto result = testsupport::RunProcess(testsupport::BuiltProgram(c.program), options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.err, "Runtime error " + std::to_string(c.exit_code) + "\n");
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenInput, testing::ValuesIn(input_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Bytes that are neither text nor keys the console knows; byte 3 is left
// out, as it is Ctrl-Break.
std::string Junk(std::size_t length) {
    std::mt19937 random(866);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string junk;
    while (junk.size() < length) {
        const auto b = static_cast<char>(byte(random));
        if (b != '\x03') {
            junk += b;
        }
    }
    return junk;
}

struct HostileInput {
    const char* name;
    std::string bytes;
    // The console reads the same way in every program; a long input is fed
    // to one of them only, to keep the sanitizers' run short.
    bool every_program = true;
    friend void PrintTo(const HostileInput& input, std::ostream* os) { *os << input.name; }
};

class HostileKeyboard : public testing::TestWithParam<HostileInput> {};

// Whatever arrives, each ReadLn ends at a line end or at the end of the
// input, and every program runs through to its normal end.
TEST_P(HostileKeyboard, EveryProgramRunsThrough) {
    const std::vector<std::string> programs =
        GetParam().every_program ? testsupport::ProgramNames() : std::vector<std::string>{"lines"};
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        auto options = Options("headless");
        options.timeout = std::chrono::milliseconds(60000);
        if (!GetParam().bytes.empty()) {  // else standard input is /dev/null
            options.stdin_bytes = GetParam().bytes;
        }
        const auto result = testsupport::RunProcess(testsupport::BuiltProgram(program), options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileKeyboard,
    testing::Values(HostileInput{"EndAtOnce", ""},
                    HostileInput{"BinaryJunk", Junk(std::size_t{64} * 1024)},
                    HostileInput{"InvalidUtf8",
                                 "\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF8\x88\x80\x80\x80\xFF\xFE"
                                 "\xD0\n\xE2\x82\n\xF0\x9F\x98"s},
                    HostileInput{
                        "ControlsAndEscapes",
                        "\x1B[A\x1B[1;5C\x1BOP\x1B\x1A\x08\x7F\x00\t\r\n\x1B[999999999999"s},
                    HostileInput{"TenMegabyteLineWithoutEnd", std::string(10 << 20, 'x'), false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
