/*
 * Finds the small shifts that line a rectangle up with the screen or with visible palettes, and
 * gathers palettes that already stand together. rect_snap_to() runs each target through
 * snap_rect_to_rect(), which keeps the nearest shift for each axis in one shared SnapCandidates,
 * so the two axes may follow different targets. Grouping uses no reach: pairs must stand apart by
 * exactly the space their frames take.
 */
#include "palettes/windows/PaletteSnapping.h"

#include <algorithm>
#include <cstdlib>

#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

bool in_reach(int a, int b) { return std::abs(a - b) <= kSnapReach; }

struct Candidate {
  // 65535 marks an empty candidate; `offset` is what to add to the edge to bring it onto the
  // target.
  int distance = 65535;
  int offset = 0;
  bool found() const { return distance != 65535; }
  // The later edge pair within reach wins.
  void take(int edge, int onto) {
    if (in_reach(edge, onto)) *this = {std::abs(edge - onto), onto - edge};
  }
  // Only when nearer than what is held.
  void take_nearer(int edge, int onto) {
    if (in_reach(edge, onto) && std::abs(edge - onto) < distance)
      *this = {std::abs(edge - onto), onto - edge};
  }
};

// Spans that merely touch count as overlapping: 0 to 10 and 10 to 20 do.
bool spans_overlap(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

platform::Rect content_of(const palette* p) { return platform::contentRect(*p->window); }

}  // namespace

void snap_rect_to_rect(const platform::Rect& rect, const platform::Rect& target, bool inside,
                       SnapCandidates& best) {
  const int left = rect.x, right = rect.x + rect.width, top = rect.y, bottom = rect.y + rect.height;
  int near_h = target.x, far_h = target.x + target.width;
  int near_v = target.y, far_v = target.y + target.height;
  // Swapping near and far makes matching edges meet from within: in a screen 1000 wide, a right
  // edge at 996 is offered 1000, not 0, and moves by 4 when that is within reach.
  if (inside) {
    std::swap(near_h, far_h);
    std::swap(near_v, far_v);
  }
  Candidate h, v;
  if (spans_overlap(top, bottom, target.y, target.y + target.height)) {
    h.take(right, near_h);
    h.take(left, far_h);
    if (h.found()) {  // side by side: align the tops or the bottoms
      v.take(top, near_v);
      v.take(bottom, far_v);
    }
  }
  if (spans_overlap(left, right, target.x, target.x + target.width)) {
    // `v` may already hold an alignment from the side-by-side case, so a stacking edge replaces it
    // only when strictly nearer.
    v.take_nearer(top, far_v);
    v.take_nearer(bottom, near_v);
    if (v.found()) {  // stacked: align the lefts or the rights
      h.take(left, near_h);
      h.take(right, far_h);
    }
  }
  // The comparison is strict, so the earlier target keeps a tie; rect_snap_to() offers the screen
  // first.
  if (h.distance < best.best_h) {
    best.best_h = h.distance;
    best.offset_h = h.offset;
  }
  if (v.distance < best.best_v) {
    best.best_v = v.distance;
    best.offset_v = v.offset;
  }
}

bool rect_snap_to(platform::Rect& rect) {
  SnapCandidates best;
  if (platform::Backend* backend = window_object_hooks().backend) {
    const platform::Screen& screen = backend->screen();
    snap_rect_to_rect(rect, {0, 0, screen.width(), screen.height()}, true, best);
  }
  for (TQueue* q = palettes.Begin(); q != palettes.End(); q = q->next) {
    auto* p = static_cast<palette*>(q);
    if (p->window && p->window->visible()) snap_rect_to_rect(rect, p->window->bounds(), false, best);
  }
  // One axis within reach is enough to snap; with neither, the rectangle is left untouched.
  if (best.best_h > kSnapReach && best.best_v > kSnapReach) return false;
  rect.x += best.offset_h;
  rect.y += best.offset_v;
  return true;
}

PaletteFrame palette_frame() {
  const platform::FrameStyle style = platform::frameStyle(platform::WindowLayer::Floating, true, true, false);
  PaletteFrame f;
  // A style without a title bar has a plain border at the top.
  f.top = style.titleBarHeight > 0 ? style.titleBarHeight : style.border;
  f.left = f.right = f.bottom = style.border;
  return f;
}

bool palettes_are_snapped_together(const palette* a, const palette* b) {
  if (!a || !b || !a->window || !b->window) return false;
  const platform::Rect ra = content_of(a), rb = content_of(b);
  const PaletteFrame f = palette_frame();
  // Contents are compared, so the gap must include both frames. With v_gap at 22, a bottom at 100
  // meets a top at 122 and no other, and the lefts or rights must also agree exactly.
  const int v_gap = f.top + f.bottom + f.v_gap;
  const int h_gap = f.left + f.right + f.h_gap;
  const int a_right = ra.x + ra.width, b_right = rb.x + rb.width;
  const int a_bottom = ra.y + ra.height, b_bottom = rb.y + rb.height;
  if (ra.x == rb.x || a_right == b_right)
    if (a_bottom == rb.y - v_gap || b_bottom == ra.y - v_gap) return true;
  if (ra.y == rb.y || a_bottom == b_bottom)
    if (a_right == rb.x - h_gap || b_right == ra.x - h_gap) return true;
  return false;
}

std::vector<palette*> compute_palettes_already_snapped_to(palette* p) {
  std::vector<palette*> group{p};
  // Passes repeat because a palette may be linked only through one listed after it. If A touches B
  // and B touches C, with C listed before B, the first pass from A skips C and adds B, and the
  // second adds C. A pass that adds nothing, or a full group, ends the search.
  for (bool added = true; added && group.size() < std::size_t(kMaxSnappedGroup);) {
    added = false;
    for (TQueue* q = palettes.Begin(); q != palettes.End() && group.size() < std::size_t(kMaxSnappedGroup);
         q = q->next) {
      auto* other = static_cast<palette*>(q);
      if (std::find(group.begin(), group.end(), other) != group.end()) continue;
      const bool snapped = std::any_of(group.begin(), group.end(), [&](palette* listed) {
        return palettes_are_snapped_together(listed, other);
      });
      if (snapped) {
        group.push_back(other);
        added = true;
      }
    }
  }
  return group;
}

}  // namespace palettes
