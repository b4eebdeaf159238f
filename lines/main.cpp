// lines: the step-by-step method, the DDA and Bresenham's algorithm, each in
// its own panel with eight test segments, a caption and a wait for Enter.

#include <string_view>

#include "lines_routines.hpp"
#include "lines_segments.hpp"
#include "lines_watch.hpp"
#include "screen/screen.hpp"

using namespace lines;
using screen::operator""_cp866;  // NOLINT(misc-unused-using-decls): the texts use it

namespace {

// Each drawing step is shown with the values of the routine drawing it.
const screen::watch::Declaration Watched{WatchedRoutines()};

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
    for (const SegmentEnds& segment : StepSegments) {
        StepX1 = segment.x1;
        StepX2 = segment.x2;
        StepY1 = segment.y1;
        StepY2 = segment.y2;
        StepLine();
    }
    CaptionBlock(1, "Пошаговый алгоритм"_cp866);

    DrawAxes(310);
    for (const SegmentEnds& segment : DdaSegments) {
        DdaX1 = segment.x1;
        DdaX2 = segment.x2;
        DdaY1 = segment.y1;
        DdaY2 = segment.y2;
        DdaLine();
    }
    CaptionBlock(30, "Метод ЦДА"_cp866);

    DrawAxes(520);
    for (const SegmentEnds& segment : BresenhamSegments) {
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
