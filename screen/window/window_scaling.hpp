#pragma once

// Where the graphics screen goes in the window: pure geometry, no SDL.
//
// The picture is 4:3 by default, as a VGA monitor showed every mode: 640x350
// fills the same screen as 640x480, its pixels taller than wide. The screen
// is first enlarged by whole factors with nearest-neighbour (sharp pixels,
// every row the same height) and that image is then fitted smoothly to the
// window, so only the last fraction of the scaling blurs, by at most a pixel.

#include "window_settings.hpp"

namespace screen::detail {

// RASTERLAB_SCALE and RASTERLAB_ASPECT, as the settings read them.
struct WindowOptions {
    ScaleMode scale = ScaleMode::Sharp;
    AspectMode aspect = AspectMode::FourThree;
    // RASTERLAB_LAYOUT=lecture: the window opens on the whole usable desktop.
    bool lecture = false;
    friend bool operator==(const WindowOptions&, const WindowOptions&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The shape the screen is shown in at scale 1: 640x480 for both 640x350 and
// 640x480 in 4:3, the screen itself in square mode.
Size PictureSize(Size screen, AspectMode aspect);

// The window's first size: the largest whole multiple of the picture that
// fits in 90% of the usable desktop, at least the picture itself; with whole
// factors only, the integer layout of the whole usable desktop, so that 2x3
// can be had for 640x350 where the desktop is tall enough; for a lecture,
// the whole usable desktop.
Size InitialWindowSize(Size screen, WindowOptions options, Size usable_desktop);

struct Layout {
    Size enlarged;     // the screen enlarged by whole factors (nearest-neighbour)
    Rect destination;  // where the enlarged image is drawn, in drawable pixels
};

// How a screen of this size is shown in a drawable of this size. The
// destination is centred; outside it the window is black.
Layout ComputeLayout(Size screen, Size drawable, WindowOptions options);

// The session lays its frame out itself (the lecture layout): frames of the
// drawable's own pixels, shown as they are.
Layout WholeAreaLayout(Size drawable);

}  // namespace screen::detail
