/*
 * Turns the command line, and later the inputs typed in the view, into checked requests, and
 * composes the help texts. ReadCommand first separates options from plain words, then settles the
 * routine, its inputs and the compared routine, stopping at the first error with the message in
 * the command's text. ReadViewInputs applies the same input checks to the routines that command
 * settled on, so it needs a command whose entry is set. The help takes its routines from the
 * catalogue, so one added there is listed without a change here.
 */
#include "practice_command.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace practice {
namespace {

// A minus followed by a digit is an input, so -5 is a plain word, while -x, --5 and a lone - count
// as options.
bool IsOption(std::string_view word) {
    const bool negative_number =
        word.size() > 1 && word[0] == '-' && std::isdigit(static_cast<unsigned char>(word[1])) != 0;
    return word.starts_with("-") && !negative_number;
}

std::string Number(int value) {
    return std::to_string(value);
}

std::string RoutineList() {
    std::string names;
    for (const auto name : RoutineNames()) {
        names += names.empty() ? "" : ", ";
        names += name;
    }
    return names;
}

std::string ColourName(const screen::watch::Routine& routine) {
    // The colour is optional: a routine that declares none is described in words instead of by a
    // name and number.
    if (!routine.colour) {
        return "its own colours";
    }
    return std::string(screen::ColourNames.at(*routine.colour)) + " (" + Number(*routine.colour) +
           ")";
}

std::string InputsOf(const Inputs& inputs) {
    std::string text;
    for (const auto value : inputs) {
        text += text.empty() ? "" : " ";
        text += Number(value);
    }
    return text;
}

std::string XRange() {
    // Pixels count from 0, so the last column is one less than the width: a width of 640 would
    // give 0 to 639.
    return "0 to " + Number(ScreenWidth - 1);
}

std::string YRange() {
    return "0 to " + Number(ScreenHeight - 1);
}

std::string RoleText(Role role) {
    switch (role) {
        case Role::StartX:
            return "x of the start point, " + XRange();
        case Role::StartY:
            return "y of the start point, " + YRange();
        case Role::EndX:
            return "x of the end point, " + XRange();
        case Role::EndY:
            return "y of the end point, " + YRange();
        case Role::CentreX:
            return "x of the centre, " + XRange();
        case Role::CentreY:
            return "y of the centre, " + YRange();
        case Role::Centre:
            // One value serves for both coordinates, so the range given is that of y.
            return "x and at the same time y of the centre, " + YRange();
        case Role::Radius:
            return "the radius, 0 or more, so that the circle stays on the screen";
        // Leaves the switch for the general text below it, which promises no more than the 16-bit
        // range.
        case Role::Other:
            break;
    }
    return "a 16-bit integer, -32768 to 32767";
}

constexpr std::string_view Options =
    "Options:\n"
    "  --compare OTHER  draw the routine OTHER over it on the same inputs, the\n"
    "                   pixels only one of the two plots marked (in the window)\n"
    "  --predict        in the window: before each PutPixel, predict the pixel\n"
    "  --headless       draw off-screen, as RASTERLAB_DISPLAY=headless does\n"
    "  --help           this help; after a routine's name, that routine's inputs\n"
    "In the window the drawing fills the view; drag its end points (a circle's\n"
    "centre and radius) or type new inputs, and it is drawn again at once.\n";

}  // namespace

std::string Usage() {
    const auto& segment = DefaultSegment;
    const auto& circle = DefaultCircle;
    std::string text =
        "usage: rasterlab practice [ROUTINE [INPUTS...]] [--compare OTHER] [--predict]\n"
        "                          [--headless]\n"
        "       rasterlab practice [ROUTINE] --help\n"
        "Draws one of the programs' routines, or a textbook form beside them, on\n"
        "inputs of your own, on the " +
        Number(ScreenWidth) + "x" + Number(ScreenHeight) +
        " screen of lines and circles, and waits for\n"
        "Enter. It is watched as the programs are, and RASTERLAB_SNAPSHOTS,\n"
        "RASTERLAB_TRACE, RASTERLAB_TABLE, RASTERLAB_RECORD and RASTERLAB_COMPARE\n"
        "keep what it drew as they do for them.\n"
        "\n"
        "The routines and their inputs, in order:\n";
    // The widest name has to be known before the first row is written, since it decides where the
    // column of inputs starts in every row.
    std::size_t widest = 0;
    for (const auto& entry : Catalogue()) {
        widest = std::max(widest, entry.routine->name.size());
    }
    constexpr std::size_t OriginColumn = 13;
    std::string_view origin;
    for (const auto& entry : Catalogue()) {
        // The origin is printed only where it changes. This relies on the catalogue keeping the
        // routines of one origin together; otherwise an origin would appear again further down.
        const bool first_of_origin = entry.origin != origin;
        origin = entry.origin;
        std::string line = "  " + std::string(first_of_origin ? origin : "");
        // Pads with spaces up to a fixed column: two spaces and "textbook" make 10 characters, so
        // 3 are added. An origin longer than 11 characters would be cut off here.
        line.resize(OriginColumn, ' ');
        line += entry.routine->name;
        line.resize(OriginColumn + widest + 2, ' ');
        text += line + InputNames(*entry.routine) + "\n";
    }
    text += "\nWithout a routine: " + std::string(DefaultRoutine) +
            ". Without inputs: the segment from\n(" + Number(segment.x1) + "," +
            Number(segment.y1) + ") to (" + Number(segment.x2) + "," + Number(segment.y2) +
            "), or the circle of radius " + Number(circle.radius) + " around (" +
            Number(circle.centre_x) + "," + Number(circle.centre_y) +
            ").\nSeveral groups of inputs draw the routine once for each, on one screen.\n"
            "rasterlab practice ROUTINE --help tells what each input of ROUTINE is.\n\n";
    text += Options;
    return text;
}

std::string RoutineHelp(const CatalogueEntry& entry) {
    const auto& routine = *entry.routine;
    std::string text = "usage: rasterlab practice " + std::string(routine.name) + " [" +
                       InputNames(routine) + "]... [--headless]\n" + std::string(routine.name) +
                       " (" + std::string(entry.origin) + ") draws a " +
                       std::string(ShapeWord(routine)) + " in " + ColourName(routine) +
                       ". Its inputs, in this order:\n";
    std::size_t widest = 0;
    for (const auto& input : routine.inputs) {
        widest = std::max(widest, input.name().size());
    }
    for (std::size_t i = 0; i < routine.inputs.size(); ++i) {
        std::string line = "  " + std::string(routine.inputs[i].name());
        // Two columns of indent, the widest name and a gap of two: with a widest name of 2
        // characters the descriptions start after 6.
        line.resize(2 + widest + 2, ' ');
        // The role depends on the input's position in the routine, which is why the loop runs over
        // indices.
        text += line + RoleText(RoleOf(routine, i)) + "\n";
    }
    text += "Without inputs: " + InputsOf(DefaultInputs(routine)) + ".\n";
    return text;
}

// Each early return for an error sets only the text and leaves action at its initial value; Help
// and Draw are assigned explicitly. Options may stand before, between or after the plain words,
// which keep their order: the first is the routine, the rest are its inputs.
Command ReadCommand(std::span<const std::string_view> arguments) {
    Command command;
    bool help = false;
    std::vector<std::string_view> words;
    std::optional<std::string_view> compared;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto argument = arguments[i];
        if (!IsOption(argument)) {
            words.push_back(argument);
        } else if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--headless") {
            command.headless = true;
        } else if (argument == "--predict") {
            command.predict = true;
        } else if (argument == "--compare" || argument.starts_with("--compare=")) {
            // Being optional, compared tells "not given" from an empty name, so a second --compare
            // is noticed in either spelling, even after a bare "--compare=".
            if (compared) {
                command.text = "--compare is given twice";
                return command;
            }
            if (argument != "--compare") {
                compared = argument.substr(std::string_view("--compare=").size());
            } else if (i + 1 < arguments.size()) {
                // Takes the next argument whatever it looks like and moves the index past it, so
                // the name is not also collected as a plain word.
                compared = arguments[++i];
            } else {
                command.text = "--compare needs a routine's name";
                return command;
            }
        } else {
            command.text = "unknown option " + std::string(argument);
            return command;
        }
    }
    const std::string_view name = words.empty() ? DefaultRoutine : words.front();
    // The routine is looked up before help is answered, so --help after an unknown name reports
    // the name instead of printing a help text.
    command.entry = FindRoutine(name);
    if (command.entry == nullptr) {
        command.text = "no routine " + std::string(name) + "; the routines are " + RoutineList();
        return command;
    }
    // Help is answered before the inputs and the compared routine are examined, so mistakes in
    // those do not get in its way.
    if (help) {
        command.action = Command::Action::Help;
        command.text = words.empty() ? Usage() : RoutineHelp(*command.entry);
        return command;
    }
    // Dropping the first element is only defined when there is one, hence the separate empty span.
    // A routine name on its own also leaves no numbers.
    const std::span<const std::string_view> numbers =
        words.empty() ? std::span<const std::string_view>{}
                      : std::span<const std::string_view>(words).subspan(1);
    auto reading = ReadInputs(*command.entry->routine, numbers);
    if (!reading.error.empty()) {
        command.text = std::move(reading.error);
        return command;
    }
    if (compared) {
        command.compared = FindRoutine(*compared);
        if (command.compared == nullptr) {
            command.text = "--compare " + std::string(*compared) +
                           ": no such routine; the routines are " + RoutineList();
            return command;
        }
        // Every group of inputs has to suit the compared routine as well. The main program calls
        // CarryOver again while drawing and uses the result without looking at refused, so a group
        // that cannot be carried over must be stopped here.
        for (const auto& inputs : reading.calls) {
            const auto carried =
                CarryOver(*command.entry->routine, *command.compared->routine, inputs);
            if (!carried.refused.empty()) {
                command.text = "--compare " + std::string(command.compared->routine->name) + ": " +
                               carried.refused;
                return command;
            }
        }
    }
    // Set only after all checks have passed, so a command to draw has its entry and its calls, and
    // its compared routine if one was asked for.
    command.action = Command::Action::Draw;
    command.calls = std::move(reading.calls);
    return command;
}

ViewReading ReadViewInputs(const Command& command, std::span<const std::string> words) {
    ViewReading view;
    const auto& routine = *command.entry->routine;
    // The view edits one group of inputs at a time, whereas the command line may give several, so
    // the count must match exactly before ReadInputs sees the words.
    if (words.size() != routine.inputs.size()) {
        view.refused = std::string(routine.name) + " takes " +
                       Number(static_cast<int>(routine.inputs.size())) + " inputs (" +
                       InputNames(routine) + "), " + Number(static_cast<int>(words.size())) +
                       " given";
        return view;
    }
    // The views borrow the characters of words, which outlive this call's use of them.
    const std::vector<std::string_view> views(words.begin(), words.end());
    auto reading = ReadInputs(routine, views);
    if (!reading.error.empty()) {
        view.refused = std::move(reading.error);
        return view;
    }
    // The count check let through a single group, so the first call is the one that was typed.
    view.inputs = reading.calls.front();
    if (command.compared != nullptr) {
        const auto carried = CarryOver(routine, *command.compared->routine, view.inputs);
        if (!carried.refused.empty()) {
            // The inputs are already filled in at this point, so a caller has to look at refused
            // before using them. The message names the compared routine, to tell its objection
            // from one about the routine being edited.
            view.refused = std::string(command.compared->routine->name) + ": " + carried.refused;
        }
    }
    return view;
}

}  // namespace practice
