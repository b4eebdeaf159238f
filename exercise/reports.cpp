/*
 * Builds a check's results as plain text, JSON or JUnit XML, each as one string, leaving the
 * report unchanged. The JSON and XML forms first make text valid UTF-8 and then escape it for
 * their format, while the plain text keeps its bytes as they are. Totals are counted afresh from
 * the cases, so the three agree. Details are written as the outcome holds them whatever its
 * visibility, so anything to be withheld must be left out before a report gets here.
 */
#include "reports.hpp"

#include <cstdio>

namespace exercise {
namespace {

// Valid UTF-8 itself, so text that passes through ValidUtf8 twice does not change again.
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence at text[at], or 0 if there is none.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    // Where char is signed, bytes from 0x80 up would be negative and the comparisons below would
    // fail.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // These bounds apply to the second byte only, where some lead bytes allow less than the usual
    // 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form of a shorter sequence.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // 0xF0 needs at least 0x90 to avoid an overlong form, and 0xF4 at most 0x8F to stay within
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so the second byte is read only when it exists.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

std::string JsonString(std::string_view raw) {
    const std::string text = ValidUtf8(raw);
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Holds the six characters of the escape and the terminating null.
            char escaped[8];
            static_cast<void>(std::snprintf(escaped, sizeof escaped, "\\u%04x", byte));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// XML 1.0 allows no control character but tab, line feed and carriage
// return, not even escaped.
std::string XmlText(std::string_view raw) {
    // Replacing bad bytes comes first; the loop can then work byte by byte, since every character
    // it escapes is a single byte below 0x80.
    const std::string text = ValidUtf8(raw);
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            // Quotes are escaped because the same function fills attribute values.
            case '"':
                escaped += "&quot;";
                break;
            default:
                if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7F) {
                    escaped += Replacement;
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

std::size_t Passed(const CheckReport& report) {
    std::size_t passed = 0;
    for (const auto& outcome : report.cases) {
        passed += outcome.passed ? 1U : 0U;
    }
    return passed;
}

// What a grader or student reads of one case.
std::string CaseText(const CaseOutcome& outcome) {
    return outcome.name + ": " + outcome.result + "\n" + outcome.details;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            valid += Replacement;
            // Skips only one byte, so a good character after a broken sequence survives: E2 82 41
            // becomes two replacements and then "A".
            ++at;
        } else {
            valid.append(text.substr(at, length));
            at += length;
        }
    }
    return valid;
}

// Has no line feed at its end; the text report adds one, and the JSON output ends with this line.
std::string Summary(const CheckReport& report) {
    const std::size_t total = report.cases.size();
    const std::size_t passed = Passed(report);
    return std::to_string(total) + (total == 1 ? " case: " : " cases: ") + std::to_string(passed) +
           " passed, " + std::to_string(total - passed) + " failed.";
}

std::string TextReport(const CheckReport& report) {
    std::string text = report.title + "\n";
    for (const auto& outcome : report.cases) {
        // Nothing is added after the details, so they must end with their own line feed if the
        // next case is to start on a new line.
        text += CaseText(outcome);
    }
    return text + Summary(report) + "\n";
}

// The score is the number of passed cases. The overall output holds the title, what the compiler
// said and the summary; each case's details go into its own test.
std::string JsonReport(const CheckReport& report) {
    std::string output = report.title + "\n";
    if (!report.compiler_output.empty()) {
        output += report.compiler_output;
    }
    output += Summary(report);
    std::string json = "{\n  \"score\": " + std::to_string(Passed(report)) +
                       ",\n  \"max_score\": " + std::to_string(report.cases.size()) +
                       ",\n  \"output\": " + JsonString(output) + ",\n  \"tests\": [";
    bool first = true;
    for (const auto& outcome : report.cases) {
        // The comma goes before each test but the first, so none trails. If first is still true at
        // the end, the array is empty and closes at once.
        json += first ? "\n" : ",\n";
        first = false;
        json += "    {\"name\": " + JsonString(outcome.name) +
                ", \"score\": " + (outcome.passed ? "1" : "0") + ", \"max_score\": 1" +
                ", \"status\": " + (outcome.passed ? "\"passed\"" : "\"failed\"") +
                ", \"output\": " + JsonString(outcome.result + "\n" + outcome.details) +
                ", \"visibility\": " +
                (outcome.visibility == Visibility::Hidden ? "\"hidden\"" : "\"visible\"") + "}";
    }
    return json + (first ? "]\n}\n" : "\n  ]\n}\n");
}

std::string JunitReport(const CheckReport& report, std::string_view suite) {
    const std::size_t failures = report.cases.size() - Passed(report);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite name=\"" +
                      XmlText(suite) + "\" tests=\"" + std::to_string(report.cases.size()) +
                      "\" failures=\"" + std::to_string(failures) + "\" errors=\"0\">\n";
    for (const auto& outcome : report.cases) {
        xml += "  <testcase name=\"" + XmlText(outcome.name) + "\" classname=\"" + XmlText(suite) +
               "\"";
        // A passed case with nothing to show needs no body, so its element closes itself.
        if (outcome.passed && outcome.details.empty()) {
            xml += "/>\n";
            continue;
        }
        xml += ">\n";
        if (!outcome.passed) {
            xml += "    <failure message=\"" + XmlText(outcome.result) + "\">" +
                   XmlText(outcome.details) + "</failure>\n";
        } else {
            // A passed case shows its details alone; its result text appears only in a failure's
            // message.
            xml += "    <system-out>" + XmlText(outcome.details) + "</system-out>\n";
        }
        xml += "  </testcase>\n";
    }
    // Belongs to the whole suite rather than to a case, so it follows the last testcase.
    if (!report.compiler_output.empty()) {
        xml += "  <system-err>" + XmlText(report.compiler_output) + "</system-err>\n";
    }
    return xml + "</testsuite>\n";
}

}  // namespace exercise
