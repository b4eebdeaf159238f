/*
 * Builds the text of a starter source file for one routine and hands it to the whole-file writer.
 * StarterText turns the routine's globals, colour and helpers into word lists, which Item lays out
 * as wrapped comment rows; the includes and an empty definition in the program's namespace follow.
 * The two public steps are separate: StarterText touches no file, and WriteStarter takes whatever
 * text it is given.
 */
#include "starter.hpp"

#include <vector>

#include "colour_names.hpp"
#include "whole_file.hpp"

namespace exercise {
namespace {

using screen::detail::KnownRoutine;

constexpr std::size_t Width = 79;

// "label  word, word, word", wrapped under the first word.
std::string Item(std::string_view label, const std::vector<std::string>& words) {
    constexpr std::size_t LabelWidth = 20;
    // Pads the label to 20 characters, so "inputs:" gets 13 spaces and its words line up with the
    // continued lines. A label of 20 or more still gets one space.
    const std::string lead =
        "//   " + std::string(label) +
        std::string(LabelWidth > label.size() ? LabelWidth - label.size() : 1, ' ');
    const std::string continued = "//   " + std::string(LabelWidth, ' ');
    std::string text;
    std::string line = lead;
    bool line_empty = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool last = i + 1 == words.size();
        const std::string word = words[i] + (last || words[i].ends_with(';') ? "" : ",");
        // A line may reach exactly 79: at 70 characters, a word of 8 fits and one of 9 wraps. The
        // line_empty test lets a word too long for any line stand alone and overrun, rather than
        // leave a bare lead above it.
        if (!line_empty && line.size() + 1 + word.size() > Width) {
            text += line + "\n";
            line = continued;
            line_empty = true;
        }
        line += (line_empty ? "" : " ") + word;
        line_empty = false;
    }
    return text + line + "\n";
}

// The globals of a kind, each with its type.
std::vector<std::string> Globals(const KnownRoutine& routine, std::size_t first, std::size_t last) {
    std::vector<std::string> integers;
    std::vector<std::string> reals;
    for (std::size_t i = first; i < last; ++i) {
        (routine.global(i).is_integer() ? integers : reals).emplace_back(routine.global(i).name());
    }
    std::vector<std::string> words;
    // Only the last name of a kind carries the type, so integers A, B and a Real C read "A, B
    // (16-bit integers); C (Real)". The semicolon also tells Item to add no comma there.
    const auto add = [&](std::vector<std::string>& names, std::string_view type) {
        if (!names.empty()) {
            names.back() += " (" + std::string(type) + ")";
            if (!words.empty()) {
                words.back() += ';';  // between the integers and the Reals
            }
            words.insert(words.end(), names.begin(), names.end());
        }
    };
    add(integers, integers.size() == 1 ? "16-bit integer" : "16-bit integers");
    add(reals, "Real");
    return words;
}

}  // namespace

std::string StarterText(const KnownRoutine& routine, const std::string& file_name) {
    const std::string program(routine.program());
    const std::string name(routine.name());
    std::string text =
        "// " + name + " of " + program + ", written by you in place of the program's own.\n//\n";
    text += Item("inputs:", Globals(routine, 0, routine.input_count()));
    const auto working = Globals(routine, routine.input_count(), routine.global_count());
    if (!working.empty()) {
        text += Item("working globals:", working);
    }
    if (const auto colour = routine.colour()) {
        // The mask keeps the index within 0 to 15; the number in brackets is the colour unmasked.
        text += Item("draws in:", {std::string(screen::detail::ColourNames[*colour & 15U]) + " (" +
                                   std::to_string(*colour) + ")"});
    }
    std::vector<std::string> helpers;
    for (const auto helper : routine.routine().helpers) {
        helpers.emplace_back(helper);
    }
    if (!helpers.empty()) {
        text += Item("program's helpers:", helpers);
    }
    text +=
        "//\n"
        "// The inputs are set before each call; every global keeps its value after\n"
        "// it, as in the program. The globals, PutPixel, Round, the colour names and\n"
        "// the program's helpers are all usable by their plain names.\n"
        "//\n"
        "// Check it: rasterlab exercise check " +
        program + " " + name + " " + file_name + "\n\n";
    text += "#include <cmath>  // std::sin, std::cos\n\n";
    text += "#include \"" + program + "_routines.hpp\"\n\n";
    text += "namespace " + program + " {\n\n";
    text += "using namespace screen;  // PutPixel, Round, the colour names\n\n";
    // The tests search for this definition, placeholder comment included, to put their own code in
    // its place, so a change of wording or spacing must be made there too.
    text += "void " + name + "() {\n    // your code\n}\n\n";
    text += "}  // namespace " + program + "\n";
    return text;
}

std::string WriteStarter(const std::string& path, const std::string& text) {
    return WriteWholeFile(path, text, Replace::No);
}

}  // namespace exercise
