// pie and piestrokes: a two-ring pie chart of five shares in the middle of
// the screen until Enter; or one line naming why graphics mode failed.

#include <cstdint>

#include "pie_chart.hpp"
#include "screen/screen.hpp"

using screen::operator""_cp866;  // NOLINT(misc-unused-using-decls): the texts use it

namespace {

std::int16_t GraphDriver = 0;
std::int16_t GraphMode = 0;
std::int16_t ErrorCode = 0;

}  // namespace

int main() {
    GraphDriver = screen::Detect;
    screen::InitGraph(GraphDriver, GraphMode, "E:\\BGI");
    ErrorCode = screen::GraphResult();
    if (ErrorCode == screen::grOk) {
        // GetMaxX before GetMaxY, as the call reads; C++ would leave the order
        // of two arguments open.
        const std::int16_t max_x = screen::GetMaxX();
        const std::int16_t max_y = screen::GetMaxY();
        pie::DrawPie(screen::Int16(max_x / 2), screen::Int16(max_y / 2));
        screen::ReadLn();
        screen::CloseGraph();
        return 0;
    }
    screen::Write("Ошибка графического режима"_cp866);
    screen::Write(screen::GraphErrorMsg(ErrorCode));
    screen::WriteLn();
    // A run that could not show its chart is a failed run.
    return 1;
}
