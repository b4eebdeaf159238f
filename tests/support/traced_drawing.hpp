#pragma once

// In-process runs of a program's drawing routines: a headless screen in
// graphics mode, every call traced to a file, the calls read back.
//
// Header only: it needs the screen library, which the test programs link
// and testsupport does not.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.hpp"
#include "support/process.hpp"

namespace testsupport {

struct Pixel {
    int x = 0;
    int y = 0;
    int colour = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted <=>
    auto operator<=>(const Pixel&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted <=>
    auto operator<=>(const Point&) const = default;
};

// As the trace writes the call, so that a failing test says which pixel.
inline std::ostream& operator<<(std::ostream& out, const Pixel& pixel) {
    return out << "PutPixel(" << pixel.x << "," << pixel.y << "," << pixel.colour << ")";
}

inline std::ostream& operator<<(std::ostream& out, const Point& point) {
    return out << "(" << point.x << ", " << point.y << ")";
}

// Chooses the headless display, the build's drive table and a fresh trace
// file, once per process, before the first graphics call.
inline const std::string& TracePath(const std::string& drives_dir) {
    static const std::string path = [&] {
        ::setenv("RASTERLAB_DISPLAY", "headless", 1);
        ::setenv("RASTERLAB_DRIVE_C", (drives_dir + "/c").c_str(), 1);
        ::setenv("RASTERLAB_DRIVE_E", (drives_dir + "/e").c_str(), 1);
        ::unsetenv("RASTERLAB_SNAPSHOTS");
        std::string trace = MakeTempDir("traced-drawing") + "/trace.txt";
        ::setenv("RASTERLAB_TRACE", trace.c_str(), 1);
        return trace;
    }();
    return path;
}

struct GraphicsModeRequest {
    std::int16_t driver = screen::VGA;
    std::int16_t mode = screen::VGAMed;
    std::string directory = "C:\\BGI";
    std::string drives_dir;  // the build's drive table
};

// Enters graphics mode on a cleared screen, runs draw (which may also look
// at the screen with GetPixel), leaves graphics mode and returns the calls
// traced meanwhile (the calls that enter and leave graphics mode left out).
inline std::vector<std::string> TracedCalls(const GraphicsModeRequest& request,
                                            const std::function<void()>& draw) {
    const std::string& trace = TracePath(request.drives_dir);
    std::int16_t driver = request.driver;
    std::int16_t mode = request.mode;
    screen::InitGraph(driver, mode, request.directory);
    if (screen::GraphResult() != screen::grOk) {
        throw std::runtime_error("graphics mode not entered");
    }
    const std::size_t start = ReadFile(trace).size();
    draw();
    screen::CloseGraph();
    const std::string text = ReadFile(trace).substr(start);
    std::vector<std::string> calls;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        const std::string line = text.substr(pos, end - pos);
        const bool mode_change = line.rfind("InitGraph(", 0) == 0 ||
                                 line.rfind("GraphResult(", 0) == 0 ||
                                 line.rfind("CloseGraph(", 0) == 0;
        if (!mode_change) {
            calls.push_back(line);
        }
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return calls;
}

// The calls of one operation, in order, e.g. CallsNamed(calls, "Sector").
inline std::vector<std::string> CallsNamed(const std::vector<std::string>& calls,
                                           std::string_view name) {
    std::vector<std::string> named;
    for (const auto& call : calls) {
        if (call.size() > name.size() && call.compare(0, name.size(), name) == 0 &&
            call[name.size()] == '(') {
            named.push_back(call);
        }
    }
    return named;
}

// The PutPixel calls, in order.
inline std::vector<Pixel> PutPixels(const std::vector<std::string>& calls) {
    std::vector<Pixel> pixels;
    for (const auto& call : CallsNamed(calls, "PutPixel")) {
        Pixel pixel;
        if (std::sscanf(call.c_str(), "PutPixel(%d,%d,%d)", &pixel.x, &pixel.y, &pixel.colour) !=
            3) {
            throw std::runtime_error("unreadable trace line: " + call);
        }
        pixels.push_back(pixel);
    }
    return pixels;
}

// Empty when the calls are the same; else which call first differs, as
// "call 7 of 66 is PutPixel(486,40,9), not PutPixel(487,39,9) (66 calls)".
inline std::string FirstDifference(const std::vector<Pixel>& got, const std::vector<Pixel>& want) {
    const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    if (g == got.end() && w == want.end()) {
        return {};
    }
    std::ostringstream text;
    text << "call " << g - got.begin() + 1 << " of " << got.size() << " is ";
    (g != got.end() ? text << *g : text << "missing") << ", not ";
    (w != want.end() ? text << *w : text << "none") << " (" << want.size() << " calls)";
    return text.str();
}

inline std::vector<Point> PointsOf(const std::vector<Pixel>& pixels) {
    std::vector<Point> points;
    points.reserve(pixels.size());
    for (const Pixel& pixel : pixels) {
        points.push_back({pixel.x, pixel.y});
    }
    return points;
}

inline std::set<Point> DistinctPoints(const std::vector<Pixel>& pixels) {
    const auto points = PointsOf(pixels);
    return {points.begin(), points.end()};
}

}  // namespace testsupport
