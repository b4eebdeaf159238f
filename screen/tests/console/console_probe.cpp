// A program that uses the console as the demo programs do, for tests that
// need a real process: exit codes, output bytes, signals, terminals.
// CONSOLE_PROBE chooses what it does.

#include <cstdlib>
#include <string_view>

#include "screen/screen.hpp"

namespace {

std::string_view Scenario() {
    const char* scenario = std::getenv("CONSOLE_PROBE");
    return scenario == nullptr ? std::string_view() : std::string_view(scenario);
}

void EnterGraphicsMode() {
    std::int16_t driver = screen::VGA;
    std::int16_t mode = screen::VGAMed;
    screen::InitGraph(driver, mode, "C:\\BGI");
    if (screen::GraphResult() != screen::grOk) {
        std::exit(3);
    }
}

}  // namespace

int main() {
    using screen::operator""_cp866;
    const auto scenario = Scenario();
    if (scenario == "write") {
        screen::Write("Ошибка графического режима"_cp866);
        screen::Write(
            "\xFC"
            "1");
        screen::WriteLn();
    } else if (scenario == "readln") {
        screen::Write("ready");
        screen::WriteLn();
        screen::ReadLn();
        screen::Write("after");
        screen::WriteLn();
    } else if (scenario == "graphics-echo") {
        // DirectVideo left true, as the pie programs leave it.
        EnterGraphicsMode();
        screen::Write("direct");
        screen::WriteLn();
        screen::ReadLn();
        screen::CloseGraph();
        screen::Write("text");
        screen::WriteLn();
    } else if (scenario == "graphics-break") {
        EnterGraphicsMode();
        screen::DirectVideo = false;
        screen::TextColor(screen::Magenta);
        screen::GotoXY(1, 16);
        screen::Write("Метод"_cp866);
        screen::WriteLn();
        screen::ReadLn();
        screen::Write("never");
    } else if (scenario == "round") {
        screen::Write("start");
        screen::WriteLn();
        return screen::Round(2147483648.0);
    } else {
        return 2;
    }
    return 0;
}
