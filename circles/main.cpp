// circles: a circle of radius 40 by the parametric method and beside it by
// Bresenham's method, each with a caption and a wait for Enter.

#include "circles_routines.hpp"
#include "circles_watch.hpp"
#include "screen/screen.hpp"

using namespace circles;
using screen::operator""_cp866;  // NOLINT(misc-unused-using-decls): the texts use it

namespace {

// Each drawing step is shown with the values of the routine drawing it.
const screen::watch::Declaration Watched{WatchedRoutines()};

}  // namespace

int main() {
    GraphDriver = screen::VGA;
    GraphMode = screen::VGAMed;
    screen::InitGraph(GraphDriver, GraphMode, "C:\\BGI");
    screen::ClearDevice();
    screen::SetBkColor(screen::Black);

    Radius = 40;
    CentreX = 50;
    CentreY = 150;
    ParamCircle();

    // Set once: the second caption and prompt are written with them too.
    screen::DirectVideo = false;
    screen::TextColor(screen::Magenta);
    screen::GotoXY(2, 16);
    screen::Write("1-й метод"_cp866);
    screen::WriteLn();
    screen::GotoXY(2, 17);
    screen::Write("Нажмите Enter..."_cp866);
    screen::WriteLn();
    screen::ReadLn();

    // ParamCircle left its last pixel in PointX and PointY, and the
    // Bresenham walk starts from them.
    Radius = 40;
    PointX = 0;
    PointY = 0;
    CentreXY = 150;
    BresenhamCircle();

    screen::GotoXY(16, 16);
    screen::Write("2-й метод"_cp866);
    screen::WriteLn();
    // The blanks erase the first prompt, which stood in columns 2 to 17.
    screen::GotoXY(1, 17);
    screen::Write("               Нажмите Enter..."_cp866);
    screen::WriteLn();
    screen::ReadLn();

    screen::CloseGraph();
    return 0;
}
