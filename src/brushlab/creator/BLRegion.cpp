/*
 * Does set arithmetic on areas held as lists of rectangles that never overlap and are never empty.
 * add() and subtract() both rest on cut_out(), which splits a rectangle around another, while
 * intersect() clips piece by piece. area() depends on the pieces being disjoint, so every change
 * has to keep them so.
 */
#include "brushlab/creator/BLRegion.h"

#include <algorithm>

bool bl_rect_empty(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

// Rectangles that don't meet give an inverted or zero-sized result, so test it with
// bl_rect_empty() before use.
Rect bl_rect_intersection(Rect const& a, Rect const& b) {
  return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
              std::min(a.right, b.right)};
}

namespace {

// The parts of `r` outside `cut`: up to four bands.
void cut_out(Rect const& r, Rect const& cut, std::vector<Rect>& out) {
  const Rect in = bl_rect_intersection(r, cut);
  if (bl_rect_empty(in)) {
    out.push_back(r);
    return;
  }
  // The upper and lower bands take the full width and the side bands only the height of the cut,
  // so no corner is counted twice. Cutting {2, 3, 5, 6} from {0, 0, 10, 10} leaves areas of 20,
  // 50, 9 and 12, together 100 - 9 = 91.
  if (r.top < in.top) out.push_back(Rect{r.top, r.left, in.top, r.right});
  if (in.bottom < r.bottom) out.push_back(Rect{in.bottom, r.left, r.bottom, r.right});
  if (r.left < in.left) out.push_back(Rect{in.top, r.left, in.bottom, in.left});
  if (in.right < r.right) out.push_back(Rect{in.top, in.right, in.bottom, r.right});
}

}  // namespace

void BLRegion::add(Rect const& r) {
  if (bl_rect_empty(r)) return;
  // Only the parts not yet covered go in, so that the pieces stay disjoint.
  std::vector<Rect> fresh{r};
  for (Rect const& have : rects) {
    std::vector<Rect> next;
    for (Rect const& f : fresh) cut_out(f, have, next);
    fresh.swap(next);
  }
  rects.insert(rects.end(), fresh.begin(), fresh.end());
}

void BLRegion::add(BLRegion const& other) {
  for (Rect const& r : other.rects) add(r);
}

void BLRegion::subtract(Rect const& r) {
  if (bl_rect_empty(r)) return;
  std::vector<Rect> next;
  for (Rect const& have : rects) cut_out(have, r, next);
  rects.swap(next);
}

void BLRegion::subtract(BLRegion const& other) {
  for (Rect const& r : other.rects) subtract(r);
}

void BLRegion::intersect(Rect const& r) {
  std::vector<Rect> next;
  for (Rect const& have : rects)
    if (Rect in = bl_rect_intersection(have, r); !bl_rect_empty(in)) next.push_back(in);
  rects.swap(next);
}

void BLRegion::intersect(BLRegion const& other) {
  BLRegion result;
  for (Rect const& r : other.rects) {
    BLRegion part = *this;
    part.intersect(r);
    // Pieces can be appended without add(): both operands are disjoint, so their pairwise
    // intersections are too.
    result.rects.insert(result.rects.end(), part.rects.begin(), part.rects.end());
  }
  rects.swap(result.rects);
}

bool BLRegion::contains(short v, short h) const {
  // Top and left edges are inside, bottom and right edges outside, so a point on a shared edge
  // belongs to one piece only.
  return std::any_of(rects.begin(), rects.end(),
                     [&](Rect const& r) { return v >= r.top && v < r.bottom && h >= r.left && h < r.right; });
}

long BLRegion::area() const {
  long sum = 0;
  for (Rect const& r : rects) sum += long(r.bottom - r.top) * (r.right - r.left);
  return sum;
}

Rect BLRegion::bounds() const {
  if (rects.empty()) return Rect{0, 0, 0, 0};
  Rect b = rects.front();
  for (Rect const& r : rects) {
    b.top = std::min(b.top, r.top);
    b.left = std::min(b.left, r.left);
    b.bottom = std::max(b.bottom, r.bottom);
    b.right = std::max(b.right, r.right);
  }
  return b;
}
