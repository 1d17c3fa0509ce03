/*
 * Keeps the area still to be drawn as a list of non-empty rectangles, which may overlap. New
 * rectangles enter through add, which drops covered ones and bounds the list's length. Cutting and
 * shifting take the list apart and feed the resulting pieces back through add.
 */
#include "platform/windows/UpdateRegion.h"

#include <algorithm>

namespace platform {

bool rectEmpty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

Rect rectIntersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return Rect{};
  return Rect{left, top, right - left, bottom - top};
}

Rect rectUnion(const Rect& a, const Rect& b) {
  // An empty rectangle must not count by its position: bounds() starts from one, and its corner
  // would stretch the result.
  if (rectEmpty(a)) return b;
  if (rectEmpty(b)) return a;
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
  return Rect{left, top, right - left, bottom - top};
}

bool rectContainsRect(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

void UpdateRegion::add(const Rect& r) {
  if (rectEmpty(r)) return;
  for (const Rect& kept : rects_)
    if (rectContainsRect(kept, r)) return;
  std::erase_if(rects_, [&](const Rect& kept) { return rectContainsRect(r, kept); });
  rects_.push_back(r);
  // The seventeenth rectangle folds the list into one box, which may take in area that was not
  // added.
  if (rects_.size() > kMostRects) {
    const Rect all = bounds();
    rects_.assign(1, all);
  }
}

// The pieces of `r` outside `hole`: up to four bands (above, below, left, right).
static void appendOutside(const Rect& r, const Rect& hole, std::vector<Rect>& out) {
  const Rect cut = rectIntersection(r, hole);
  if (rectEmpty(cut)) {
    out.push_back(r);
    return;
  }
  const int rRight = r.x + r.width, rBottom = r.y + r.height;
  const int cRight = cut.x + cut.width, cBottom = cut.y + cut.height;
  // The side bands are only as high as the cut, so no pieces overlap: {0,0,10,10} less {4,4,2,2}
  // gives {0,0,10,4}, {0,6,10,4}, {0,4,4,2} and {6,4,4,2}.
  if (cut.y > r.y) out.push_back(Rect{r.x, r.y, r.width, cut.y - r.y});
  if (cBottom < rBottom) out.push_back(Rect{r.x, cBottom, r.width, rBottom - cBottom});
  if (cut.x > r.x) out.push_back(Rect{r.x, cut.y, cut.x - r.x, cut.height});
  if (cRight < rRight) out.push_back(Rect{cRight, cut.y, rRight - cRight, cut.height});
}

void UpdateRegion::subtract(const Rect& r) {
  if (rectEmpty(r)) return;
  // Collected apart, since add changes the list being walked.
  std::vector<Rect> pieces;
  for (const Rect& kept : rects_) appendOutside(kept, r, pieces);
  rects_.clear();
  for (const Rect& piece : pieces) add(piece);
}

void UpdateRegion::offsetWithin(const Rect& clip, int dx, int dy) {
  std::vector<Rect> moved;
  for (const Rect& kept : rects_) {
    Rect inside = rectIntersection(kept, clip);
    if (rectEmpty(inside)) continue;
    inside.x += dx;
    inside.y += dy;
    // With clip {0,0,10,10} and dy -2, {0,0,4,4} becomes {0,-2,4,4} and is kept as {0,0,4,2}.
    moved.push_back(rectIntersection(inside, clip));
  }
  // Must follow the loop above, which reads the old positions this removes.
  subtract(clip);
  for (const Rect& piece : moved) add(piece);
}

Rect UpdateRegion::bounds() const {
  Rect all;
  for (const Rect& kept : rects_) all = rectUnion(all, kept);
  return all;
}

bool UpdateRegion::intersects(const Rect& r) const {
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](const Rect& kept) { return !rectEmpty(rectIntersection(kept, r)); });
}

}  // namespace platform
