/*
 * Gives the brush a load of depth values that follows it through the stroke, sharing
 * last_wellbuf_rect with the colour well. Init fills the well from the picture's depth plane;
 * preproc grows it to the pen, resaturates and smooths it, publishes it through the
 * clone_buf_depth globals and reads the depth under the dab; postproc blends that reading in by
 * the brush's plow. They run in that order, since each works on what the one before left in the
 * wells.
 */
#include <algorithm>
#include <cmath>

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/clone/CanvasLoading.h"
#include "brushengine/stores/CloneStores.h"
#include "brushengine/vectors/DepthWell.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenSpans.h"
#include "brushengine/stores/PixelWell.h"
#include "brushengine/core/PixelWellLayout.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"

uint8_t pixel_well_depth_new = 0;
Point pixel_well_depth_lastpt{0, 0};

namespace {

picture* DrawingPicture() {
  return glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
}

Rect Moved(const Rect& r, Point pt) {
  return Rect{short(r.top + pt.v), short(r.left + pt.h), short(r.bottom + pt.v), short(r.right + pt.h)};
}

// The depth plane under d into rows `stride` apart.
void ReadDepthUnder(const Rect& d, uint32_t* out, int stride) {
  picture* p = DrawingPicture();
  if (!p) return;
  for (int y = d.top; y < d.bottom; ++y)
    read_depth_row_under_brush(p, d, y, out + ptrdiff_t(y - d.top) * stride);
}

bool ReachesPicture(const Rect& r) {
  picture* p = DrawingPicture();
  short rows = 0, columns = 0;
  if (!p || !glbFunc.kdwGetPictureSize || glbFunc.kdwGetPictureSize(p, &rows, &columns) != 0) return false;
  return r.top < rows && r.bottom >= 0 && r.left < columns && r.right >= 0;
}

}  // namespace

void pixel_well_depth_init(Point pt) {
  pixel_well_depth_new = 1;
  if (!glbTessary.wellbuf_rect) return;
  // After a load the whole well counts as filled, so the first dab has nothing to grow.
  last_wellbuf_rect = *glbTessary.wellbuf_rect;
  if (!wellbuf_depth) return;
  const Rect d = Moved(last_wellbuf_rect, pt);
  ReadDepthUnder(d, wellbuf_depth, WellLayout(last_wellbuf_rect).width);
}

void pixel_well_depth_preproc(Point pt, pen_header* pen) {
  if (!glbTessary.wellbuf_rect || !pen) return;
  const WellLayout w(*glbTessary.wellbuf_rect);
  clone_buf_depth_org_width = w.width;
  if (!wellbuf_depth || !wellbuf2_depth) return;
  check_expand_2d_well(pen, wellbuf_depth, &w.rect, &last_wellbuf_rect);
  Rect r;
  get_pen_rect(pen, pt, &r);
  if (!ReachesPicture(r)) return;
  const Rect dab{short(-pen->row_origin), short(-pen->col_origin),
                 short(-pen->row_origin + (r.bottom - r.top)), short(-pen->col_origin + (r.right - r.left))};
  if (!w.holds(dab)) return;
  clone_rect = r;
  clone_buf_depth_org = w.at(wellbuf_depth, dab.top, dab.left);
  const int height = r.bottom - r.top, width = r.right - r.left;
  for (int y = r.top; y < r.bottom; ++y)
    process_depth_well_resat(clone_buf_depth_org + (y - r.top) * w.width, int16_t(y), r.left, int16_t(width));
  // Smoothing takes the step from the previous dab: from (10, 20) to (12, 25) it gets 2 rows and 5
  // columns. The first dab after a load has no predecessor and only clears the flag. A dab that
  // returned early above changes neither the flag nor the stored point.
  if (!pixel_well_depth_new)
    process_depth_well_smoothing(clone_buf_depth_org, int16_t(height), int16_t(width),
                                 int16_t(pt.v - pixel_well_depth_lastpt.v),
                                 int16_t(pt.h - pixel_well_depth_lastpt.h));
  else pixel_well_depth_new = 0;
  pixel_well_depth_lastpt = pt;
  ReadDepthUnder(r, w.at(wellbuf2_depth, dab.top, dab.left), w.width);
}

void pixel_well_depth_postproc(Point, pen_header* pen) {
  if (!glbTessary.wellbuf_rect || !pen) return;
  get_pen_rect(pen, Point{0, 0}, &last_wellbuf_rect);
  if (!wellbuf_depth || !wellbuf2_depth) return;
  const BrushDefinition* b = glbTessary.bdef;
  // The weight has 16 bits: plow 0.5 gives 32768, while 1.0 gives 65536 and is cut to 65535 so
  // that 65535 - p cannot wrap around.
  const uint32_t p = uint32_t(std::clamp(std::lround((b ? b->plow : 0.0f) * 65536.0), 0L, 65535L));
  const size_t n = WellLayout(*glbTessary.wellbuf_rect).elements();
  for (size_t i = 0; i < n; ++i) {
    // Only the low 16 bits count: old 1000 and picked 3000 at p = 32768 give 2000. Elements
    // outside the pen are mixed too, but last_wellbuf_rect no longer counts them as paint.
    const uint64_t old = wellbuf_depth[i] & 0xFFFFu, picked = wellbuf2_depth[i] & 0xFFFFu;
    wellbuf_depth[i] = uint32_t((old * (65535 - p) + picked * p + 32768) >> 16);
  }
}
