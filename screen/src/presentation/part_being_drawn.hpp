#pragma once

// The part of the picture being drawn, which the lecture layout zooms to:
// the pixels the steps changed since the picture holding the shown step
// began (a step that covers much of the screen, ClearDevice, left out),
// joined with the ideal shape of the routine call drawing it, so that a
// circle is framed whole from its first pixel. Within one picture the part
// only grows: stepping back and forth keeps the view still, and the panel
// of lines is framed with its axes from the start.

#include "ideal_shape.hpp"
#include "picture_region.hpp"
#include "timeline.hpp"

namespace screen::detail {

class PartBeingDrawn {
  public:
    // The region for the shown step of a picture of width x height,
    // shape the ideal shape of its call (none: monostate). With no kept
    // step to go by, the shape alone, or the whole picture.
    PictureRegion region(const Timeline& timeline, StepNumber step, const Shape& shape, int width,
                         int height);

  private:
    void take(const Timeline& timeline, StepNumber step, int width, int height);

    StepNumber picture_ = 0;  // the step that began the picture followed, 0: none yet
    StepNumber up_to_ = 0;    // the last step taken into drawn_
    PictureRegion drawn_;
};

// The shape's bounding box, its pixels included.
PictureRegion ShapeRegion(const Shape& shape);

}  // namespace screen::detail
