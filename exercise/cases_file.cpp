/*
 * Turns a teacher's CSV text into cases for one routine, and writes the routine's own cases out in
 * the same form. ReadCasesFile loads the bytes and hands them to ParseCases, which goes line by
 * line: SplitFields cuts a line into fields, the first non-blank line becomes a map from column to
 * input, and each later one becomes a Case through that map and Integer16. Parsing stops at the
 * first problem, and the result then holds an error naming the line and no cases.
 */
#include "cases_file.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace exercise {
namespace {

using screen::detail::KnownRoutine;

constexpr std::string_view VisibilityColumn = "visibility";

// The fields of one line, or why it has none.
struct Fields {
    std::vector<std::string> values;
    std::string error;
};

// The result is a view into the argument's characters, so it must not outlive them. Text of blanks
// alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Comma-separated fields, blanks around them dropped; a field in double
// quotes may hold commas and doubled quotes.
Fields SplitFields(std::string_view line) {
    Fields fields;
    std::size_t at = 0;
    // Each pass reads one field and leaves at on the comma that ends it, or at npos when the line
    // is used up. A comma at the end therefore yields one more, empty field: 1,2, gives three.
    for (;;) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        std::string value;
        if (at < line.size() && line[at] == '"') {
            ++at;
            for (;;) {
                if (at >= line.size()) {
                    fields.error = "a quoted field has no closing quote";
                    return fields;
                }
                if (line[at] == '"') {
                    // The doubled quote has to be tested before the closing one: "a""b" reads as
                    // a"b, not as a field that ends after a.
                    if (at + 1 < line.size() && line[at + 1] == '"') {
                        value += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                value += line[at++];
            }
            // Only blanks may stand between the closing quote and the next comma. With no comma
            // left, rest is npos and substr clamps the huge count to the end of the line.
            const auto rest = line.find(',', at);
            if (!Trimmed(line.substr(at, rest - at)).empty()) {
                fields.error = "text after a quoted field";
                return fields;
            }
            at = rest;
        } else {
            const auto end = line.find(',', at);
            value = std::string(Trimmed(line.substr(at, end - at)));
            at = end;
        }
        fields.values.push_back(std::move(value));
        if (at == std::string_view::npos) {
            return fields;
        }
        ++at;  // past the comma
    }
}

std::optional<std::int16_t> Integer16(std::string_view text) {
    // from_chars takes a minus sign but no plus, so a leading plus is dropped first.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The stop test refuses a number with something after it, such as 12x or 1.5. Reading into an
    // int lets 40000 parse and then fail the range test; a number too big even for int comes back
    // as an error.
    if (text.empty() || error != std::errc() || stop != end || value < INT16_MIN ||
        value > INT16_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

// Quotes a cell for an error message: at most 40 bytes of it, with control bytes shown as question
// marks, so that the message stays short and on one line.
std::string Printable(std::string_view text) {
    constexpr std::size_t Most = 40;
    std::string shown = "\"";
    for (const char c : text.substr(0, Most)) {
        shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return shown + (text.size() > Most ? "...\"" : "\"");
}

std::string InputNames(const KnownRoutine& routine) {
    std::string names;
    for (std::size_t i = 0; i < routine.input_count(); ++i) {
        names += (i == 0 ? "" : ",") + std::string(routine.global(i).name());
    }
    return names;
}

}  // namespace

CasesFile ParseCases(std::string_view text, const std::string& file_name,
                     const KnownRoutine& routine) {
    CasesFile file;
    if (text.starts_with("\xEF\xBB\xBF")) {  // a byte-order mark, as spreadsheets write
        text.remove_prefix(3);
    }
    const auto refuse = [&](std::size_t line, const std::string& why) {
        file.cases.clear();
        file.error = file_name + ":" + std::to_string(line) + ": " + why;
        return file;
    };
    // Column k of a row goes to input column_input[k], or is the
    // visibility when that is -1.
    std::vector<int> column_input;
    std::size_t line_number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // Lines are cut before quotes are looked at, so a quoted field cannot run over a line end.
        // A last line without a newline ends at text.size(), and start then passes the end and
        // stops the loop.
        auto end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // The line has already been counted, so later messages still give the line number an
        // editor shows.
        if (Trimmed(line).empty()) {
            continue;
        }
        Fields fields = SplitFields(line);
        if (!fields.error.empty()) {
            return refuse(line_number, fields.error);
        }
        // An empty column_input means that no header has been read yet. SplitFields gives at least
        // one field when it succeeds, so the map is never empty after the header.
        if (column_input.empty()) {
            for (const auto& name : fields.values) {
                int input = -1;
                if (name != VisibilityColumn) {
                    for (std::size_t i = 0; i < routine.input_count(); ++i) {
                        if (routine.global(i).name() == name) {
                            input = static_cast<int>(i);
                        }
                    }
                    if (input < 0) {
                        return refuse(line_number, "unknown column " + Printable(name) +
                                                       ": the columns are " + InputNames(routine) +
                                                       " and visibility");
                    }
                }
                // The visibility column is counted as -1, so naming it twice is refused as well.
                if (std::count(column_input.begin(), column_input.end(), input) > 0) {
                    return refuse(line_number, "column " + name + " is named twice");
                }
                column_input.push_back(input);
            }
            // With unknown and repeated names already refused, this leaves exactly one column for
            // each input, so a full row overwrites every zero that c.inputs starts with.
            for (std::size_t i = 0; i < routine.input_count(); ++i) {
                if (std::count(column_input.begin(), column_input.end(), static_cast<int>(i)) ==
                    0) {
                    return refuse(line_number, "no column " +
                                                   std::string(routine.global(i).name()) +
                                                   ": the header names " + InputNames(routine));
                }
            }
            continue;
        }
        // Equal sizes keep column_input[k] in range in the loop below.
        if (fields.values.size() != column_input.size()) {
            return refuse(
                line_number,
                (fields.values.size() < column_input.size() ? "a short row: " : "a long row: ") +
                    std::to_string(fields.values.size()) + " fields, the header has " +
                    std::to_string(column_input.size()));
        }
        Case c;
        c.inputs.assign(routine.input_count(), 0);
        c.source = file_name + " line " + std::to_string(line_number);
        c.place = file_name + ":" + std::to_string(line_number);
        // For inputs x and y, the header y,visibility,x gives column_input {1, -1, 0}, and the row
        // 5,hidden,-3 then stores inputs {-3, 5} and marks the case hidden.
        for (std::size_t k = 0; k < fields.values.size(); ++k) {
            const std::string& value = fields.values[k];
            if (column_input[k] < 0) {
                if (value == "hidden") {
                    c.visibility = Visibility::Hidden;
                } else if (value != "visible" && !value.empty()) {
                    return refuse(line_number,
                                  "visibility is " + Printable(value) + ", not visible or hidden");
                }
                continue;
            }
            const auto input = static_cast<std::size_t>(column_input[k]);
            const auto number = Integer16(value);
            if (!number) {
                return refuse(line_number, std::string(routine.global(input).name()) + " is " +
                                               Printable(value) +
                                               ", not a 16-bit integer (-32768 to 32767)");
            }
            c.inputs[input] = *number;
        }
        file.cases.push_back(std::move(c));
    }
    if (column_input.empty()) {
        return refuse(line_number == 0 ? 1 : line_number,
                      "no header row: the first line names the columns " + InputNames(routine));
    }
    return file;
}

CasesFile ReadCasesFile(const std::filesystem::path& path, const KnownRoutine& routine) {
    std::error_code error;
    std::ifstream in;
    // Checked before opening because on Linux a stream may open a directory without complaint. The
    // error_code overload reports failure as false instead of throwing.
    if (std::filesystem::is_regular_file(path, error)) {
        in.open(path, std::ios::binary);
    }
    if (!in.is_open()) {
        CasesFile file;
        file.error = path.string() + ": " +
                     (std::filesystem::exists(path, error) ? "cannot be read" : "no such file");
        return file;
    }
    // Through a string stream: GCC 12 sees a null dereference that is not
    // there in an istreambuf_iterator read at -O3 (-Wnull-dereference).
    std::ostringstream text;
    // An empty file inserts nothing and leaves the text empty, which ParseCases refuses for want
    // of a header.
    text << in.rdbuf();
    return ParseCases(text.str(), path.string(), routine);
}

std::string ProgramCasesCsv(const KnownRoutine& routine) {
    std::string csv = InputNames(routine) + "\n";
    // Values go out in input order, the order InputNames gives the header, so ParseCases can read
    // the result back.
    for (const auto& inputs : routine.routine().cases) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            csv += (i == 0 ? "" : ",") + std::to_string(inputs[i]);
        }
        csv += "\n";
    }
    return csv;
}

}  // namespace exercise
