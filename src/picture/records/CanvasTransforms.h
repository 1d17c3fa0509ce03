// The pair of affine transforms of one document view, and every conversion between picture and
// window coordinates that goes through them. Picture coordinates are document pixels, window
// coordinates pixels of the window's content; both have y downward. Fixed points are two 16.16
// values, x first; a four-corner rectangle is four fixed points: top-left, top-right, bottom-left,
// bottom-right. Converting to a Point rounds with a bias of 15/65536, not to nearest.
#pragma once

#include <cstdint>

#include "picture/records/OffsetAffine2D.h"
#include "raster/RasterTypes.h"

class CanvasTransforms {
 public:
  // Builds both transforms of a view: the picture point `picture_centre` is shown at the window
  // point `window_centre` (both fixed), zoomed by `scale` (16.16, never 0) and turned by the
  // row-major 2 x 2 matrix `matrix` (16.16; the identity for an unrotated view).
  void Init(int32_t const* picture_centre, int32_t const* window_centre, int32_t scale,
            int32_t const* matrix);

  void picture_fixed_to_window_fixed(int32_t const* in, int32_t* out) const;
  void picture_fixed_to_window_fixed_vector(int32_t const* in, int32_t* out) const;
  void picture_point_to_window_fixed(Point const* in, int32_t* out) const;
  void picture_fixed_to_window_point(int32_t const* in, Point* out) const;
  void picture_point_to_window_point(Point const* in, Point* out) const;
  void picture_rect_to_window_rect4(Rect const* in, int32_t* out) const;
  void picture_rect_to_window_rect(Rect const* in, Rect* out) const;
  // Keeps the fixed unit (1/65536 pixel) but not its truncation, for sub-pixel drawing.
  void picture_fixed_to_window_real64(int32_t const* in, double* out) const;

  void window_fixed_to_picture_fixed(int32_t const* in, int32_t* out) const;
  void window_fixed_to_picture_fixed_vector(int32_t const* in, int32_t* out) const;
  void window_point_to_picture_fixed(Point const* in, int32_t* out) const;
  // The picture position the display samples for the window pixel `in`: its exact position rounded
  // down to the fixed unit. The truncating conversion rounds toward the view's centre, which makes
  // positions stepped from different window points disagree by a unit; these never do, so a window
  // row lands on one picture row whichever tile or band starts the walk.
  void window_pixel_to_picture_sample(Point const* in, int32_t* out) const;
  void window_point_to_picture_point(Point const* in, Point* out) const;
  void window_rect_to_picture_rect4(Rect const* in, int32_t* out) const;
  void window_rect_to_picture_rect(Rect const* in, Rect* out) const;

  // First, so that the record can stand where a transform for sampling the picture from window
  // positions is expected.
  COffsetAffine2D window_to_picture;
  COffsetAffine2D picture_to_window;
};

// The bounding rectangle of four fixed points, reaching one pixel beyond the rounded maxima, so
// that it is never empty.
void Rect4Bounds(int32_t const* corners, Rect* out);
