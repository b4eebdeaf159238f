/*
 * Turns a graphics result code into the text a program can print. One switch does the lookup: the
 * driver texts add the constant driver file name, and the font texts add the name that
 * SetTextStyle last stored in the shared graphics state. The pending result in that state is
 * neither read nor cleared here, so the code must come from the caller.
 */
#include <string>

#include "graphics_files.hpp"
#include "graphics_state.hpp"
#include "screen/graphics.hpp"
#include "trace.hpp"

namespace screen {

std::string GraphErrorMsg(std::int16_t code) {
    auto& state = detail::graphics_state;
    if (detail::Tracing()) {
        detail::TraceCall("GraphErrorMsg", {code});
    }
    const std::string driver_file(detail::DriverFileName);
    switch (code) {
        case grOk:
            return "No error";
        case grNoInitGraph:
            return "(BGI) graphics not installed";
        case grNotDetected:
            return "Graphics hardware not detected";
        case grFileNotFound:
            return "Device driver file not found (" + driver_file + ")";
        case grInvalidDriver:
            return "Invalid device driver file (" + driver_file + ")";
        case grNoLoadMem:
            return "Not enough memory to load driver";
        case grNoScanMem:
            return "Out of memory in scan fill";
        case grNoFloodMem:
            return "Out of memory in flood fill";
        case grFontNotFound:
            // This names the stroke font looked up last, which need not be the one the code came
            // from if SetTextStyle has run again since.
            return "Font file not found (" + state.font_file_name + ")";
        case grNoFontMem:
            return "Not enough memory to load font";
        case grInvalidMode:
            return "Invalid graphics mode for selected driver";
        case grError:
            return "Graphics error";
        case grIOerror:
            return "Graphics I/O error";
        case grInvalidFont:
            return "Invalid font file (" + state.font_file_name + ")";
        case grInvalidFontNum:
            return "Invalid font number";
        case grInvalidVersion:
            return "Invalid version";
        default:
            // An unlisted code keeps its number: 100 gives "Graphics error (100)".
            return "Graphics error (" + std::to_string(code) + ")";
    }
}

}  // namespace screen
