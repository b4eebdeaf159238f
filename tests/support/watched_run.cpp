/*
 * Runs a program with its table, trace and comparison directed into one fresh directory, and loads
 * the three files once RunProcess has returned. Separately, it turns CSV text into maps in two
 * passes: CsvRecords splits the characters into records, and ParseCsv pairs each record after the
 * first with the header's names. Both passes throw std::runtime_error rather than return part of a
 * table.
 */
#include "support/watched_run.hpp"

#include <stdexcept>

namespace testsupport {

WatchedRun RunWatched(const std::string& program, const std::string& typed) {
    const std::string dir = MakeTempDir(program + "-watched");
    ProcessOptions options;
    options.env = {{"RASTERLAB_DISPLAY", "headless"},
                   {"RASTERLAB_TABLE", dir + "/table.csv"},
                   {"RASTERLAB_TRACE", dir + "/trace.txt"},
                   {"RASTERLAB_TRACE_VARS", "1"},
                   {"RASTERLAB_COMPARE", dir + "/comparison.md"},
                   {"LC_ALL", "C.UTF-8"}};
    options.unset_env = {"RASTERLAB_DRIVE_C", "RASTERLAB_DRIVE_E", "RASTERLAB_SNAPSHOTS"};
    options.stdin_bytes = typed;
    WatchedRun run;
    run.result = RunProcess(BuiltProgram(program), options);
    run.table = ReadFile(dir + "/table.csv");
    run.trace = ReadFile(dir + "/trace.txt");
    run.comparison = ReadFile(dir + "/comparison.md");
    return run;
}

namespace {

// The fields of the records of a CSV text, quotes undone.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, two quotes stand for one, so "a""b" yields a"b. This test must come
            // before the single-quote case, which would end the quoted part too early.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            // A moved-from string holds an unspecified value, so it is emptied before the next
            // field is collected.
            field.clear();
        } else if (c == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
        } else {
            field += c;
        }
    }
    // Only a newline outside quotes stores a record, so anything left over was cut short:
    // "a,b\n1,2" throws because its last record has no newline.
    if (quoted || !field.empty() || !record.empty()) {
        throw std::runtime_error("CSV text does not end with a whole record");
    }
    return records;
}

}  // namespace

std::vector<CsvRow> ParseCsv(const std::string& text) {
    const auto records = CsvRecords(text);
    std::vector<CsvRow> rows;
    if (records.empty()) {
        return rows;
    }
    const auto& header = records.front();
    for (std::size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != header.size()) {
            throw std::runtime_error("CSV record " + std::to_string(r) + " has " +
                                     std::to_string(records[r].size()) + " fields, not " +
                                     std::to_string(header.size()));
        }
        CsvRow row;
        for (std::size_t f = 0; f < header.size(); ++f) {
            // Fields match names by position; if the header repeats a name, the later column's
            // value stays.
            row[header[f]] = records[r][f];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace testsupport
