/*
 * Places a dab by subtracting its hot spot from a picture point, cuts that rectangle to the clip
 * and walks what is left. Clipping is done in int, and values are narrowed to short only when
 * handed out.
 */
#include "brushengine/core/PenSpans.h"

#include <algorithm>

namespace {

short ClampShort(int v) { return short(std::clamp(v, -32768, 32767)); }

// The dab's rectangle at pt, in int so that a point near the 16-bit edge does not wrap.
struct IntRect {
  int top, left, bottom, right;
};

IntRect PenRect(const pen_header* dab, Point pt) {
  const int top = pt.v - dab->row_origin, left = pt.h - dab->col_origin;
  return {top, left, top + dab->nrows, left + dab->ncols};
}

}  // namespace

void get_pen_rect(pen_header* dab, Point pt, Rect* out) {
  const IntRect r = PenRect(dab, pt);
  *out = Rect{ClampShort(r.top), ClampShort(r.left), ClampShort(r.bottom), ClampShort(r.right)};
}

void for_all_pen_spans(pen_header* dab, Point pt, Rect* clip, void* context, PenRectProc setup,
                       PenRowProc row, PenSpanProc span) {
  const IntRect r = PenRect(dab, pt);
  const int top = std::max(r.top, int(clip->top));
  const int left = std::max(r.left, int(clip->left));
  // Keeping bottom and right from falling below top and left makes a miss empty, never negative:
  // dab columns 10 to 20 against a clip from 30 give left = right = 30.
  const int bottom = std::max(top, std::min(r.bottom, int(clip->bottom)));
  const int right = std::max(left, std::min(r.right, int(clip->right)));
  if (setup) {
    Rect in_picture{ClampShort(top), ClampShort(left), ClampShort(bottom), ClampShort(right)};
    // Measured from the unclipped corner: a dab starting at column -3 with a clip from 0 begins at
    // its own column 3.
    Rect in_dab{short(top - r.top), short(left - r.left), short(bottom - r.top), short(right - r.left)};
    setup(&in_picture, &in_dab, Point{ClampShort(r.top), ClampShort(r.left)}, dab->col_origin,
          dab->row_origin, context);
  }
  // An empty height needs no test here, as the loop then never runs.
  if (right == left || (!row && !span)) return;
  const short first_column = short(left - r.left);
  const short count = short(right - left);
  for (int y = top; y < bottom; ++y) {
    const short dab_row = short(y - r.top);
    if (row) row(dab_row, context);
    if (span)
      span(pen_coverage(dab) + dab_row * dab->ncols + first_column, count, first_column, dab_row, context);
  }
}
