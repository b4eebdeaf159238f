/*
 * Runs the exercise program as a child process and turns what it writes into values that tests can
 * compare. A check is made to write a JSON and a JUnit report into a fresh directory; a Python
 * script reads both and prints tab-separated lines, from which the CheckRun is filled. Trouble
 * with the reports is collected in reader_errors for the test to look at, while a failed starter,
 * an absent case or an absent namespace throws.
 */
#include "exercise_run.hpp"

#include <sstream>
#include <stdexcept>

namespace exercisetest {
namespace {

using testsupport::ProcessOptions;
using testsupport::ReadFile;

// Splits a line at its tabs and undoes the backslash escapes, so a field may itself contain tabs
// and line breaks. An empty line gives one empty field, so fields[0] can be read without a check.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            fields.push_back(field);
            field.clear();
        } else if (line[i] == '\\' && i + 1 < line.size()) {
            // Steps over the escaped character, so it is not looked at again. After a backslash, n
            // and t become a line break and a tab, and another character stands for itself, so a
            // doubled backslash gives one.
            const char next = line[++i];
            field += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            field += line[i];
        }
    }
    fields.push_back(field);
    return fields;
}

}  // namespace

testsupport::ProcessResult RunExercise(const std::vector<std::string>& arguments,
                                       const std::string& working_directory) {
    ProcessOptions options;
    options.arguments = arguments;
    options.working_directory = working_directory;
    // Taken out of the child's environment so that settings in the shell that starts the tests do
    // not reach it.
    options.unset_env = {"CXX", "RASTERLAB_TRACE", "RASTERLAB_SNAPSHOTS"};
    options.timeout = std::chrono::milliseconds(120000);
    return testsupport::RunProcess(testsupport::BuiltProgram("exercise"), options);
}

CheckRun RunCheck(const std::string& program, const std::string& routine, const std::string& file,
                  const std::vector<std::string>& extra) {
    const std::string dir = testsupport::MakeTempDir("exercise-check");
    std::vector<std::string> arguments{"check", program, routine, file};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.insert(arguments.end(),
                     {"--report", dir + "/results.json", "--junit", dir + "/junit.xml"});
    CheckRun run;
    run.result = RunExercise(arguments);
    run.json = ReadFile(dir + "/results.json");
    run.junit = ReadFile(dir + "/junit.xml");
    // Without a JSON report there is nothing to read back; the caller still gets the process
    // result, with no cases.
    if (run.json.empty()) {
        return run;
    }
    ProcessOptions reader;
    reader.arguments = {RASTERLAB_EXERCISE_TESTS_DIR "/read_reports.py", dir + "/results.json",
                        dir + "/junit.xml"};
    const auto read = testsupport::RunProcess("/usr/bin/python3", reader);
    run.reader_errors =
        read.exit_code == 0 ? read.err : "exit " + std::to_string(read.exit_code) + ": " + read.err;
    std::istringstream lines(read.out);
    std::size_t junit_index = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto fields = Fields(line);
        // The number of fields is checked before they are indexed, here and in the branches below.
        if (fields[0] == "json" && fields.size() == 4) {
            run.score = std::stoi(fields[1]);
            run.max_score = std::stoi(fields[2]);
            run.json_output = fields[3];
        } else if (fields[0] == "test" && fields.size() == 7) {
            // The last two strings are filled from the matching testcase line, so the test lines
            // have to come first.
            run.cases.push_back(ReportedCase{fields[1], fields[2], std::stoi(fields[3]),
                                             std::stoi(fields[4]), fields[5], fields[6], "", ""});
        } else if (fields[0] == "testcase" && fields.size() == 4) {
            // The reports are paired by position and by name. On a mismatch the index stays put,
            // so the count after the loop disagrees as well unless a later testcase fits.
            if (junit_index >= run.cases.size() || run.cases[junit_index].name != fields[1]) {
                run.reader_errors += "junit testcase " + fields[1] + " is not the JSON's test\n";
                continue;
            }
            run.cases[junit_index].junit_failure = fields[2];
            run.cases[junit_index].junit_text = fields[3];
            ++junit_index;
        }
    }
    if (junit_index != run.cases.size()) {
        run.reader_errors += "the JUnit XML has another number of testcases\n";
    }
    return run;
}

// The colon keeps case 1 from matching "case 10: ...". The result refers into run, which must
// outlive it.
const ReportedCase& CaseNumber(const CheckRun& run, int number) {
    const std::string prefix = "case " + std::to_string(number);
    for (const auto& reported : run.cases) {
        if (reported.name == prefix || reported.name.starts_with(prefix + ":")) {
            return reported;
        }
    }
    throw std::runtime_error("no " + prefix + " in the report");
}

std::string Starter(const std::string& program, const std::string& routine) {
    const std::string path = testsupport::MakeTempDir("exercise-starter") + "/" + routine + ".cpp";
    const auto made = RunExercise({"new", program, routine, path});
    if (made.exit_code != 0) {
        throw std::runtime_error("exercise new failed: " + made.err);
    }
    return ReadFile(path);
}

std::string ProgramSource(const std::string& program, const std::string& file) {
    return ReadFile(std::string(RASTERLAB_SOURCE_DIR) + "/" + program + "/" + file);
}

// Returns the text between the first opening and the last closing line of the namespace. Both must
// be spelled exactly as here, down to the two spaces before the closing comment.
std::string NamespaceBody(const std::string& source, const std::string& program) {
    const std::string open = "namespace " + program + " {\n";
    const std::string close = "}  // namespace " + program;
    const auto begin = source.find(open);
    const auto end = source.rfind(close);
    if (begin == std::string::npos || end == std::string::npos) {
        throw std::runtime_error("no namespace " + program + " in the source");
    }
    return source.substr(begin + open.size(), end - begin - open.size());
}

}  // namespace exercisetest
