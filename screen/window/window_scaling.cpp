#include "window_scaling.hpp"

#include <algorithm>
#include <cmath>

namespace screen::detail {

namespace {

Rect Centred(Size inner, Size outer) {
    return {(outer.width - inner.width) / 2, (outer.height - inner.height) / 2, inner.width,
            inner.height};
}

// The largest rectangle of the picture's shape inside the drawable.
Size FitPicture(Size picture, Size drawable) {
    // Compare picture.w / picture.h with drawable.w / drawable.h exactly.
    const long long wide = static_cast<long long>(drawable.width) * picture.height;
    const long long tall = static_cast<long long>(drawable.height) * picture.width;
    if (wide >= tall) {
        const auto width = static_cast<int>(
            std::lround(static_cast<double>(drawable.height) * picture.width / picture.height));
        return {std::max(1, width), std::max(1, drawable.height)};
    }
    const auto height = static_cast<int>(
        std::lround(static_cast<double>(drawable.width) * picture.height / picture.width));
    return {std::max(1, drawable.width), std::max(1, height)};
}

Layout SharpLayout(Size screen, Size drawable, AspectMode aspect) {
    const Size fitted = FitPicture(PictureSize(screen, aspect), drawable);
    const int factor_x = std::max(1, fitted.width / screen.width);
    const int factor_y = std::max(1, fitted.height / screen.height);
    return {{screen.width * factor_x, screen.height * factor_y}, Centred(fitted, drawable)};
}

// Beyond this a whole factor makes no visible difference; it bounds the
// search for a screen only a pixel or two in size.
constexpr int LargestFactor = 64;

// Whole factors per axis. Of the pairs that fit, the largest picture whose
// shape is within 10% of the wanted one, or, when none is that close, the
// largest of those nearest to it. So 640x350 in 4:3 is 2x3 (1280x1050) once
// that fits, 3x4 (1920x1400) on a larger desktop, and 2x2 (square pixels)
// rather than a small 1x1 in a window too short for 2x3.
Layout IntegerLayout(Size screen, Size drawable, AspectMode aspect) {
    const Size picture = PictureSize(screen, aspect);
    const double wanted = static_cast<double>(picture.width) / picture.height;
    const double tolerance = std::log(1.1);
    const int most_x = std::min(LargestFactor, drawable.width / screen.width);
    const int most_y = std::min(LargestFactor, drawable.height / screen.height);
    Size best = screen;  // too small even for 1x: shown at 1x, centred and cut
    double best_error = HUGE_VAL;
    const auto area = [](Size s) { return static_cast<long long>(s.width) * s.height; };
    for (int factor_x = 1; factor_x <= most_x; ++factor_x) {
        for (int factor_y = 1; factor_y <= most_y; ++factor_y) {
            const Size candidate{screen.width * factor_x, screen.height * factor_y};
            const double error = std::abs(
                std::log(static_cast<double>(candidate.width) / candidate.height / wanted));
            const bool close = error <= tolerance;
            const bool best_close = best_error <= tolerance;
            const bool better =
                close ? !best_close || area(candidate) > area(best)
                      : !best_close && (error < best_error ||
                                        (error == best_error && area(candidate) > area(best)));
            if (better) {
                best = candidate;
                best_error = error;
            }
        }
    }
    return {best, Centred(best, drawable)};
}

}  // namespace

Size PictureSize(Size screen, AspectMode aspect) {
    if (aspect == AspectMode::Square) {
        return screen;
    }
    // A mode a pixel or two wide still needs a picture one pixel high.
    return {screen.width, std::max(1, screen.width * 3 / 4)};
}

Size InitialWindowSize(Size screen, WindowOptions options, Size usable_desktop) {
    if (options.lecture && usable_desktop.width > 0 && usable_desktop.height > 0) {
        return {std::max(usable_desktop.width, std::min(screen.width, 640)),
                std::max(usable_desktop.height, std::min(screen.height, 480))};
    }
    if (options.scale == ScaleMode::Integer && usable_desktop.width > 0 &&
        usable_desktop.height > 0 && screen.width > 0 && screen.height > 0) {
        return IntegerLayout(screen, usable_desktop, options.aspect).enlarged;
    }
    const Size picture = PictureSize(screen, options.aspect);
    const int room_x = usable_desktop.width * 9 / 10;
    const int room_y = usable_desktop.height * 9 / 10;
    const int factor = std::max(1, std::min(room_x / picture.width, room_y / picture.height));
    return {picture.width * factor, picture.height * factor};
}

Layout WholeAreaLayout(Size drawable) {
    const Size size{std::max(1, drawable.width), std::max(1, drawable.height)};
    return {size, {0, 0, size.width, size.height}};
}

Layout ComputeLayout(Size screen, Size drawable, WindowOptions options) {
    if (screen.width <= 0 || screen.height <= 0 || drawable.width <= 0 || drawable.height <= 0) {
        return {{std::max(1, screen.width), std::max(1, screen.height)}, {}};
    }
    if (options.scale == ScaleMode::Integer) {
        return IntegerLayout(screen, drawable, options.aspect);
    }
    return SharpLayout(screen, drawable, options.aspect);
}

}  // namespace screen::detail
