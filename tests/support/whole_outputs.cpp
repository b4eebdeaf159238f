/*
 * Names the files a run is asked to write and checks what it left in their directory.
 * RunOutputs::env hands the paths to the program; after the run, ExpectEachOutputAbsentOrWhole
 * looks for stray entries first, then tests the outputs it finds, each kind in its own way.
 * Problems are recorded as non-fatal gtest failures, so one call can report several and still
 * return its count.
 */
#include "support/whole_outputs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/gif_film.hpp"
#include "support/png_file.hpp"
#include "support/process.hpp"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// The fields of each line; -1 for a line the text cuts off.
std::vector<int> FieldsPerLine(const std::string& text) {
    std::vector<int> counts;
    int fields = 1;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;  // a doubled quote toggles twice
        } else if (!quoted && c == ',') {
            ++fields;
        } else if (!quoted && c == '\n') {
            counts.push_back(fields);
            fields = 1;
        }
    }
    // Counts are stored only at newlines outside quotes, so a last line without one is marked
    // here: "a,b\n1" gives 2, then -1.
    if (!text.empty() && (text.back() != '\n' || quoted)) {
        counts.push_back(-1);
    }
    return counts;
}

bool EndsOnAWholeLine(const std::string& text) {
    return !text.empty() && text.back() == '\n';
}

}  // namespace

std::map<std::string, std::string> RunOutputs::env() const {
    return {{"RASTERLAB_SNAPSHOTS", snapshots().string()},
            {"RASTERLAB_TRACE", trace().string()},
            {"RASTERLAB_TABLE", table().string()},
            {"RASTERLAB_COMPARE", comparison().string()},
            {"RASTERLAB_RECORD", recording().string()}};
}

bool WholeCsv(const std::string& text) {
    const auto counts = FieldsPerLine(text);
    return !counts.empty() && std::all_of(counts.begin(), counts.end(),
                                          [&](int count) { return count == counts.front(); });
}

int ExpectEachOutputAbsentOrWhole(const RunOutputs& outputs, const std::string& program) {
    int present = 0;
    const std::set<fs::path> known = {outputs.snapshots(), outputs.trace(), outputs.table(),
                                      outputs.comparison(), outputs.recording()};
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(outputs.directory, error)) {
        EXPECT_TRUE(known.contains(entry.path())) << "left behind: " << entry.path();
    }
    if (fs::is_directory(outputs.snapshots())) {
        for (const auto& entry : fs::directory_iterator(outputs.snapshots())) {
            const auto name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            EXPECT_EQ(name.rfind(program + "-", 0), 0U) << "left behind: " << name;
            EXPECT_TRUE(entry.is_regular_file()) << name;
            EXPECT_TRUE(ReadIndexedPng(entry.path().string()).has_value()) << "torn: " << name;
            // Each snapshot counts on its own: three of them and a trace make 4.
            ++present;
        }
    }
    if (fs::exists(outputs.trace())) {
        ++present;
        const auto trace = ReadFile(outputs.trace().string());
        // An empty trace passes, unlike an empty comparison or table.
        EXPECT_TRUE(trace.empty() || EndsOnAWholeLine(trace)) << "the trace ends mid-line";
    }
    if (fs::exists(outputs.table())) {
        ++present;
        EXPECT_TRUE(WholeCsv(ReadFile(outputs.table().string()))) << "the table has a torn row";
    }
    if (fs::exists(outputs.comparison())) {
        ++present;
        const auto comparison = ReadFile(outputs.comparison().string());
        // The line check comes first because it is false for empty text, which keeps front() from
        // being called on an empty string.
        EXPECT_TRUE(EndsOnAWholeLine(comparison) && comparison.front() == '|')
            << "the comparison is torn";
    }
    if (fs::exists(outputs.recording())) {
        ++present;
        EXPECT_TRUE(ReadGifFilm(outputs.recording().string()).has_value())
            << "the recording is not a whole GIF";
    }
    return present;
}

}  // namespace testsupport
