// A program for the graphics tests that must watch a real process: exit
// codes, standard output, snapshots and the trace. RASTERLAB_PROBE picks
// what it does.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

#include "graphics_port.hpp"
#include "screen/graphics.hpp"

namespace {

void Enter() {
    std::int16_t driver = screen::VGA;
    std::int16_t mode = screen::VGAMed;
    screen::InitGraph(driver, mode, "C:\\BGI");
}

}  // namespace

int main() {
    const char* scenario_value = std::getenv("RASTERLAB_PROBE");
    const std::string_view scenario = scenario_value == nullptr ? "" : scenario_value;
    if (scenario == "uninitialised") {
        screen::ClearDevice();
        return 0;
    }
    if (scenario == "failed-init") {
        Enter();
        screen::PutPixel(1, 1, 1);
        return 0;
    }
    if (scenario == "maps") {
        // What entering graphics mode loaded: the process's own memory map.
        Enter();
        std::ifstream maps("/proc/self/maps");
        std::cout << maps.rdbuf();
        return 0;
    }
    Enter();
    if (screen::GraphResult() != screen::grOk) {
        return 3;
    }
    screen::PutPixel(90, 150, 12);
    if (scenario == "waits") {
        screen::detail::BeginWait();
        static_cast<void>(screen::detail::WaitForKey());
        screen::SetBkColor(screen::Blue);
        screen::detail::BeginWait();
        static_cast<void>(screen::detail::WaitForKey());
        screen::CloseGraph();
    } else if (scenario == "trace") {
        screen::Sector(319, 239, 0, 90, 100, 100);
        screen::OutTextXY(354, 219, "10%\"\\");
        screen::CloseGraph();
    } else if (scenario == "exit") {
        std::exit(0);
    }
    // "return": leaves main still in graphics mode.
    return 0;
}
