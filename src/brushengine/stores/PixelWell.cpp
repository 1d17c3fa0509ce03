/*
 * Carries a two-dimensional load of paint from dab to dab: filled from the canvas, then for each
 * dab widened to the pen, mixed towards a colour or clone source, and afterwards mixed with what
 * lay under the dab. The pixel_well functions bind the global wells to buffer_preproc and
 * buffer_postproc, which take their wells as arguments. Init comes first, then preproc and
 * postproc in pairs: last_wellbuf_rect passes from each step to the next, and the second well
 * carries the pick-up between the pair.
 */
#include "brushengine/stores/PixelWell.h"

#include <algorithm>
#include <memory>
#include <new>

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/clone/CanvasLoading.h"
#include "brushengine/stores/CloneStores.h"
#include "brushengine/stores/CloneStoresSource.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSpans.h"
#include "brushengine/core/PixelWellLayout.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"

// The depth well's procedures read and write this same rectangle. While it is empty,
// check_expand_2d_well has no edge to copy and does nothing.
Rect last_wellbuf_rect{0, 0, 0, 0};

namespace {

constexpr short kCloningCategory = 5;

// The private source row, grown to the widest dab seen and kept.
std::unique_ptr<uint32_t[]> tempbuf;
int tempbuf_size = 0;

// Growing drops the old contents and leaves earlier pointers into the row dangling, so fetch
// tempbuf.get() afresh. On failure the old row and its size stay as they were.
bool GrowTempbuf(int width) {
  if (width <= tempbuf_size) return true;
  std::unique_ptr<uint32_t[]> grown(new (std::nothrow) uint32_t[size_t(width)]);
  if (!grown) return false;
  tempbuf = std::move(grown);
  tempbuf_size = width;
  return true;
}

void Alert(short number) {
  if (glbFunc.stop_alert) glbFunc.stop_alert(number);
}

bool Size(picture* p, short* rows, short* columns) {
  *rows = *columns = 0;
  return p && glbFunc.kdwGetPictureSize && glbFunc.kdwGetPictureSize(p, rows, columns) == 0;
}

// One source row of S into tempbuf, padded at the source's edges as a picture row is.
void ReadPaddedSourceRow(const CloneSource& src, const Rect& s, int y, int x0, int x1, bool offset) {
  uint32_t* row = tempbuf.get();
  // With s from column -3 to 5, x0 = 0 and x1 = 5, pad is 3 and n is 5: entries 3 to 7 are read
  // and 0 to 2 repeat entry 3. The caller must ensure x1 > x0, or there is no pixel to repeat.
  const int pad = x0 - s.left, n = x1 - x0, width = s.right - s.left;
  read_source_row(src, short(std::clamp<int>(y, 0, src.rows - 1)), short(x0), short(n), row + pad, offset);
  std::fill(row, row + pad, row[pad]);
  std::fill(row + pad + n, row + width, row[pad + n - 1]);
}

}  // namespace

bool check_expand_2d_well(pen_header* pen, uint32_t* well, const Rect* well_rect, const Rect* last) {
  if (!pen || !well || !well_rect || !last) return false;
  const WellLayout w(*well_rect);
  Rect c;
  get_pen_rect(pen, Point{0, 0}, &c);
  // Only inside the well; paint that is not there cannot be copied.
  c = w.clip(c);
  const Rect l = w.clip(*last);
  if (c.top >= c.bottom || c.left >= c.right || l.top >= l.bottom || l.left >= l.right) return false;
  bool extended = false;
  // Columns go first, over all the pen's rows. With paint from column -3 and a pen from -5,
  // columns -5 and -4 take column -3's pixel. What this writes in rows above or below the old
  // paint is replaced by the row copies that follow.
  if (c.left < l.left) {
    for (int r = c.top; r < c.bottom; ++r)
      std::fill(w.at(well, r, c.left), w.at(well, r, l.left), *w.at(well, r, l.left));
    extended = true;
  }
  if (c.right > l.right) {
    for (int r = c.top; r < c.bottom; ++r)
      std::fill(w.at(well, r, l.right), w.at(well, r, c.right), *w.at(well, r, l.right - 1));
    extended = true;
  }
  const int width = c.right - c.left;
  // The source row is already widened where the pen crosses it, so copying the pen's full width
  // fills the corners too.
  if (c.top < l.top) {
    for (int r = c.top; r < l.top; ++r) std::copy_n(w.at(well, l.top, c.left), width, w.at(well, r, c.left));
    extended = true;
  }
  if (c.bottom > l.bottom) {
    for (int r = l.bottom; r < c.bottom; ++r)
      std::copy_n(w.at(well, l.bottom - 1, c.left), width, w.at(well, r, c.left));
    extended = true;
  }
  return extended;
}

void buffer_preproc(Point pt, pen_header* pen, uint32_t* well, uint32_t* second, const Rect* well_rect) {
  const BrushDefinition* b = glbTessary.bdef;
  picture* p = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
  if (!pen || !well || !second || !well_rect || !b || !pBSR) return;
  const WellLayout w(*well_rect);
  Rect r;
  get_pen_rect(pen, pt, &r);
  short rows, columns;
  if (!Size(p, &rows, &columns)) return;
  const bool cloning = glbFunc.get_methods_category && glbFunc.get_methods_category() == kCloningCategory;
  CloneSource src;
  short buffer_rows = w.rows(), buffer_width = w.width;
  if (cloning) {
    uint32_t* buffer = nullptr;
    uint32_t* composite = nullptr;
    short composite_width = 0;
    // The clone buffer only lends its size as a limit on the dab; the paint still goes into the
    // well.
    get_brush_buffers(&buffer, &buffer_rows, &buffer_width, &composite, &composite_width);
    if (!find_clone_source(&src) || !buffer) return;
  } else {
    src.source = p;
    src.rows = rows;
    src.columns = columns;
  }

  if (!(r.top < rows && r.bottom >= 0 && r.left < columns && r.right >= 0)) return;
  // A transformed cloner's source rectangle stays in destination points; its reads map them.
  const bool offset = warpproc == nullptr;
  const Rect s = cloning ? source_rect_of(r, src, offset) : r;
  const int height = s.bottom - s.top, width = s.right - s.left;
  if (height > buffer_rows || width > buffer_width) {
    Alert(kAlertDabTooLargeForClone);
    return;
  }
  // The dab's top-left pixel in the well, and in the pick-up buffer.
  const Point corner{short(-pen->row_origin), short(-pen->col_origin)};
  uint32_t* dab_well = w.at(well, corner.v, corner.h);
  uint32_t* pick_up = w.at(second, corner.v, corner.h);
  if (!w.holds(Rect{corner.v, corner.h, short(corner.v + height), short(corner.h + width)})) return;
  if (!GrowTempbuf(width)) {
    Alert(kAlertWellOutOfMemory);
    return;
  }
  // Set before resat is looked at, so a variant that mixes nothing in still hands its well over.
  // The returns above leave the previous pointer in place.
  clone_buf_org = dab_well;
  const int x0 = std::max<int>(s.left, 0), x1 = std::min<int>(s.right, src.columns);
  // A dab that merely abuts the picture passes the earlier test: with s.right = 0, both x0 and x1
  // are 0. Stopping here leaves the padded read at least one real column.
  if (!src.pattern && (x1 <= x0 || s.top >= src.rows || s.bottom < 1)) return;

  // With bleed 0 buffer_postproc skips its mix, so no pick-up is needed. Rows step by the well's
  // width, which keeps the two wells aligned pixel for pixel.
  if (b->bleed > 0)
    for (int y = r.top; y < r.bottom; ++y)
      read_row_under_brush(p, r, y, pick_up + (y - r.top) * w.width, tempbuf.get());

  // Squared, so low settings act gently: 0.5 gives a weight of 0.25, and 0.1 gives 0.01.
  const float t = b->resat * b->resat;
  if (cloning) {
    if (glbFunc.composite_start) glbFunc.composite_start();
    if (t <= 0) return;
    for (int y = s.top; y < s.bottom; ++y) {
      if (src.pattern) read_source_row(src, short(y), s.left, short(width), tempbuf.get(), offset);
      else ReadPaddedSourceRow(src, s, y, x0, x1, offset);
      mix_colors_float_row(dab_well + (y - s.top) * w.width, tempbuf.get(), size_t(width), t);
    }
    return;
  }
  clone_rect = r;
  if (t <= 0) return;
  const uint32_t colour = pBSR->cur_color;
  for (int i = 0; i < height; ++i) mix_colors_float_fill(dab_well + i * w.width, colour, size_t(width), t);
}

void buffer_postproc(pen_header* pen, uint32_t* well, uint32_t* second, const Rect* well_rect, Rect* last) {
  if (!pen || !well || !second || !well_rect) return;
  // Comes before the bleed test, because the next dab grows from this rectangle even when nothing
  // is bled.
  if (last) get_pen_rect(pen, Point{0, 0}, last);
  const BrushDefinition* b = glbTessary.bdef;
  const float bleed = b ? b->bleed : 0;
  if (bleed == 0) return;
  mix_colors_float_row(well, second, WellLayout(*well_rect).elements(), bleed);
}

void pixel_well_init(Point pt) {
  if (use_multi_color_loading() && multicol_source_valid) pt = multicol_source;
  load_buffer_with_canvas_data(pt, wellbuf, wellbuf2, glbTessary.wellbuf_rect, &last_wellbuf_rect);
}

void pixel_well_preproc(Point pt, pen_header* pen) {
  if (!wellbuf || !wellbuf2 || !glbTessary.wellbuf_rect) return;
  const Rect& rect = *glbTessary.wellbuf_rect;
  clone_buf_org_width = WellLayout(rect).width;
  // Growing the well drops the multi-colour source point, so a later init loads at its own point
  // unless the source has been made valid again.
  if (check_expand_2d_well(pen, wellbuf, &rect, &last_wellbuf_rect)) multicol_source_valid = 0;
  buffer_preproc(pt, pen, wellbuf, wellbuf2, &rect);
}

void pixel_well_postproc(Point, pen_header* pen) {
  buffer_postproc(pen, wellbuf, wellbuf2, glbTessary.wellbuf_rect, &last_wellbuf_rect);
}
