/*
 * Scales the picture onto a frame and places and draws the magnifier's lens. A PictureView, an
 * area of the frame with an origin and scales, ties it together: DrawPicture paints through any
 * such view, LensView and LensOnStep derive a zoomed one from the whole picture's view, by the
 * pointer or away from the current step, and DrawLens paints it with grid, marks and numbers.
 * Nothing is kept between calls; what DrawPicture may skip or copy depends on what the frame
 * already holds.
 */
#include "magnifier.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frame_text.hpp"

namespace screen::detail {
namespace {

// Picture pixels at least this many frame pixels wide and high get a grid.
constexpr double GridFrom = 6;

constexpr RgbaPixel GridColour = PackRgba(Rgb{0x50, 0x50, 0x50});
constexpr RgbaPixel LabelInk = PackRgba(Rgb{0xFF, 0xFF, 0xFF});
constexpr RgbaPixel LabelPaper = PackRgba(Rgb{0x00, 0x00, 0x00});
// Two mark colours, so that a mark shows on light and dark pixels alike; IsLight chooses.
constexpr RgbaPixel MarkLight = PackRgba(Rgb{0xFF, 0xFF, 0x00});
constexpr RgbaPixel MarkDark = PackRgba(Rgb{0xC0, 0x00, 0xC0});

// A plain cast would round -0.3 to 0 and take a place just left of the picture for its first
// column; floor gives -1.
int FloorInt(double value) {
    return static_cast<int>(std::floor(value));
}

// For each frame column (or row) of the area: the picture column it shows,
// -1 outside the picture.
std::vector<int> SourceMap(int first, int count, double origin, double scale, int extent) {
    std::vector<int> map(static_cast<std::size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // Samples at the frame pixel's centre, hence the 0.5. With scale 2.5 and first and origin
        // 0, frame columns 0 and 1 show picture column 0, and 2 to 4 show column 1.
        const int source = FloorInt((first + i + 0.5 - origin) / scale);
        map[static_cast<std::size_t>(i)] = source >= 0 && source < extent ? source : -1;
    }
    return map;
}

// Weighted brightness in whole numbers, the weights adding up to 1000: full green gives 149685 and
// is light, full red gives 76245 and is not.
bool IsLight(RgbaPixel pixel) {
    const Rgb c = UnpackRgb(pixel);
    return 299 * c.r + 587 * c.g + 114 * c.b > 128'000;
}

}  // namespace

// Maps columns and rows once, then paints row by row. only_rows is indexed by frame row, not by
// row of the area; empty means all rows, and a row past its end counts as not wanted.
void DrawPicture(RgbaFrame& frame, const PictureView& view, const Framebuffer& picture,
                 const FrameColours& colours, std::span<const std::uint8_t> only_rows) {
    const FrameRect& area = view.area;
    const auto columns =
        SourceMap(area.x, area.width, view.origin_x, view.scale_x, picture.width());
    const auto rows = SourceMap(area.y, area.height, view.origin_y, view.scale_y, picture.height());
    const RgbaPixel outside = PackRgba(Rgb{});
    // The horizontal part of the area inside the frame, for the row copy below; it must match the
    // columns the pixel loop paints.
    const int left = std::max(0, area.x);
    const int width = std::min(area.x + area.width, frame.width()) - left;
    for (int i = 0; i < area.height; ++i) {
        const int fy = area.y + i;
        if (!frame.contains(0, fy) || width <= 0 ||
            (!only_rows.empty() && (static_cast<std::size_t>(fy) >= only_rows.size() ||
                                    only_rows[static_cast<std::size_t>(fy)] == 0))) {
            continue;
        }
        auto out = frame.row(fy);
        const int source = rows[static_cast<std::size_t>(i)];
        // Rows outside the picture all map to -1, so they are copied as well. With only_rows, a
        // caller must mark every frame row of a changed picture row: if the first were left out,
        // the next would copy its old pixels.
        if (i > 0 && source == rows[static_cast<std::size_t>(i) - 1] && frame.contains(0, fy - 1)) {
            // A taller pixel: the row above holds it, drawn now or left as
            // it was because neither it nor its picture row changed.
            const auto above = std::as_const(frame).row(fy - 1);
            std::copy_n(above.begin() + left, width, out.begin() + left);
            continue;
        }
        const auto in = source >= 0 ? picture.row(source) : std::span<const Colour>{};
        for (int j = 0; j < area.width; ++j) {
            const int fx = area.x + j;
            if (fx < 0 || fx >= frame.width()) {
                continue;
            }
            const int column = columns[static_cast<std::size_t>(j)];
            // The remainder keeps a colour value within the palette's ColourCount entries.
            out[static_cast<std::size_t>(fx)] =
                source >= 0 && column >= 0
                    ? colours[in[static_cast<std::size_t>(column)] % ColourCount]
                    : outside;
        }
    }
}

// The lens takes two fifths of the area each way, centred on the pointer but pushed back inside at
// the edges. There the pointer is off the lens's centre, which is why the origin is worked out
// from the pointer and not from the lens.
PictureView LensView(const PictureView& whole, int pointer_x, int pointer_y, int zoom) {
    const int width = std::max(1, whole.area.width * 2 / 5);
    const int height = std::max(1, whole.area.height * 2 / 5);
    const int x =
        std::clamp(pointer_x - width / 2, whole.area.x, whole.area.x + whole.area.width - width);
    const int y =
        std::clamp(pointer_y - height / 2, whole.area.y, whole.area.y + whole.area.height - height);
    PictureView lens;
    lens.area = FrameRect{x, y, width, height};
    lens.scale_x = whole.scale_x * zoom;
    lens.scale_y = whole.scale_y * zoom;
    // The pointed pixel's centre sits under the pointer's pixel.
    const double pixel_x = std::floor(whole.picture_x(pointer_x + 0.5)) + 0.5;
    const double pixel_y = std::floor(whole.picture_y(pointer_y + 0.5)) + 0.5;
    // With whole scale 2 and origin 0, pointer 101 is over picture column 50, centre 50.5. Zoom 4
    // gives scale 8 and origin 101.5 - 404 = -302.5, so column 50 covers 97.5 to 105.5, centred on
    // the pointer's pixel.
    lens.origin_x = pointer_x + 0.5 - pixel_x * lens.scale_x;
    lens.origin_y = pointer_y + 0.5 - pixel_y * lens.scale_y;
    return lens;
}

// Here x and y are a place in the picture, to show at the lens's centre, while step is in frame
// pixels, as it is compared with the corners.
PictureView LensOnStep(const PictureView& whole, double x, double y, const FrameRect& step,
                       int zoom) {
    const int width = std::max(1, whole.area.width * 2 / 5);
    const int height = std::max(1, whole.area.height * 2 / 5);
    const FrameRect& area = whole.area;
    const std::array<FrameRect, 4> corners{
        FrameRect{area.x + area.width - width, area.y, width, height},
        FrameRect{area.x, area.y, width, height},
        FrameRect{area.x + area.width - width, area.y + area.height - height, width, height},
        FrameRect{area.x, area.y + area.height - height, width, height},
    };
    const auto overlaps = [&step](const FrameRect& r) {
        return step.x < r.x + r.width && r.x < step.x + step.width && step.y < r.y + r.height &&
               r.y < step.y + step.height;
    };
    const double step_x = step.x + step.width / 2.0;
    const double step_y = step.y + step.height / 2.0;
    const auto distance = [&](const FrameRect& r) {
        const double dx = r.x + r.width / 2.0 - step_x;
        const double dy = r.y + r.height / 2.0 - step_y;
        return dx * dx + dy * dy;
    };
    const FrameRect* best = nullptr;
    for (const auto& corner : corners) {
        // A corner clear of the step beats one over it; among equals the farther wins, and on a
        // tie the earlier in the list. In a 640x480 area with a 10x10 step at 600, 20 that is the
        // bottom left corner. If all overlap, the farthest is taken.
        const bool better =
            best == nullptr || (overlaps(*best) && !overlaps(corner)) ||
            (overlaps(*best) == overlaps(corner) && distance(corner) > distance(*best));
        if (better) {
            best = &corner;
        }
    }
    PictureView lens;
    lens.area = *best;
    lens.scale_x = whole.scale_x * zoom;
    lens.scale_y = whole.scale_y * zoom;
    // Rounded down to a whole frame pixel, so that at whole-number scales the picture's pixel
    // edges fall exactly on frame pixels.
    lens.origin_x = std::floor(best->x + width / 2.0 - x * lens.scale_x);
    lens.origin_y = std::floor(best->y + height / 2.0 - y * lens.scale_y);
    return lens;
}

// The order counts: the grid goes over the picture, the marks over the grid and the numbers last,
// so that each stays visible over what came before.
void DrawLens(RgbaFrame& frame, const PictureView& lens, const Framebuffer& picture,
              const FrameColours& colours, std::span<const PixelChange> step_pixels,
              const BitmapFont& font, int text_scale) {
    DrawPicture(frame, lens, picture, colours);
    const FrameRect& area = lens.area;
    const int first_x = FloorInt(lens.picture_x(area.x));
    // The position at the area's far edge, just outside it, so this may be one pixel too many; the
    // clipping below copes with that. The range can also run outside the picture.
    const int last_x = FloorInt(lens.picture_x(area.x + area.width));
    const int first_y = FloorInt(lens.picture_y(area.y));
    const int last_y = FloorInt(lens.picture_y(area.y + area.height));
    // The size is the difference of two rounded edges, so neighbours meet without gap or overlap:
    // at scale 6.5 from origin 0 the edges are 0, 6, 13, 19 and the widths 6, 7, 6.
    const auto cell = [&lens](int px, int py) {
        const int x0 = FloorInt(lens.frame_x(px));
        const int y0 = FloorInt(lens.frame_y(py));
        return FrameRect{x0, y0, FloorInt(lens.frame_x(px + 1)) - x0,
                         FloorInt(lens.frame_y(py + 1)) - y0};
    };
    if (lens.scale_x >= GridFrom && lens.scale_y >= GridFrom) {
        for (int px = first_x; px <= last_x + 1; ++px) {
            const int fx = FloorInt(lens.frame_x(px));
            if (fx >= area.x && fx < area.x + area.width) {
                FillFrameRect(frame, FrameRect{fx, area.y, 1, area.height}, GridColour);
            }
        }
        for (int py = first_y; py <= last_y + 1; ++py) {
            const int fy = FloorInt(lens.frame_y(py));
            if (fy >= area.y && fy < area.y + area.height) {
                FillFrameRect(frame, FrameRect{area.x, fy, area.width, 1}, GridColour);
            }
        }
    }
    // At most a quarter of a magnified pixel, so its colour still shows inside the mark: scale 8
    // with text scale 3 gives 2. It never falls below 1.
    const int mark =
        std::max(1, std::min({text_scale, FloorInt(lens.scale_x / 4), FloorInt(lens.scale_y / 4)}));
    for (const auto& change : step_pixels) {
        if (change.x < first_x || change.x > last_x || change.y < first_y || change.y > last_y) {
            continue;
        }
        const FrameRect r = cell(change.x, change.y);
        // Contrast is judged against the colour the step wrote.
        const RgbaPixel under = colours[change.after % ColourCount];
        OutlineFrameRect(frame, r, mark, IsLight(under) ? MarkDark : MarkLight, area);
    }
    // Numbers once a label of four digits fits in a few cells.
    const int glyph_w = GlyphWidth * text_scale;
    const int glyph_h = std::max(1, font.height) * text_scale;
    // With 8x8 glyphs at text scale 1, numbers need picture pixels at least 4 frame pixels wide
    // and 8 high.
    if (lens.scale_x * 2 < glyph_w || lens.scale_y < glyph_h) {
        return;
    }
    // Room for four digits and a gap of 4: glyphs 8 wide at scale 16 give 36 / 16, rounded up to
    // 3, so every third column is numbered.
    const int every_x =
        std::max(1, static_cast<int>(std::ceil((4.0 * glyph_w + 4) / lens.scale_x)));
    const int every_y = std::max(1, static_cast<int>(std::ceil((glyph_h + 2.0) / lens.scale_y)));
    // Column numbers along the top, row numbers down the left, neither over
    // the other's band.
    const int top_band = glyph_h + 2;
    // As wide as the longest row number: last_y 199 with glyphs 8 wide gives 3 * 8 + 2 = 26. The
    // max keeps a minus sign from being counted.
    const int left_band =
        static_cast<int>(std::to_string(std::max(0, last_y)).size()) * glyph_w + 2;
    // A label that would run out of the lens is left out, not cut.
    const int right = area.x + area.width;
    const int bottom = area.y + area.height;
    // Numbers go to multiples of every_x counted from the picture's column 0, not the lens's edge,
    // so the same columns stay labelled as the lens moves.
    for (int px = first_x; px <= last_x; ++px) {
        const int width = static_cast<int>(std::to_string(px).size()) * glyph_w;
        if (px < 0 || px >= picture.width() || px % every_x != 0 ||
            cell(px, 0).x < area.x + left_band || cell(px, 0).x + 1 + width > right ||
            area.y + 1 + glyph_h > bottom) {
            continue;
        }
        // One pixel in from the cell's edge, which leaves the grid line there uncovered.
        DrawFrameText(frame, font, cell(px, 0).x + 1, area.y + 1, std::to_string(px), text_scale,
                      LabelInk, LabelPaper, area);
    }
    for (int py = first_y; py <= last_y; ++py) {
        // Rows starting within the top band are passed over, as their labels could run into the
        // column numbers.
        if (py < 0 || py >= picture.height() || py % every_y != 0 ||
            cell(0, py).y < area.y + top_band || cell(0, py).y + 1 + glyph_h > bottom ||
            area.x + 1 + left_band > right) {
            continue;
        }
        DrawFrameText(frame, font, area.x + 1, cell(0, py).y + 1, std::to_string(py), text_scale,
                      LabelInk, LabelPaper, area);
    }
}

}  // namespace screen::detail
