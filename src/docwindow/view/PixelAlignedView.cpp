#include "docwindow/view/PixelAlignedView.h"

#include "picture/model/Canvas.h"
#include "picture/records/CanvasTransforms.h"

namespace {
// Whole zooms of an upright or quarter-turned view: only there can every picture pixel's corner
// rest on a window pixel's.
bool grid_can_align(canvas const& doc) {
  int32_t const* m = doc.rotation_matrix;
  bool const square = (m[1] == 0 && m[2] == 0) || (m[0] == 0 && m[3] == 0);
  return square && doc.zoom > 0 && doc.zoom % 0x10000 == 0;
}
}  // namespace

void pixel_alignment_shift(CanvasTransforms const& view, int32_t* shift) {
  int32_t origin[2] = {0, 0};
  view.picture_fixed_to_window_fixed(origin, origin);
  for (int i = 0; i < 2; ++i) shift[i] = int32_t((0x10000u - (uint32_t(origin[i]) & 0xFFFFu)) & 0xFFFFu);
}

void init_pixel_aligned_view_transforms(canvas& doc) {
  Rect const& r = doc.content_rect;
  // Exact halves in 16.16.
  doc.window_center[0] = (int32_t(r.left) + r.right) * 32768;
  doc.window_center[1] = (int32_t(r.top) + r.bottom) * 32768;
  doc.init_view_transforms();
  if (!grid_can_align(doc)) return;
  int32_t shift[2];
  pixel_alignment_shift(doc.transforms, shift);
  if (shift[0] == 0 && shift[1] == 0) return;
  // The window centre is the transforms' destination offset: the picture's origin moves with it.
  doc.window_center[0] += shift[0];
  doc.window_center[1] += shift[1];
  doc.init_view_transforms();
}
