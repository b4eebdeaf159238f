#include "trace_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process.hpp"

namespace {

namespace fs = std::filesystem;
using screen::detail::TraceFile;

// Lines of every length across many buffer boundaries, written both ways,
// and one longer than the whole buffer: the file holds them all, in order,
// after what it held before.
TEST(TraceFile, AppendsEveryLineWholeAndInOrder) {
    const fs::path dir = testsupport::MakeTempDir("trace-file");
    const fs::path path = dir / "trace.txt";
    testsupport::WriteFile(path.string(), "earlier\n");
    std::string expected = "earlier\n";
    {
        TraceFile trace;
        trace.configure(path.string());
        ASSERT_TRUE(trace.is_open());
        for (int i = 0; i < 20000; ++i) {
            const std::string line =
                "Line" + std::string(static_cast<std::size_t>(i % 37), 'x') + std::to_string(i);
            if (i % 2 == 0) {
                trace.write_line(line);
            } else {
                char* space = trace.line_space(line.size() + 5);
                ASSERT_NE(space, nullptr);
                std::copy(line.begin(), line.end(), space);
                trace.commit_line(line.size());
            }
            expected += line + "\n";
            if (i == 10000) {
                const std::string huge(100000, 'h');
                EXPECT_EQ(trace.line_space(huge.size()), nullptr) << "longer than the buffer";
                trace.write_line(huge);
                expected += huge + "\n";
            }
        }
    }  // closing flushes what is still buffered
    EXPECT_EQ(testsupport::ReadFile(path.string()), expected);
    fs::remove_all(dir);
}

// A program that loses its display ends by quick_exit, running no
// destructors: what the trace buffered still reaches the file.
TEST(TraceFileDeathTest, QuickExitWritesWhatIsBuffered) {
    const fs::path dir = testsupport::MakeTempDir("trace-file");
    const fs::path path = dir / "trace.txt";
    EXPECT_EXIT(
        {
            static TraceFile trace;
            trace.configure(path.string());
            trace.write_line("PutPixel(121,49,15)");
            std::quick_exit(254);
        },
        testing::ExitedWithCode(254), "");
    EXPECT_EQ(testsupport::ReadFile(path.string()), "PutPixel(121,49,15)\n");
    fs::remove_all(dir);
}

// Traces a million lines under a 64 KiB file-size limit (SIGXFSZ ignored,
// as the programs handle it); exits 3 when the trace says it was lost.
[[noreturn]] void TraceUnderSizeLimit(const fs::path& path) {
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = std::size_t{1} << 16U;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    TraceFile trace;
    trace.configure(path.string());
    for (int i = 0; i < 1000000 && trace.is_open(); ++i) {
        trace.write_line("PutPixel(121,49,15)");
    }
    trace.flush();
    std::exit(trace.lost() ? 3 : 0);
}

// A trace the file cannot take is this run's whole or none of it: the file
// is cut back to what it held before the run, never left with a torn line.
TEST(TraceFileDeathTest, ARefusedWriteLeavesTheFileAsItWasBeforeTheRun) {
    const fs::path dir = testsupport::MakeTempDir("trace-file");
    const fs::path path = dir / "trace.txt";
    testsupport::WriteFile(path, "an earlier run's line\n");
    EXPECT_EXIT(TraceUnderSizeLimit(path), testing::ExitedWithCode(3),
                "rasterlab: RASTERLAB_TRACE: cannot write .*trace.txt: File too large\n");
    EXPECT_EQ(testsupport::ReadFile(path.string()), "an earlier run's line\n");
    fs::remove_all(dir);
}

}  // namespace
