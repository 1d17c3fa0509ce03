// What lies under the pointer or inside a marquee: anchors, segments, outlines and filled shapes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "shapes/selection/ControlPointSelection.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeOutline.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

constexpr int32_t kOnePixel = 0x10000;

// A square around hot, its edge not included: with one_pixel at 0x10000, a point 4.9 pixels off on
// one axis can still hit, and one exactly 5 off misses. The 64-bit differences can't overflow for
// distant coordinates.
bool in_hotspot(int32_t one_pixel, int32_t const* p, int32_t const* hot) {
  int64_t const reach = int64_t(one_pixel) * 5;
  return std::llabs(int64_t(p[0]) - hot[0]) < reach && std::llabs(int64_t(p[1]) - hot[1]) < reach;
}

bool in_grown_bounds(shape const& s, int32_t const* p) {
  return p[0] >= int64_t(s.fixed_bounds[0]) - kOnePixel && p[0] <= int64_t(s.fixed_bounds[2]) + kOnePixel &&
         p[1] >= int64_t(s.fixed_bounds[1]) - kOnePixel && p[1] <= int64_t(s.fixed_bounds[3]) + kOnePixel;
}

bool anchor_in(shape* s, int32_t const* point, int32_t one_pixel, AnchorHit* hit) {
  bool found = false;
  each_outline(s, [&](shape& one) {
    // The walk goes on after a hit, so found keeps a later outline from replacing the first.
    if (found || !one.has_points()) return;
    for (short i = 0; i < one.point_count; ++i)
      if (in_hotspot(one_pixel, point, one.points[size_t(i)].anchor)) {
        *hit = AnchorHit{s, &one, i};
        found = true;
        return;
      }
  });
  return found;
}

// The pick on one outline (no members): true with the segment and its parameter.
bool pick_outline(shape& s, int32_t const* p, int32_t tolerance, int32_t one_pixel, short* index,
                  int32_t* t) {
  if (!s.has_points()) return false;
  control_point const* cp = s.points.data();
  // The first anchor is tested ahead of the segments, so that near it the answer is segment 0 at
  // parameter 0 even when the last segment also passes there.
  if (in_hotspot(one_pixel, p, cp[0].anchor)) {
    *index = 0;
    *t = 0;
    return true;
  }
  double const px = p[0], py = p[1];
  for (short i = 0; i < s.point_count; ++i) {
    short const next = next_anchor(s, i);
    if (next < 0) break;
    // The points come back in the shared bezarray and bezcount, which the next call overwrites, so
    // they are used up before the next segment. The tolerance is held at 1 or more.
    bezeval_t(cp[i].anchor, cp[i].wing1, cp[i].wing2, cp[next].anchor, std::max<int32_t>(tolerance, 1));
    for (int k = 1; k < bezcount; ++k) {
      bez_point const& L = bezarray[k - 1];
      bez_point const& C = bezarray[k];
      // A piece under two pixels in both directions is tested by its end point alone. Pieces that
      // get further are at least two pixels long, so the division by len below can't be by zero.
      if (std::llabs(int64_t(L.x) - C.x) < 2 * kOnePixel && std::llabs(int64_t(L.y) - C.y) < 2 * kOnePixel) {
        int32_t const c[2] = {C.x, C.y};
        if (in_hotspot(one_pixel, p, c)) {
          *index = i;
          *t = C.t;
          return true;
        }
        continue;
      }
      double const lx = L.x, ly = L.y, cx = C.x, cy = C.y;
      // Cheap rejection: both ends lie more than a pixel off to the same side of the point.
      if ((px < lx - kOnePixel && px < cx - kOnePixel) || (px > lx + kOnePixel && px > cx + kOnePixel) ||
          (py < ly - kOnePixel && py < cy - kOnePixel) || (py > ly + kOnePixel && py > cy + kOnePixel))
        continue;
      double const len = std::hypot(lx - cx, ly - cy);
      double const ux = (lx - cx) / len, uy = (ly - cy) / len;
      // The unit vector points from C to L; along_c and along_l are the distances from either end,
      // and both have to be non-negative for the point to lie beside the piece. With L at (0,0), C
      // at (10,0) and the point at (2.5,0.5) they are 7.5 and 2.5, and across is 0.5. Parameters
      // of 8000 at L and 16000 at C then give 10000.
      double const along_c = (px - cx) * ux + (py - cy) * uy;
      double const along_l = (lx - px) * ux + (ly - py) * uy;
      double const across = std::fabs(ux * (py - cy) - uy * (px - cx));
      if (along_c >= 0 && along_l >= 0 && across <= kOnePixel) {
        *index = i;
        *t = int32_t(L.t + (double(C.t) - L.t) * (along_l / len));
        return true;
      }
    }
  }
  return false;
}

// Boxes are ordered left, top, right, bottom and include their edges, so a box that merely touches
// another is not outside it.
bool box_inside(int32_t const* inner, int32_t const* box) {
  return inner[0] >= box[0] && inner[2] <= box[2] && inner[1] >= box[1] && inner[3] <= box[3];
}
bool box_outside(int32_t const* inner, int32_t const* box) {
  return inner[2] < box[0] || inner[0] > box[2] || inner[3] < box[1] || inner[1] > box[3];
}
bool point_inside(int32_t x, int32_t y, int32_t const* box) {
  return x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3];
}

// The shape's bounds meet the box.
bool bounds_meet(shape const& s, int32_t const* box) { return !box_outside(s.fixed_bounds, box); }

// Whether the box touches the outline: an anchor inside it, or a segment that meets it.
bool outline_touches(shape& s, int32_t const* box) {
  if (!s.has_points()) return false;
  for (short i = 0; i < s.point_count; ++i) {
    control_point const& cp = s.points[size_t(i)];
    if (point_inside(cp.anchor[0], cp.anchor[1], box)) return true;
    // The anchor test above doesn't wait for a segment, so the last anchor of an open path counts
    // too.
    short const next = next_anchor(s, i);
    if (next >= 0 && segment_meets_box(&cp, &s.points[size_t(next)], box)) return true;
  }
  return false;
}

// Goes depth first from the head of the list and ends at the first hit, so where outlines overlap
// the earlier shape wins.
bool pick_in(cruiser_group* g, int32_t const* point, int32_t tolerance, int32_t one_pixel, PathHit* hit) {
  for (queue* q = g->members.next; q && q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (is_group_item(item)) {
      if (pick_in(static_cast<cruiser_group*>(item), point, tolerance, one_pixel, hit)) return true;
    } else if (is_shape_item(item) &&
               rt_pick_p_shape(static_cast<shape*>(item), point, tolerance, one_pixel, hit)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool shape_pickable(shape const* s) {
  return s && !s->is_hidden() && !(s->flags & kCruiserLocked) && s->has_points();
}

bool search_control_points(cruiser_group* g, int32_t const* point, int32_t one_pixel, AnchorHit* hit) {
  bool found = false;
  each_shape_in_list(g, [&](shape* s) {
    if (!found && shape_pickable(s)) found = anchor_in(s, point, one_pixel, hit);
  });
  return found;
}

bool rt_pick_p_shape(shape* s, int32_t const* point, int32_t tolerance, int32_t one_pixel, PathHit* hit) {
  // These tests come before the lock, and hit is written only when an outline is met; on false the
  // caller's value stays.
  if (!shape_pickable(s) || !in_grown_bounds(*s, point)) return false;
  bool found = false;
  bool const took = lock_shape(s);
  each_outline(s, [&](shape& one) {
    short index = 0;
    int32_t t = 0;
    if (!found && pick_outline(one, point, tolerance, one_pixel, &index, &t)) {
      *hit = PathHit{s, &one, index, t};
      found = true;
    }
  });
  unlock_shape(s, took);
  return found;
}

bool rt_pick_path(cruiser_group* g, int32_t const* point, int32_t tolerance, int32_t one_pixel,
                  PathHit* hit) {
  return g && pick_in(g, point, tolerance, one_pixel, hit);
}

shape* rt_pick_inside_shape(cruiser_group* g, int32_t const* point) {
  if (!g) return nullptr;
  // From the tail of the list, the opposite way to pick_in, so where filled shapes overlap the
  // later one wins.
  for (queue* q = g->members.prev; q && q != &g->members; q = q->prev) {
    auto* item = static_cast<cruiser*>(q);
    if (is_group_item(item)) {
      if (shape* s = rt_pick_inside_shape(static_cast<cruiser_group*>(item), point)) return s;
    } else if (is_shape_item(item)) {
      auto* s = static_cast<shape*>(item);
      // A local copy, so whatever pt_in_shape_select does with it, the caller's point stays as it
      // was.
      int32_t p[2] = {point[0], point[1]};
      if (shape_pickable(s) && s->filled() && stroke_outline::pt_in_shape_select(p, s)) return s;
    }
  }
  return nullptr;
}

bool pt_hit_shape(int32_t const* point, shape* s, int32_t one_pixel) {
  if (!s || !s->has_points()) return false;
  AnchorHit anchor;
  // Anchors come before the bounds test because their reach of five pixels can go beyond bounds
  // grown by only one.
  if (anchor_in(s, point, one_pixel, &anchor)) return true;
  if (!in_grown_bounds(*s, point) || !shape_pickable(s)) return false;
  PathHit hit;
  return rt_pick_p_shape(s, point, 2 * one_pixel, one_pixel, &hit);
}

bool segment_meets_box(control_point const* a, control_point const* b, int32_t const* box) {
  int32_t bounds[4];
  bezier_bounds(a, b, bounds);
  // The curve's own bounds settle the clear cases, wholly inside or wholly outside, without
  // cutting it into pieces.
  if (box_inside(bounds, box)) return true;
  if (box_outside(bounds, box)) return false;
  bezeval_t(a->anchor, a->wing1, a->wing2, b->anchor, 0x4000);
  for (int k = 1; k < bezcount; ++k) {
    bez_point const& p = bezarray[k - 1];
    bez_point const& c = bezarray[k];
    int32_t const piece[4] = {std::min(p.x, c.x), std::min(p.y, c.y), std::max(p.x, c.x), std::max(p.y, c.y)};
    if (box_outside(piece, box)) continue;
    if (point_inside(p.x, p.y, box) || point_inside(c.x, c.y, box)) return true;
    // Oriented from the end with the smaller x to the one with the larger.
    bez_point const& lo = p.x <= c.x ? p : c;
    bez_point const& hi = p.x <= c.x ? c : p;
    bool const left = piece[0] <= box[0];
    bool const top = piece[1] <= box[1];
    double const cx = left ? box[0] : box[2], cy = top ? box[1] : box[3];
    double const cross = (double(hi.x) - lo.x) * (cy - lo.y) - (double(hi.y) - lo.y) * (cx - lo.x);
    return top ? cross < 0 : !(cross < 0);
  }
  return false;
}

// An anchor in the box picks that anchor, and a segment that meets the box shows its wings; one
// record can get both. Call shape_pickstart first: it decides whether these picks set or toggle,
// and it clears old affected flags.
void pick_control_points_within(cruiser_group* g, int32_t const* box) {
  each_shape_in_list(g, [&](shape* s) {
    if (!shape_pickable(s) || !bounds_meet(*s, box)) return;
    bool const took = lock_shape(s);
    each_outline(s, [&](shape& one) {
      if (!one.has_points()) return;
      for (short i = 0; i < one.point_count; ++i) {
        control_point& cp = one.points[size_t(i)];
        if (point_inside(cp.anchor[0], cp.anchor[1], box)) selcpt(&cp);
        short const next = next_anchor(one, i);
        if (next >= 0 && segment_meets_box(&cp, &one.points[size_t(next)], box)) selcurve(&cp);
      }
      // The picks change single records, so the copy of record 0 is refreshed once after the loop.
      rewrite_closing_copy(&one);
    });
    unlock_shape(s, took);
  });
}

void pick_shapes_within(cruiser_group* g, int32_t const* box) {
  each_shape_in_list(g, [&](shape* s) {
    if (!shape_pickable(s) || !bounds_meet(*s, box)) return;
    bool touched = false;
    each_outline(s, [&](shape& one) { touched = touched || outline_touches(one, box); });
    // One touched outline selects the anchors of the whole compound shape, members included.
    if (touched) selshape(s);
  });
}
