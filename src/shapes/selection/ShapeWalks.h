// Walks over the shapes of a layer list: every shape of a group at every depth, and every member
// outline of a compound shape after its owner.
#pragma once

#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"

inline bool is_shape_item(cruiser const* c) { return c && kind_of(c).shape_item; }
inline bool is_group_item(cruiser const* c) { return c && kind_of(c).group; }

// `fn(outline)` on the shape and on each member at every depth.
template <typename Fn>
void each_outline(shape* s, Fn const& fn) {
  if (!s) return;
  fn(*s);
  for (queue* q = s->subshapes.next; q && q != &s->subshapes; q = q->next)
    each_outline(static_cast<shape*>(q), fn);
}

// `fn(shape)` on every top-level shape of the list at every depth, bottom first.
template <typename Fn>
void each_shape_in_list(cruiser_group* g, Fn const& fn) {
  if (!g) return;
  for (queue* q = g->members.next; q && q != &g->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (is_shape_item(item)) fn(static_cast<shape*>(item));
    else if (is_group_item(item)) each_shape_in_list(static_cast<cruiser_group*>(item), fn);
  }
}

// The record after anchor i on the outline: i + 1, or 0 closing a closed path; -1 at the end of
// an open path.
inline short next_anchor(shape const& s, short i) {
  if (i + 1 < s.point_count) return short(i + 1);
  return s.is_open_path() ? short(-1) : short(0);
}
// The record before anchor i: i - 1, or the last closing a closed path; -1 at the start of an open one.
inline short previous_anchor(shape const& s, short i) {
  if (i > 0) return short(i - 1);
  return s.is_open_path() || s.point_count < 2 ? short(-1) : short(s.point_count - 1);
}
