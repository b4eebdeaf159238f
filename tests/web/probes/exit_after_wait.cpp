// Waits for Enter in graphics mode, then returns 3 from main: what main
// returns after a wait in the browser must be the exit code the page shows.

#include <cstdint>

#include "screen/screen.hpp"

int main() {
    std::int16_t driver = screen::Detect;
    std::int16_t mode = 0;
    screen::InitGraph(driver, mode, "C:\\BGI");
    screen::ReadLn();
    constexpr int ExitCode = 3;
    return ExitCode;
}
