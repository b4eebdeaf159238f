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

// Whole factors per axis, as large as fit, keeping the picture's shape as
// nearly as whole factors can (640x350 in 4:3 goes 1:1, 2:3, 3:4 ...).
Layout IntegerLayout(Size screen, Size drawable, AspectMode aspect) {
    const Size picture = PictureSize(screen, aspect);
    const double stretch =
        static_cast<double>(picture.height) / picture.width * screen.width / screen.height;
    Size enlarged = screen;
    for (int factor_x = 1;; ++factor_x) {
        const int factor_y = std::max(1, static_cast<int>(std::lround(factor_x * stretch)));
        const Size candidate{screen.width * factor_x, screen.height * factor_y};
        if (candidate.width > drawable.width || candidate.height > drawable.height) {
            break;
        }
        enlarged = candidate;
    }
    return {enlarged, Centred(enlarged, drawable)};
}

}  // namespace

WindowOptions ParseWindowOptions(std::string_view scale, std::string_view aspect) {
    WindowOptions options;
    if (scale == "integer") {
        options.scale = ScaleMode::Integer;
    }
    if (aspect == "square") {
        options.aspect = AspectMode::Square;
    }
    return options;
}

Size PictureSize(Size screen, AspectMode aspect) {
    if (aspect == AspectMode::Square) {
        return screen;
    }
    // A mode a pixel or two wide still needs a picture one pixel high.
    return {screen.width, std::max(1, screen.width * 3 / 4)};
}

Size InitialWindowSize(Size screen, AspectMode aspect, Size usable_desktop) {
    const Size picture = PictureSize(screen, aspect);
    const int room_x = usable_desktop.width * 9 / 10;
    const int room_y = usable_desktop.height * 9 / 10;
    const int factor = std::max(1, std::min(room_x / picture.width, room_y / picture.height));
    return {picture.width * factor, picture.height * factor};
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
