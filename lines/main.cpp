// lines: the step-by-step method, the DDA and Bresenham's algorithm, each in
// its own panel with eight test segments, a caption and a wait for Enter.

#include <array>
#include <cstdint>
#include <string_view>

#include "lines_routines.hpp"
#include "lines_watch.hpp"
#include "screen/screen.hpp"

using namespace lines;
using screen::operator""_cp866;  // NOLINT(misc-unused-using-decls): the texts use it

namespace {

// Each drawing step is shown with the values of the routine drawing it.
const screen::watch::Declaration Watched{WatchedRoutines()};

struct Segment {
    std::int16_t x1;
    std::int16_t y1;
    std::int16_t x2;
    std::int16_t y2;
};

constexpr std::array<Segment, 8> StepSegments = {{
    {120, 50, 122, 5},
    {140, 50, 145, 5},
    {160, 50, 170, 5},
    {120, 95, 170, 95},
    {110, 90, 140, 60},
    {65, 35, 80, 85},
    {40, 125, 90, 115},
    {110, 115, 160, 125},
}};

constexpr std::array<Segment, 8> DdaSegments = {{
    {320, 80, 320, 35},
    {360, 90, 410, 87},
    {360, 75, 410, 70},
    {360, 60, 410, 50},
    {320, 90, 350, 60},
    {265, 35, 290, 85},
    {250, 125, 300, 115},
    {320, 115, 370, 125},
}};

constexpr std::array<Segment, 8> BresenhamSegments = {{
    {540, 50, 540, 5},
    {560, 50, 565, 5},
    {580, 50, 590, 5},
    {540, 95, 590, 95},
    {530, 90, 560, 60},
    {485, 35, 500, 85},
    {460, 125, 510, 115},
    {530, 115, 580, 125},
}};

// The caption under a panel, the prompt under it, and the wait for Enter.
void CaptionBlock(int column, std::string_view caption) {
    screen::DirectVideo = false;
    screen::TextColor(screen::Magenta);
    screen::GotoXY(column, 16);
    screen::Write(caption);
    screen::WriteLn();
    screen::GotoXY(column, 17);
    screen::Write("Нажмите Enter..."_cp866);
    screen::WriteLn();
    screen::ReadLn();
}

}  // namespace

int main() {
    GraphDriver = screen::VGA;
    GraphMode = screen::VGAMed;
    screen::InitGraph(GraphDriver, GraphMode, "C:\\BGI");
    screen::ClearDevice();
    screen::SetBkColor(screen::Black);

    // The end points are stored in the order X1, X2, Y1, Y2.
    DrawAxes(100);
    for (const Segment& segment : StepSegments) {
        StepX1 = segment.x1;
        StepX2 = segment.x2;
        StepY1 = segment.y1;
        StepY2 = segment.y2;
        StepLine();
    }
    CaptionBlock(1, "Пошаговый алгоритм"_cp866);

    DrawAxes(310);
    for (const Segment& segment : DdaSegments) {
        DdaX1 = segment.x1;
        DdaX2 = segment.x2;
        DdaY1 = segment.y1;
        DdaY2 = segment.y2;
        DdaLine();
    }
    CaptionBlock(30, "Метод ЦДА"_cp866);

    DrawAxes(520);
    for (const Segment& segment : BresenhamSegments) {
        BresenhamX1 = segment.x1;
        BresenhamX2 = segment.x2;
        BresenhamY1 = segment.y1;
        BresenhamY2 = segment.y2;
        BresenhamLine();
    }
    CaptionBlock(55, "Алгоритм Брезенхейма"_cp866);

    screen::CloseGraph();
    return 0;
}
