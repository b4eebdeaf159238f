// The view of a part of the picture: as large as fits, centred, pixels
// keeping their shape, whole frame pixels once they are large.

#include "picture_region.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace screen::detail {
namespace {

TEST(PictureRegion, JoinedHoldsBothAndAnEmptyOneAddsNothing) {
    const auto a = PictureRegion::of_pixels(10, 20, 19, 29);
    const auto b = PictureRegion::of_pixels(0, 25, 4, 40);
    EXPECT_EQ(a.joined(b), PictureRegion::of_pixels(0, 20, 19, 40));
    EXPECT_EQ(a.joined(PictureRegion{}), a);
    EXPECT_EQ(PictureRegion{}.joined(b), b);
    EXPECT_TRUE(a.contains(19.5, 29.5));
    EXPECT_FALSE(a.contains(20, 25));
}

struct Fit {
    PictureRegion region;
    FrameRect area;
    double aspect;
    double scale_x;  // expected
    double scale_y;
};

class ViewOfRegionTest : public ::testing::TestWithParam<Fit> {};

TEST_P(ViewOfRegionTest, ShowsTheRegionWholeCentredAndAsLargeAsItFits) {
    const Fit& fit = GetParam();
    const PictureView view = ViewOfRegion(fit.region, fit.area, fit.aspect);
    EXPECT_DOUBLE_EQ(view.scale_x, fit.scale_x);
    EXPECT_DOUBLE_EQ(view.scale_y, fit.scale_y);
    EXPECT_EQ(view.area, fit.area);
    // The region lies inside the area, centred to a frame pixel.
    const double left = view.frame_x(fit.region.x);
    const double right = view.frame_x(fit.region.right());
    const double top = view.frame_y(fit.region.y);
    const double bottom = view.frame_y(fit.region.bottom());
    EXPECT_GE(left, fit.area.x);
    EXPECT_LE(right, fit.area.x + fit.area.width);
    EXPECT_GE(top, fit.area.y);
    EXPECT_LE(bottom, fit.area.y + fit.area.height);
    EXPECT_LE(std::abs((left - fit.area.x) - (fit.area.x + fit.area.width - right)), 2.0);
    EXPECT_LE(std::abs((top - fit.area.y) - (fit.area.y + fit.area.height - bottom)), 2.0);
    EXPECT_EQ(left, std::floor(left));
    // And the region of the view holds it.
    const PictureRegion shown = RegionOfView(view);
    EXPECT_LE(shown.x, fit.region.x + 1e-9);
    EXPECT_GE(shown.right(), fit.region.right() - 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Fits, ViewOfRegionTest,
    ::testing::Values(
        // lines' first panel (200x238 pixels of 640x350, 1.37 times taller
        // than wide) in a 600x720 area: 2x3 frame pixels a pixel.
        Fit{PictureRegion::of_pixels(0, 0, 199, 237), FrameRect{0, 0, 600, 720}, 1.3714, 2, 3},
        // In 700 rows 3 rows a pixel would not fit, and 2x2 is no longer
        // the pixels' shape: the exact fraction.
        Fit{PictureRegion::of_pixels(0, 0, 199, 237), FrameRect{0, 0, 600, 700}, 1.3714,
            700 / (238 * 1.3714), 700 / 238.0},
        // A circle's box, larger: 5x7.
        Fit{PictureRegion::of_pixels(10, 110, 90, 190), FrameRect{20, 30, 500, 600}, 1.3714, 5, 7},
        // Square pixels fill the shorter side exactly by a whole factor.
        Fit{PictureRegion::of_pixels(0, 0, 99, 49), FrameRect{0, 0, 400, 400}, 1, 4, 4},
        // Smaller than two frame pixels a pixel: the exact fraction.
        Fit{PictureRegion::of_pixels(0, 0, 639, 349), FrameRect{0, 0, 800, 700}, 1.3714, 1.25,
            1.25 * 1.3714}));

TEST(ViewOfRegion, AnEmptyRegionOrAreaIsShownAtOneToOne) {
    const PictureView view = ViewOfRegion(PictureRegion{}, FrameRect{5, 6, 100, 100}, 1.37);
    EXPECT_DOUBLE_EQ(view.scale_x, 1);
    EXPECT_DOUBLE_EQ(view.scale_y, 1);
    EXPECT_DOUBLE_EQ(view.frame_x(0), 5);
}

}  // namespace
}  // namespace screen::detail
