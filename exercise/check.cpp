#include "check.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "case_outcome.hpp"
#include "cases_file.hpp"
#include "cleanup.hpp"
#include "kit.hpp"
#include "protocol.hpp"
#include "random_cases.hpp"
#include "reports.hpp"
#include "routine_catalogue.hpp"
#include "routine_run.hpp"
#include "student_run.hpp"
#include "whole_file.hpp"

namespace exercise {
namespace {

namespace fs = std::filesystem;
using screen::detail::DeclaredRoutines;
using screen::detail::KeepValues;
using screen::detail::KnownRoutine;
using screen::detail::RecordedRun;
using screen::detail::RecordRun;

constexpr std::size_t MemoryLimit = std::size_t{512} << 20U;
constexpr std::size_t OutputLimit = std::size_t{16} << 20U;
constexpr int NothingGraded = 2;

int Refuse(const std::string& why) {
    std::cerr << "rasterlab exercise: " << why << "\n";
    return NothingGraded;
}

// A case of one routine handed to another of the same shape: the end
// points (or the centre and radius) carried over by what they stand for.
// Empty, with why, when the case holds what the other cannot take.
std::optional<Inputs> CarriedOver(const KnownRoutine& from, const KnownRoutine& to,
                                  const Inputs& inputs, std::string& why) {
    const auto& from_roles = from.shape().roles;
    const auto& to_roles = to.shape().roles;
    Inputs carried(to.input_count(), 0);
    for (std::size_t role = 0; role < to_roles.size(); ++role) {
        carried[to_roles[role]] = inputs[from_roles[role]];
    }
    for (std::size_t role = 0; role < to_roles.size(); ++role) {
        if (carried[to_roles[role]] != inputs[from_roles[role]]) {
            why = std::string(to.name()) + " takes one value for the x and the y of the centre";
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const bool has_role =
            std::find(from_roles.begin(), from_roles.end(), i) != from_roles.end();
        if (!has_role && inputs[i] != 0) {
            why = std::string(from.global(i).name()) + " is " + std::to_string(inputs[i]) + ": " +
                  std::string(to.name()) + " has no such input";
            return std::nullopt;
        }
    }
    return carried;
}

std::string_view OutsideDomain(const KnownRoutine& routine, const Inputs& inputs) {
    routine.store_inputs(inputs);
    return routine.outside_domain();
}

// Why a case cannot be graded (outside either routine's domain, or not
// to be handed to the other routine), or empty, with its inputs for the
// reference in carried.
std::string CaseProblem(const Case& c, const KnownRoutine& routine, const KnownRoutine& reference,
                        std::optional<Inputs>& carried) {
    const std::string place = c.place.empty() ? c.source : c.place;
    if (const std::string_view outside = OutsideDomain(routine, c.inputs); !outside.empty()) {
        return place + ": outside " + std::string(routine.name()) +
               "'s domain: " + std::string(outside);
    }
    std::string why;
    carried = &reference == &routine ? std::optional<Inputs>(c.inputs)
                                     : CarriedOver(routine, reference, c.inputs, why);
    if (!carried) {
        return place + ": " + why;
    }
    if (const std::string_view other = OutsideDomain(reference, *carried); !other.empty()) {
        return place + ": outside " + std::string(reference.name()) +
               "'s domain: " + std::string(other);
    }
    return "";
}

// A routine over the cases in turn, as the program calls it: each case
// starts from the globals the one before left, its inputs stored over them
// (the first from zero, as the program starts). What a hidden case leaves
// is not handed on: a visible case after it would show it.
struct InTurn {
    std::vector<std::vector<double>> starts;
    std::vector<std::vector<double>> lefts;
    std::optional<std::size_t> over_limit;  // the first case past the call limit
};

InTurn RunInTurn(const KnownRoutine& routine, const std::vector<Inputs>& cases,
                 const std::vector<bool>& hidden, std::size_t call_limit) {
    InTurn turn;
    std::vector<double> globals(routine.global_count(), 0.0);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        for (std::size_t i = 0; i < routine.input_count(); ++i) {
            globals[i] = cases[k][i];
        }
        turn.starts.push_back(globals);
        const RecordedRun run = RecordRun(routine, globals, call_limit, KeepValues::No);
        if (run.over_limit && !turn.over_limit) {
            turn.over_limit = k;
        }
        if (!hidden[k]) {
            globals = run.left;
        }
        turn.lefts.push_back(run.left);
    }
    return turn;
}

std::string RoutineList() {
    std::string list;
    const auto& catalogue = DeclaredRoutines();
    for (const auto program : catalogue.programs()) {
        list += (list.empty() ? "" : "; ") + std::string(program);
        bool first = true;
        for (const auto* routine : catalogue.of_program(program)) {
            list += (first ? " " : ", ") + std::string(routine->name());
            first = false;
        }
    }
    return list;
}

// A directory of the check's own, removed with what it holds.
class Scratch {
  public:
    Scratch() {
        std::error_code error;
        std::string pattern =
            (fs::temp_directory_path(error) / "rasterlab-exercise-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            removed_.push_back(std::make_unique<RemovedOnSignal>(path_));
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    Scratch(Scratch&&) = delete;
    Scratch& operator=(Scratch&&) = delete;
    ~Scratch() {
        std::error_code error;
        if (!path_.empty()) {
            fs::remove_all(path_, error);
        }
    }

    [[nodiscard]] bool made() const { return !path_.empty(); }
    // A file in it, removed too if a signal ends the check.
    std::string file(const std::string& name) {
        std::string path = path_ + "/" + name;
        removed_.push_back(std::make_unique<RemovedOnSignal>(path));
        return path;
    }

  private:
    std::string path_;
    std::vector<std::unique_ptr<RemovedOnSignal>> removed_;
};

// The reports' directories are there: a check does not run all its cases
// to find that it cannot say how they went.
std::string ReportPlaceProblem(const std::optional<std::string>& path, std::string_view option) {
    if (!path) {
        return "";
    }
    std::error_code error;
    const fs::path directory = fs::path(*path).parent_path();
    if (!directory.empty() && !fs::is_directory(directory, error)) {
        return std::string(option) + " " + *path + ": there is no directory " + directory.string();
    }
    if (fs::is_directory(*path, error)) {
        return std::string(option) + " " + *path + " is a directory";
    }
    return "";
}

// The reports written whole; false, said why, when one cannot be.
bool WriteReports(const CheckOptions& options, const CheckReport& report) {
    bool written = true;
    const auto write = [&](const std::optional<std::string>& path, const std::string& bytes) {
        if (!path) {
            return;
        }
        const std::string error = WriteWholeFile(*path, bytes);
        if (!error.empty()) {
            std::cerr << "rasterlab exercise: cannot write " << *path << ": " << error << "\n";
            written = false;
        }
    };
    write(options.report, JsonReport(report));
    write(options.junit, JunitReport(report, options.program + "." + options.routine));
    return written;
}

struct Built {
    bool ok = false;
    std::string compiler_output;
    std::string why;  // not built: in a few words, for the reports
};

Built BuildRunner(const Kit& kit, const CheckOptions& options, const std::string& object,
                  const std::string& runner) {
    Built built;
    const std::string compiler = options.compiler.empty() ? kit.compiler : options.compiler;
    std::cerr << "rasterlab exercise: compiling " << options.file << "\n";
    const CommandResult compiled = RunCommand(CompileCommand(kit, compiler, options.file, object));
    built.compiler_output = compiled.output;
    std::cerr << compiled.output;
    if (!compiled.started) {
        built.why = "the compiler " + compiler + " cannot be run (CXX names another)";
        return built;
    }
    if (!compiled.ending.exited || compiled.ending.status != 0) {
        built.why = options.file + " does not compile";
        return built;
    }
    const LinkCommand link =
        RunnerLinkCommand(kit, compiler, options.program, options.routine, object, runner);
    if (!link.error.empty()) {
        built.why = link.error;
        return built;
    }
    const CommandResult linked = RunCommand(link.arguments);
    built.compiler_output += linked.output;
    std::cerr << linked.output;
    if (!linked.ending.exited || linked.ending.status != 0) {
        built.why = options.file + " does not link with the rest of " + options.program;
        if (linked.output.find("undefined reference") != std::string::npos &&
            linked.output.find(options.routine + "()") != std::string::npos) {
            built.why += ": it must define " + options.routine + "(), inside namespace " +
                         options.program + " as the starter has it";
        }
        return built;
    }
    built.ok = true;
    return built;
}

// What a check runs, worked out before anything is built: the two
// routines, the cases, and the program's routines over them in turn.
struct Plan {
    const KnownRoutine* routine = nullptr;    // the one the student writes
    const KnownRoutine* reference = nullptr;  // the program's, or --against's
    std::vector<Case> cases;
    std::vector<Inputs> reference_inputs;  // the cases as the reference takes them
    InTurn own;       // the program's routine: where each case starts, what it leaves
    InTurn expected;  // the reference's
    // Another routine may draw in another colour: its pixels are expected
    // in the colour of the routine the student writes.
    bool recolour = false;
};

// The routines the options name; empty, or why not.
std::string FindRoutines(const CheckOptions& options, Plan& plan) {
    const auto& catalogue = DeclaredRoutines();
    plan.routine = catalogue.find(options.program, options.routine);
    if (plan.routine == nullptr) {
        return "no routine " + options.routine + " in " + options.program +
               " (the routines: " + RoutineList() + ")";
    }
    plan.reference = plan.routine;
    if (options.against) {
        plan.reference = catalogue.find(*options.against);
        if (plan.reference == nullptr) {
            return "--against " + *options.against +
                   ": no such routine (the routines: " + RoutineList() + ")";
        }
        if (plan.reference->shape().kind != plan.routine->shape().kind ||
            plan.reference->shape().kind == screen::detail::ShapeKind::None) {
            return "--against " + *options.against + " draws another shape than " + options.routine;
        }
    }
    plan.recolour = plan.reference != plan.routine && plan.reference->colour() &&
                    plan.routine->colour() && plan.reference->colour() != plan.routine->colour();
    return "";
}

// The cases: the program's own, then the teacher's, then any drawn from
// the seed; empty, or why they cannot be graded.
std::string GatherCases(const CheckOptions& options, Plan& plan) {
    const KnownRoutine& routine = *plan.routine;
    const KnownRoutine& reference = *plan.reference;
    for (std::size_t k = 0; k < routine.routine().cases.size(); ++k) {
        plan.cases.push_back(Case{routine.routine().cases[k], Visibility::Visible,
                                  "the program's case " + std::to_string(k + 1)});
    }
    if (options.cases_file) {
        CasesFile file = ReadCasesFile(*options.cases_file, routine);
        if (!file.error.empty()) {
            return file.error;
        }
        plan.cases.insert(plan.cases.end(), file.cases.begin(), file.cases.end());
    }
    for (const auto& c : plan.cases) {
        std::optional<Inputs> carried;
        if (std::string problem = CaseProblem(c, routine, reference, carried); !problem.empty()) {
            return problem;
        }
        plan.reference_inputs.push_back(*carried);
    }
    if (!options.random_count) {
        return "";
    }
    const auto acceptable = [&](const Inputs& inputs) {
        std::optional<Inputs> carried;
        return CaseProblem(Case{inputs}, routine, reference, carried).empty() &&
               FitsTheScreen(routine, inputs, options.call_limit) &&
               FitsTheScreen(reference, *carried, options.call_limit);
    };
    const auto drawn = DrawRandomCases(routine, *options.random_count, options.seed, acceptable);
    if (drawn.size() < *options.random_count) {
        return "--random: cannot draw cases for " + options.routine + " that " +
               std::string(reference.name()) + " takes too";
    }
    for (const auto& c : drawn) {
        std::optional<Inputs> carried;
        CaseProblem(c, routine, reference, carried);
        plan.reference_inputs.push_back(*carried);
        plan.cases.push_back(c);
    }
    return "";
}

// The program's routines over the cases in turn; empty, or the case that
// goes past the call limit (no student can be graded on it).
std::string RunTheProgramsRoutines(const CheckOptions& options, Plan& plan) {
    std::vector<Inputs> inputs;
    std::vector<bool> hidden;
    for (const auto& c : plan.cases) {
        inputs.push_back(c.inputs);
        hidden.push_back(c.visibility == Visibility::Hidden);
    }
    plan.own = RunInTurn(*plan.routine, inputs, hidden, options.call_limit);
    plan.expected =
        plan.reference == plan.routine
            ? plan.own
            : RunInTurn(*plan.reference, plan.reference_inputs, hidden, options.call_limit);
    for (const InTurn* turn : {&plan.own, &plan.expected}) {
        if (turn->over_limit) {
            const Case& c = plan.cases[*turn->over_limit];
            const KnownRoutine* routine = turn == &plan.own ? plan.routine : plan.reference;
            return (c.place.empty() ? c.source : c.place) + ": the program's " +
                   std::string(routine->name()) + " makes more than " +
                   std::to_string(options.call_limit) +
                   " PutPixel calls here; the case cannot be graded";
        }
    }
    return "";
}

// The student's runner over the cases, each judged as it ends; false,
// with why, when the runner could not be run at all.
bool RunTheStudents(const CheckOptions& options, const Plan& plan, const Kit& kit,
                    const std::string& runner, const std::string& cases_path,
                    const Judging& judging, CheckReport& report, std::string& why) {
    if (const std::string problem =
            WriteWholeFile(cases_path, EncodeCases(plan.routine->global_count(), plan.own.starts));
        !problem.empty()) {
        why = "cannot write " + cases_path + ": " + problem;
        return false;
    }
    const int cases_descriptor = ::open(cases_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (cases_descriptor < 0) {
        why = "cannot read " + cases_path;
        return false;
    }
    StudentRun run;
    run.runner = {runner, options.program, options.routine};
    run.step_values = plan.routine->step_value_count();
    run.globals = plan.routine->global_count();
    run.time_limit = std::chrono::duration<double>(options.time_limit);
    run.call_limit = options.call_limit;
    run.limits.memory_bytes = kit.sanitized ? 0 : MemoryLimit;
    run.limits.output_bytes = OutputLimit;

    // The reference's run of the case under way, with its values.
    RecordedRun current;
    const auto expected_calls = [&](std::size_t k) -> std::span<const PlottedPixel> {
        current = RecordRun(*plan.reference, plan.expected.starts[k], options.call_limit,
                            KeepValues::Yes);
        if (plan.recolour) {
            for (auto& call : current.calls) {
                call.colour = call.colour == *plan.reference->colour() ? *plan.routine->colour()
                                                                       : call.colour;
            }
        }
        return current.calls;
    };
    const auto done = [&](std::size_t k, StudentCase&& student) {
        std::optional<std::span<const double>> left;
        if (plan.reference == plan.routine) {
            left = plan.own.lefts[k];
        }
        report.cases.push_back(Judge(judging, k + 1, plan.cases[k], current, left, student));
    };
    const bool ran =
        RunStudent(run, cases_descriptor, plan.cases.size(), expected_calls, done, why);
    ::close(cases_descriptor);
    return ran;
}

}  // namespace

int Check(const CheckOptions& options) {
    Plan plan;
    for (const auto& stage : {FindRoutines, GatherCases}) {
        if (const std::string why = stage(options, plan); !why.empty()) {
            return Refuse(why);
        }
    }
    for (const auto& [path, option] :
         {std::pair{options.report, "--report"}, std::pair{options.junit, "--junit"}}) {
        if (const std::string problem = ReportPlaceProblem(path, option); !problem.empty()) {
            return Refuse(problem);
        }
    }
    std::error_code error;
    if (!fs::is_regular_file(options.file, error)) {
        return Refuse(options.file + ": " +
                      (fs::exists(options.file, error) ? "not a file" : "no such file"));
    }
    if (const std::string why = RunTheProgramsRoutines(options, plan); !why.empty()) {
        return Refuse(why);
    }

    const LoadedKit loaded = FindKit();
    if (!loaded.kit) {
        return Refuse(loaded.error);
    }
    CleanUpOnSignals();
    Scratch scratch;
    if (!scratch.made()) {
        return Refuse("cannot make a temporary directory");
    }
    const std::string object = scratch.file("student.o");
    const std::string runner = scratch.file("runner");
    const std::string cases_path = scratch.file("cases");

    Judging judging;
    judging.routine = plan.routine;
    judging.reference = plan.reference;
    judging.strict = options.strict;
    judging.show_hidden = options.show_hidden;
    judging.time_limit = options.time_limit;
    judging.call_limit = options.call_limit;
    judging.memory_limit = MemoryLimit;
    judging.output_limit = OutputLimit;

    CheckReport report;
    report.title = options.program + " " + options.routine + " in " + options.file + ", against " +
                   (plan.reference == plan.routine ? "the program's own"
                                                   : std::string(plan.reference->name()) + " of " +
                                                         std::string(plan.reference->program())) +
                   (plan.recolour ? " (in " + options.routine + "'s colour)" : "") + ":";

    const Built built = BuildRunner(*loaded.kit, options, object, runner);
    report.compiler_output = built.compiler_output;
    if (!built.ok) {
        for (std::size_t k = 0; k < plan.cases.size(); ++k) {
            report.cases.push_back(NotRun(judging, k + 1, plan.cases[k], built.why));
        }
        WriteReports(options, report);
        return Refuse(built.why);
    }
    std::string why;
    if (!RunTheStudents(options, plan, *loaded.kit, runner, cases_path, judging, report, why)) {
        return Refuse(why);
    }
    std::cout << TextReport(report) << std::flush;
    if (!WriteReports(options, report)) {
        return NothingGraded;
    }
    const bool all_passed = std::all_of(report.cases.begin(), report.cases.end(),
                                        [](const CaseOutcome& c) { return c.passed; });
    return all_passed ? 0 : 1;
}

}  // namespace exercise
