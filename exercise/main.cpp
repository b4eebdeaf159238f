// rasterlab exercise: a student's own routine of lines or circles, run
// beside the program's, PutPixel by PutPixel.
//
//   new PROGRAM ROUTINE FILE.cpp     a starter that compiles as it stands
//   cases PROGRAM ROUTINE            the program's own cases, as CSV
//   check PROGRAM ROUTINE FILE.cpp [options]

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cases_file.hpp"
#include "check.hpp"
#include "routine_catalogue.hpp"
#include "starter.hpp"

namespace {

using screen::detail::DeclaredRoutines;
using screen::detail::KnownRoutine;

// Also the exit status when the starter or the cases cannot be written, or when the catalogue
// reports problems.
constexpr int BadUsage = 2;
constexpr std::size_t MostRandomCases = 1000;
constexpr double MostSeconds = 3600;
constexpr unsigned long MostCalls = 100000000;

// The stream is a parameter because requested help goes to standard output and a refusal to
// standard error. The routines come from the catalogue, so the list follows what is declared.
void Usage(std::ostream& out) {
    out << "usage: rasterlab exercise new PROGRAM ROUTINE FILE.cpp\n"
           "       rasterlab exercise cases PROGRAM ROUTINE\n"
           "       rasterlab exercise check PROGRAM ROUTINE FILE.cpp [--cases FILE.csv]\n"
           "             [--report results.json] [--junit FILE.xml] [--random N --seed S]\n"
           "             [--against ROUTINE] [--strict] [--time-limit SECONDS] [--call-limit N]\n"
           "             [--show-hidden]\n"
           "the routines:\n";
    const auto& catalogue = DeclaredRoutines();
    for (const auto program : catalogue.programs()) {
        out << "  " << program;
        for (const auto* routine : catalogue.of_program(program)) {
            out << " " << routine->name();
        }
        out << "\n";
    }
}

// Returns the exit status, so a caller can explain and refuse in one return statement.
int UsageError(const std::string& why) {
    std::cerr << "rasterlab exercise: " << why << "\n";
    Usage(std::cerr);
    return BadUsage;
}

// The routine a command names with its first two arguments, when it is
// given just as many as it takes; else nullptr, the usage said.
const KnownRoutine* NamedRoutine(const std::vector<std::string>& args, std::size_t count,
                                 const std::string& takes) {
    // The count is checked first, since args[0] and args[1] are read below.
    if (args.size() != count) {
        static_cast<void>(UsageError(takes));
        return nullptr;
    }
    const KnownRoutine* routine = DeclaredRoutines().find(args[0], args[1]);
    if (routine == nullptr) {
        static_cast<void>(UsageError("no routine " + args[1] + " in " + args[0]));
    }
    return routine;
}

int NewStarter(const std::vector<std::string>& args) {
    const KnownRoutine* routine = NamedRoutine(args, 3, "new takes PROGRAM ROUTINE FILE.cpp");
    if (routine == nullptr) {
        return BadUsage;
    }
    // The path goes into the starter's text as well as to the writer. An empty string means the
    // file was written.
    const std::string error =
        exercise::WriteStarter(args[2], exercise::StarterText(*routine, args[2]));
    if (!error.empty()) {
        std::cerr << "rasterlab exercise: " << args[2] << ": " << error << "\n";
        return BadUsage;
    }
    std::cerr << "rasterlab exercise: wrote " << args[2] << ", a " << args[1] << " for " << args[0]
              << " with an empty body; check it with\n  rasterlab exercise check " << args[0] << " "
              << args[1] << " " << args[2] << "\n";
    return 0;
}

int PrintCases(const std::vector<std::string>& args) {
    const KnownRoutine* routine = NamedRoutine(args, 2, "cases takes PROGRAM ROUTINE");
    if (routine == nullptr) {
        return BadUsage;
    }
    // Flushed before the stream is tested, so that a failed write, on a full disk say, shows in
    // the exit status.
    std::cout << exercise::ProgramCasesCsv(*routine) << std::flush;
    return std::cout ? 0 : BadUsage;
}

// The whole text has to be the number: "12x" stops early and is refused, as are an empty text, a
// value out of range and a leading plus. For the unsigned types "-1" is refused too, rather than
// wrapping to a huge count.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc() && stop == end;
}

// Returns 0 with the options filled in, or the exit status once the reason has been printed. After
// a refusal the options may be partly filled, so the caller has to drop them.
int ParseCheck(const std::vector<std::string>& args, exercise::CheckOptions& options) {
    std::vector<std::string> positional;
    bool seed_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool has_value = false;
        // Splits "--name=value" at the first equals sign, so "--cases=a=b.csv" has the value
        // "a=b.csv". Arguments without the two dashes stay whole, which lets a file name contain
        // an equals sign.
        if (const auto equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
            has_value = true;
        }
        // Without an equals sign the value is the next argument, whatever it looks like. Advancing
        // i here keeps the loop from reading that argument again as an option or a file.
        const auto take_value = [&]() -> bool {
            if (has_value) {
                return true;
            }
            if (i + 1 >= args.size()) {
                return false;
            }
            value = args[++i];
            return true;
        };
        // For options that may appear once: the optional being set already is what marks a repeat.
        // The numeric options and the seed do not use it, so there the last one given wins.
        const auto once = [&](std::optional<std::string>& option) {
            if (option) {
                return UsageError(name + " is given twice");
            }
            if (!take_value()) {
                return UsageError(name + " needs a value");
            }
            option = value;
            return 0;
        };
        int refused = 0;
        if (name == "--cases") {
            refused = once(options.cases_file);
        } else if (name == "--report") {
            refused = once(options.report);
        } else if (name == "--junit") {
            refused = once(options.junit);
        } else if (name == "--against") {
            refused = once(options.against);
        } else if (name == "--random") {
            std::size_t count = 0;
            // The tests run in order: count is compared with its bounds only after it has been
            // parsed.
            if (!take_value() || !ParseNumber(value, count) || count < 1 ||
                count > MostRandomCases) {
                return UsageError("--random takes a number of cases from 1 to " +
                                  std::to_string(MostRandomCases));
            }
            options.random_count = count;
        } else if (name == "--seed") {
            if (!take_value() || value.empty()) {
                return UsageError("--seed needs a value (a student's id, say)");
            }
            options.seed = value;
            // Remembered apart from the value, so that the pairing with --random can be checked
            // after the loop, whichever of the two came first.
            seed_given = true;
        } else if (name == "--time-limit") {
            double seconds = 0;
            // Written as !(seconds > 0) because from_chars also reads "nan", for which every
            // comparison is false; this form refuses it. An infinity fails the upper bound.
            if (!take_value() || !ParseNumber(value, seconds) || !(seconds > 0) ||
                seconds > MostSeconds) {
                return UsageError("--time-limit takes seconds, more than 0 and at most 3600");
            }
            options.time_limit = seconds;
        } else if (name == "--call-limit") {
            unsigned long calls = 0;
            if (!take_value() || !ParseNumber(value, calls) || calls < 1 || calls > MostCalls) {
                return UsageError("--call-limit takes a number of PutPixel calls from 1 to " +
                                  std::to_string(MostCalls));
            }
            // The value reaches the options only after it has passed its range.
            options.call_limit = calls;
        } else if (name == "--strict" && !has_value) {
            // A flag takes no value: "--strict=1" fails this test and ends up as an unknown
            // option.
            options.strict = true;
        } else if (name == "--show-hidden" && !has_value) {
            options.show_hidden = true;
        } else if (name.starts_with("-") && name != "-") {
            // A lone "-" is let through as a positional argument. No value was taken on this path,
            // so args[i] is still the argument as typed, with any "=value".
            return UsageError("unknown option " + args[i]);
        } else {
            positional.push_back(args[i]);
        }
        // once has already printed its reason, so the status is only passed on.
        if (refused != 0) {
            return refused;
        }
    }
    if (positional.size() != 3) {
        return UsageError("check takes PROGRAM ROUTINE FILE.cpp and options");
    }
    // Refuses either one without the other: a count with no seed, or a seed with no count.
    if (options.random_count.has_value() != seed_given) {
        return UsageError("--random N and --seed S go together");
    }
    options.program = positional[0];
    options.routine = positional[1];
    options.file = positional[2];
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program's name and the command: for "exercise cases lines StepLine" args holds
    // "lines" and "StepLine". The min keeps the range valid, and empty, when no command is given.
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    // Tested before any command is looked at, so a faulty catalogue stops them all, help included.
    if (const auto& problems = DeclaredRoutines().problems(); !problems.empty()) {
        for (const auto& problem : problems) {
            std::cerr << "rasterlab exercise: " << problem << "\n";
        }
        return BadUsage;
    }
    if (command == "new") {
        return NewStarter(args);
    }
    if (command == "cases") {
        return PrintCases(args);
    }
    if (command == "check") {
        exercise::CheckOptions options;
        if (const int refused = ParseCheck(args, options); refused != 0) {
            return refused;
        }
        // The one setting read from the environment: the compiler a check
        // uses, when it is not the one the lab was built with.
        if (const char* compiler = std::getenv("CXX");
            compiler != nullptr && *compiler != '\0') {  // NOLINT
            // An empty CXX counts as unset and leaves the option as it was.
            options.compiler = compiler;
        }
        return exercise::Check(options);
    }
    if (command == "-h" || command == "--help" || command == "help") {
        Usage(std::cout);
        return 0;
    }
    return UsageError(command.empty() ? "no command" : "unknown command " + command);
}
