#include "trace_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
    ::setenv("RASTERLAB_TRACE", path.c_str(), 1);
    std::string expected = "earlier\n";
    {
        TraceFile trace;
        trace.configure_from_environment();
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
    ::unsetenv("RASTERLAB_TRACE");
    EXPECT_EQ(testsupport::ReadFile(path.string()), expected);
    fs::remove_all(dir);
}

// A program that loses its display ends by quick_exit, running no
// destructors: what the trace buffered still reaches the file.
TEST(TraceFileDeathTest, QuickExitWritesWhatIsBuffered) {
    const fs::path dir = testsupport::MakeTempDir("trace-file");
    const fs::path path = dir / "trace.txt";
    ::setenv("RASTERLAB_TRACE", path.c_str(), 1);
    EXPECT_EXIT(
        {
            static TraceFile trace;
            trace.configure_from_environment();
            trace.write_line("PutPixel(121,49,15)");
            std::quick_exit(254);
        },
        testing::ExitedWithCode(254), "");
    ::unsetenv("RASTERLAB_TRACE");
    EXPECT_EQ(testsupport::ReadFile(path.string()), "PutPixel(121,49,15)\n");
    fs::remove_all(dir);
}

}  // namespace
