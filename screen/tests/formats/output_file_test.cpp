#include "output_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using screen::detail::OutputFile;
using screen::detail::WriteWholeFile;

std::string Entries(const fs::path& directory) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names += entry.path().filename().string() + " ";
    }
    return names;
}

// Nothing of the file shows under its name, or any other, until it is
// committed; then all of it does, in a directory made for it, and nothing
// else is left there.
TEST(OutputFile, TakesItsNameOnlyWhenCommitted) {
    const fs::path dir = testsupport::MakeTempDir("output-file");
    const fs::path path = dir / "made" / "for it" / "table.csv";
    OutputFile file;
    ASSERT_TRUE(file.open(path, OutputFile::Target::StreamsToo)) << file.error();
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string row = std::to_string(i) + ",PutPixel(1,2,3)\n";
        ASSERT_TRUE(file.write(row));
        expected += row;
    }
    ASSERT_TRUE(file.flush());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Entries(path.parent_path()), "") << "an unnamed file, or none at all";
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(testsupport::ReadFile(path.string()), expected);
    EXPECT_EQ(Entries(path.parent_path()), "table.csv ");
    fs::remove_all(dir);
}

// A file abandoned (the program ends before it is whole) leaves what stood
// there before as it was.
TEST(OutputFile, AbandonedLeavesTheOldFile) {
    const fs::path dir = testsupport::MakeTempDir("output-file");
    const fs::path path = dir / "film.gif";
    testsupport::WriteFile(path.string(), "the old film");
    {
        OutputFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write(std::string(100000, 'x')));
    }
    EXPECT_EQ(testsupport::ReadFile(path.string()), "the old film");
    EXPECT_EQ(Entries(dir), "film.gif ");
    // Started again, the file holds only what is written after.
    OutputFile file;
    ASSERT_TRUE(file.open(dir / "table.csv"));
    ASSERT_TRUE(file.write("abandoned rows\n"));
    file.abandon();
    ASSERT_TRUE(file.open(dir / "table.csv"));
    ASSERT_TRUE(file.write("step,call\n"));
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(testsupport::ReadFile((dir / "table.csv").string()), "step,call\n");
    fs::remove_all(dir);
}

// A link planted under the final name is replaced, never written through:
// the file it points at keeps its bytes.
TEST(OutputFile, ALinkUnderTheNameIsReplacedNotFollowed) {
    const fs::path dir = testsupport::MakeTempDir("output-file");
    testsupport::WriteFile((dir / "victim").string(), "precious");
    fs::create_symlink(dir / "victim", dir / "lines-1.png");
    std::string error;
    const std::string bytes = "PNG bytes";
    ASSERT_TRUE(WriteWholeFile(
        dir / "lines-1.png",
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error))
        << error;
    EXPECT_EQ(testsupport::ReadFile((dir / "victim").string()), "precious");
    EXPECT_FALSE(fs::is_symlink(dir / "lines-1.png"));
    EXPECT_EQ(testsupport::ReadFile((dir / "lines-1.png").string()), bytes);
    fs::remove_all(dir);
}

// Asked to keep a file already under the name (a student's own starter),
// the commit fails and leaves it as it was; where there is none, the file
// takes the name as ever.
TEST(OutputFile, KeepingWhatIsThereRefusesToCommitOverIt) {
    const fs::path dir = testsupport::MakeTempDir("output-file");
    testsupport::WriteFile((dir / "step_line.cpp").string(), "the student's work");
    std::string error;
    EXPECT_FALSE(WriteWholeFile(dir / "step_line.cpp", "a new starter", error,
                                OutputFile::Target::FileOnly, OutputFile::Existing::Keep));
    EXPECT_EQ(error, "File exists");
    EXPECT_EQ(testsupport::ReadFile((dir / "step_line.cpp").string()), "the student's work");
    EXPECT_TRUE(WriteWholeFile(dir / "dda_line.cpp", "a new starter", error,
                               OutputFile::Target::FileOnly, OutputFile::Existing::Keep))
        << error;
    EXPECT_EQ(testsupport::ReadFile((dir / "dda_line.cpp").string()), "a new starter");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
        << "nothing else is left: " << Entries(dir);
    fs::remove_all(dir);
}

// Where the file cannot be, the system's reason, and nothing is left.
TEST(OutputFile, ReportsWhyItCannotBeWritten) {
    const fs::path dir = testsupport::MakeTempDir("output-file");
    fs::create_directory(dir / "taken");
    testsupport::WriteFile((dir / "file").string(), "");
    struct Case {
        fs::path path;
        OutputFile::Target target;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "taken", OutputFile::Target::FileOnly, "Is a directory"},
        {dir / "taken" / "", OutputFile::Target::StreamsToo, "Is a directory"},
        {dir / "file" / "below.csv", OutputFile::Target::StreamsToo, "Not a directory"},
        {"/dev/full", OutputFile::Target::StreamsToo, "No space left on device"},
    };
    for (const auto& c : cases) {
        OutputFile file;
        const bool whole = file.open(c.path, c.target) && file.write("x") && file.commit();
        EXPECT_FALSE(whole) << c.path;
        EXPECT_EQ(file.error(), c.reason) << c.path;
    }
    // A write the device refused is not forgotten by the writes after it.
    OutputFile full;
    ASSERT_TRUE(full.open("/dev/full", OutputFile::Target::StreamsToo));
    EXPECT_FALSE(full.write(std::string(std::size_t{1} << 16U, 'x')));
    EXPECT_FALSE(full.write("x"));
    EXPECT_FALSE(full.commit());
    EXPECT_EQ(Entries(dir / "taken"), "");
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a device is written to, never replaced";
    fs::remove_all(dir);
}

// A terminal or a pipe named by the user gets the bytes as they come; the
// program never renames over it.
TEST(OutputFile, AStreamGetsTheBytesAsTheyCome) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const fs::path path = "/proc/self/fd/" + std::to_string(ends[1]);
    OutputFile file;
    ASSERT_TRUE(file.open(path, OutputFile::Target::StreamsToo)) << file.error();
    ASSERT_TRUE(file.write("step,call\n"));
    ASSERT_TRUE(file.commit()) << file.error();
    ::close(ends[1]);
    char got[64] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 10);
    EXPECT_EQ(std::string(got), "step,call\n");
    ::close(ends[0]);
}

// Writes 100,000 bytes to path under a 4 KiB file-size limit (SIGXFSZ
// ignored, as the programs handle it); exits 3 with the reason if that
// fails, as it must.
[[noreturn]] void WriteUnderSizeLimit(const fs::path& path) {
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    OutputFile file;
    file.open(path);
    file.write(std::string(100000, 'x'));
    const bool whole = file.commit();
    std::fputs(file.error().c_str(), stderr);
    std::exit(whole ? 0 : 3);
}

// A file-size limit refuses the write part-way: the failure says so, and
// nothing takes the name.
TEST(OutputFileDeathTest, ASizeLimitIsAFailureAndLeavesNothing) {
    const fs::path dir = testsupport::MakeTempDir("output-file");
    const fs::path path = dir / "big.csv";
    EXPECT_EXIT(WriteUnderSizeLimit(path), testing::ExitedWithCode(3), "File too large");
    EXPECT_EQ(Entries(dir), "");
    fs::remove_all(dir);
}

}  // namespace
