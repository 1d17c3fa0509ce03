// Drawing the pad into the palette's view at the zoom level, and the mapping from view to pad.
#include <algorithm>
#include <cmath>

#include "brushengine/core/PixelBlends.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "colour_mixer/ColorMixHooks.h"

namespace {

long trunc_long(float v) { return long(v); }

}  // namespace

gCRPoint CColorMixCanvas::ViewOrigin(const ColorMixView& view) const {
  // The view shows width / scale pad pixels, and pan places that window in what is left over: 0 is
  // the pad's left or top edge, 1 the right or bottom. When the view covers more than the pad, the
  // difference turns negative.
  const float w = float(view.width) / scale, h = float(view.height) / scale;
  return {(float(kMixPadSize) - w) * pan.x, (float(kMixPadSize) - h) * pan.y};
}

void CColorMixCanvas::ScalePanMousePoint(const ColorMixView* view, CColorMixTabletPoint& s) const {
  if (!view) return;
  const float x = s.x - float(view->control.left), y = s.y - float(view->control.top);
  const gCRPoint o = ViewOrigin(*view);
  // Rewrites the point in place as pad coordinates: with scale 2, origin 30 and x 50 this is (50 +
  // 60) / 2 = 55.
  s.x = (x + o.x * scale) / scale;
  s.y = (y + o.y * scale) / scale;
}

// Averages an inclusive block, weighting each colour by its alpha so that transparent pixels add
// no colour. The caller keeps the bounds on the pad. The 24-bit reciprocals are cut down, so three
// pixels of alpha 255 give 765 * 5592405 >> 24 = 254.
uint32_t CColorMixCanvas::AverageBlock(long row, long row_end, long col, long col_end) const {
  uint64_t n = 0, sa = 0, sr = 0, sg = 0, sb = 0;
  for (long y = row; y <= row_end; ++y) {
    const uint32_t* line = Row(y);
    for (long x = col; x <= col_end; ++x) {
      const uint64_t p = line[x], a = p >> 24;
      ++n, sa += a;
      sr += a * ((p >> 16) & 255), sg += a * ((p >> 8) & 255), sb += a * (p & 255);
    }
  }
  if (n == 0) return 0;
  const uint64_t alpha = (sa * (0x1000000 / n)) >> 24;
  // With no alpha there are no weights, and the division by sa below must not be reached.
  if (sa == 0) return uint32_t(alpha << 24);
  const uint64_t k = 0x1000000 / sa;
  return uint32_t(alpha << 24 | ((sr * k) >> 24) << 16 | ((sg * k) >> 24) << 8 | ((sb * k) >> 24));
}

unsigned char CColorMixCanvas::Render(const ColorMixView* view, const gCRect* rect) {
  if (!dirty) return kMixOk;
  // The flag is spent before the checks below, so a call that returns early at one of them uses it
  // up too.
  dirty = false;
  if (busy && !rect) return kMixOk;
  if (!view || !view->pixels) return kMixNoBuffer;
  if (!pixels) return kMixOk;
  const float s = scale;
  const gCRPoint o = ViewOrigin(*view);
  const float w = float(view->width) / s, h = float(view->height) / s;
  const gCRRect v(o.x * s, o.y * s, (o.x + w) * s, (o.y + h) * s);
  long row0 = 0, row1 = height;
  if (rect) {
    // Limits the redraw to the changed pad rows: at scale 2 with v.top 0, pad rows 10 to 12 give
    // view rows 20 up to but not including 25.
    row0 = trunc_long(float(first_row) * s - v.top);
    row1 = RoundReal(float(last_row) * s - v.top + 1);
  }
  row0 = std::max(row0, 0L);
  row1 = std::min(row1, view->height);
  const bool averaging = s < 1 && !panning;
  const float step = 1.0f / s;
  // The view columns a pad row's changes reach.
  auto changed_cols = [&](long pr, long& c0, long& c1) {
    c0 = std::min(c0, trunc_long(float(InvStartCol(pr)) * s - v.left));
    c1 = std::max(c1, RoundReal(float(InvEndCol(pr)) * s - v.left + 1));
  };
  for (long r = row0; r < row1; ++r) {
    uint32_t* out = view->pixels + r * view->row_pixels;
    const long pr = Clamp(RoundReal((float(r) + v.top) / s), kMixPadLast);
    const long bounds_row = Clamp(pr, first_row, last_row);
    long c0 = 0, c1 = view->width;
    long pr_end = pr;
    // Both ends of the block count: at scale 0.5 step is 2, and pad row 10 averages rows 10 to 11.
    if (averaging) pr_end = Clamp(RoundReal(float(pr) + step - 1), kMixPadLast);
    if (rect) {
      // Starts as an empty span, which changed_cols then widens.
      c0 = 0x7FFFFFFF, c1 = -1;
      if (averaging)
        for (long b = pr; b <= pr_end; ++b) changed_cols(Clamp(b, first_row, last_row), c0, c1);
      else changed_cols(bounds_row, c0, c1);
    }
    c0 = std::max(c0, 0L);
    c1 = std::min(c1, view->width);
    for (long c = c0; c < c1; ++c) {
      uint32_t value;
      if (averaging) {
        const long pc = Clamp(trunc_long((float(c) + v.left) / s), kMixPadLast);
        const long pc_end = Clamp(trunc_long(float(pc) + step - 1), kMixPadLast);
        value = AverageBlock(pr, pr_end, pc, pc_end);
      } else {
        value = Row(pr)[Clamp(RoundReal((float(c) + v.left) / s), kMixPadLast)];
      }
      // The view's own top byte is kept; just the three colour bytes are replaced.
      out[c] = (out[c] & 0xFF000000) | (gPixelBlend(value, background) & 0xFFFFFF);
    }
  }
  if (rect) {
    Rect area;
    area.left =
        short(std::max<long>(long(float(rect->left) * s - v.left) + view->control.left, view->control.left));
    area.top =
        short(std::max<long>(long(float(rect->top) * s - v.top) + view->control.top, view->control.top));
    area.right = short(
        std::min<long>(long(float(rect->right) * s - v.left) + view->control.left + 2, view->control.right));
    area.bottom = short(
        std::min<long>(long(float(rect->bottom) * s - v.top) + view->control.top + 2, view->control.bottom));
    if (auto f = color_mix_hooks().draw_palette) f(*view, area);
  }
  return kMixOk;
}

void CColorMixCanvas::RedrawCanvas(const ColorMixView* view) {
  // Render still returns at once unless the pad is marked dirty.
  if (!EnsureSetUp() || !pixels) return;
  Render(view, nullptr);
}
