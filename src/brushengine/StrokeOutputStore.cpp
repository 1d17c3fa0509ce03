// Storing a dab: the sub-pixel copy for its position, the store procedure at every wrap-around
// copy, the rectangle reported to the host, and the extent of the set.
#include <algorithm>

#include "brushengine/StrokeOutputHooks.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/clone/PatternSymmetries.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSet.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/wet/DigitalWet.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/records/RectOps.h"

namespace {

// Bits of z_drawing_mask: 1 lays colour, 2 lays depth, 3 lays both.
constexpr uint16_t kDrawColor = 1;
constexpr uint16_t kDrawDepth = 2;

// log2 of the phase count, by the phase count.
constexpr int8_t aa_edge_shift[9] = {0, 0, 1, 0, 2, 0, 0, 0, 3};

// round(v / 65536 x n) with halves up, for negative v too.
long PhasePosition(long v, int n) {
  // Counts in n-ths of a pixel: 2.3 pixels with n = 4 is 9.2 and gives 9. The product needs 64
  // bits.
  const int64_t scaled = int64_t(v) * n + 0x8000;
  // Floors a negative value without shifting it right directly: -1.5 with n = 1 gives -1.
  return long(scaled >= 0 ? scaled >> 16 : -((-scaled + 0xFFFF) >> 16));
}

}  // namespace

picture* DrawingPicture() {
  return glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
}

void aa_brush_coerce(long* pos, aa_pen* set, Point* out, pen_header*** out_dab) {
  // A count outside 1 to 8 is treated as a single unshifted copy.
  const int n = set->nphases >= 1 && set->nphases <= 8 ? set->nphases : 1;
  const long px = PhasePosition(pos[0], n), py = PhasePosition(pos[1], n);
  // The shift and the mask below split whole pixels from the phase, which relies on n being a
  // power of two. With n = 4, position 9 is pixel 2, phase 1, and position -1 is pixel -1, phase
  // 3.
  const int shift = aa_edge_shift[n];
  out->h = short(px >> shift);
  out->v = short(py >> shift);
  // Copies are ordered by row: x phase plus n times y phase.
  const int copy = n == 1 ? 0 : int((n - 1) & px) + int((n - 1) & py) * n;
  *out_dab = set->phase_pens[copy];
}

bool normal_store(pen_header** dab, Point pt, long* pos, picture* p, Rect* out) {
  if (!dab || !*dab || !p) return false;
  const pen_header& h = **dab;
  // The hot spot lies on pt. With pt.v 10, row_origin 3 and 8 rows, the dab covers rows 7 up to
  // but not including 15.
  const int top = pt.v - h.row_origin, left = pt.h - h.col_origin;
  const int bottom = top + h.nrows, right = left + h.ncols;
  // Bottom and right are exclusive, so a dab ending at 0 is outside. Leaving here keeps out
  // untouched.
  if (top >= p->height || bottom < 1 || left >= p->width || right < 1) return false;
  *out = Rect{short(std::max(top, 0)), short(std::max(left, 0)), short(std::min<int>(bottom, p->height)),
              short(std::min<int>(right, p->width))};

  const uint16_t zmask = glbTessary.bdef->z_drawing_mask;
  const bool impasto = impastovectorproc && p->plane_valid(kDepthPlane);
  // Without a depth plane or impasto procedure the colour is laid whatever the mask says.
  const bool colour = !impasto || (zmask & kDrawColor);
  const bool depth = impasto && (zmask & kDrawDepth);
  // The stores get the exact 16.16 position of this copy, which pt has lost by rounding.
  pBSR->dab_x = int32_t(pos[0]);
  pBSR->dab_y = int32_t(pos[1]);
  if (colour)
    if (StoreProc store = active_storeproc()) store(*dab, pt, pos, p, pBSR);
  if (depth && impastostoreproc) impastostoreproc(*dab, pt, pos, p, pBSR);
  // True means the dab overlapped the picture, even if the mask let neither store run.
  return true;
}

// A copy that falls wholly outside the picture is not reported to the host.
void sww_proc(picture* p, Point pt, long* pos, void* context) {
  auto* c = static_cast<StoreWrapContext*>(context);
  Rect r;
  if (normal_store(c->dab, pt, pos, p, &r) && glbFunc.output_point_update)
    glbFunc.output_point_update(&r, c->update, false);
}

void sd_proc(picture* p, Point pt, long* pos, void* context) {
  auto* c = static_cast<StoreWrapContext*>(context);
  Rect r;
  if (!normal_store(c->dab, pt, pos, p, &r)) return;
  dab_wet_paint_update(&r);
  if (!c->accumulated) return;
  Rect& a = *c->accumulated;
  // An empty rectangle is replaced, not united, or the result would stretch to its corner.
  a = a.left == a.right ? r : union_rect(a, r);
}

// The accumulated rectangle stays null because sww_proc reports each copy by itself.
void store_with_wrap(pen_header** dab, long* pos, Point pt, short update) {
  StoreWrapContext context{dab, update, nullptr};
  enumerate_pattern_symmetries(DrawingPicture(), pt, pos, &context, sww_proc);
}

void dab_max_rect(Rect* out, short right, short bottom) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (d.stroke_type == kStrokeImageHose) {
    *out = Rect{0, 0, bottom, right};
    return;
  }
  int top = 0, left = 0, low = 0, far = 0;
  // The first dab sets the extent outright, so the initial zeros do not count towards it. With no
  // dabs the result is an empty rectangle.
  bool any = false;
  aa_pen** sets = glbTessary.pen_vector ? *glbTessary.pen_vector : nullptr;
  const short count = glbTessary.nvector ? *glbTessary.nvector : 0;
  for (int i = 0; sets && i < count; ++i) {
    const aa_pen* set = sets[i];
    if (!set) continue;
    const int n = set->nphases >= 1 && set->nphases <= 8 ? set->nphases : 1;
    // A set holds n by n copies, one for each pair of x and y phases, and they may differ in size.
    for (int k = 0; k < n * n; ++k) {
      pen_header** dab = set->phase_pens[k];
      if (!dab || !*dab) continue;
      const pen_header& h = **dab;
      // Measured from the hot spot: 9 rows with row_origin 4 reach from -4 to 5.
      const int t = -h.row_origin, l = -h.col_origin, b = h.nrows - h.row_origin, r = h.ncols - h.col_origin;
      top = any ? std::min(top, t) : t;
      left = any ? std::min(left, l) : l;
      low = any ? std::max(low, b) : b;
      far = any ? std::max(far, r) : r;
      any = true;
    }
  }
  *out = Rect{short(top), short(left), short(low), short(far)};
}

void dab_wet_paint_update(Rect* r) {
  // Without the hook nothing grows and the dab is stored as usual.
  if (auto grow = stroke_output_hooks().grow_wet_rect; grow && r) grow(*r);
}

void EndStroke() {
  // A marker's paint waits in the fifth plane during the stroke and dries at its end.
  const BrushDefinition* d = glbTessary.bdef;
  picture* p = DrawingPicture();
  if (!d || !d->is_marker_brush() || !p) return;
  // A picture without digital wet layers has nothing to dry.
  if (brush_wet::DigitalWet* s = brush_wet::digital_wet_of(p)) s->DryMarker(p);
}
