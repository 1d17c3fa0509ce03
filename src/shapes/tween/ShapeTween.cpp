/*
 * Builds blend groups between neighbouring selected items. tweenproc collects the selection in
 * list order and calls tween for each consecutive pair; tween works on private duplicates, gives
 * them matching anchor counts, then makes tween_state.count copies and mixes each one record by
 * record. The mixing walks two trees in step without comparing their kinds, so it relies on pairs
 * that tween_legal has accepted; tweenproc itself checks only that there are two items. Fractions
 * are fixed point, with 65536 standing for 1.
 */
#include "shapes/tween/ShapeTween.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerDuplicate.h"
#include "shapes/ShapeOrientation.h"
#include "shapes/tween/TweenGeometry.h"
#include "shapes/tween/TweenMath.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

// The selection walk: each member's depth is written, selected ones are visited, open groups
// entered.
template <typename Fn>
void tween_argument_traverse(cruiser_group* group, short depth, Fn const& fn) {
  // A selected group is visited as one item and its members are not entered. An unselected closed
  // group is passed over, so a selected item inside it is not found. The depth is stored before
  // the visit because tween_legal's callback reads it.
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    item->depth = depth;
    if (item->selected) fn(item);
    else if (is_group_item(item) && item->open) tween_argument_traverse(as_group(item), short(depth + 1), fn);
  }
}

// Walks two lists in step and stops at the first pair that fn refuses. Lists of different length
// fail, since one walk is then not back at its head: 2 members against 3 gives false. Two empty
// lists pass.
template <typename Fn>
bool pairwise(queue const& a, queue const& b, Fn const& fn) {
  queue const* qa = a.next;
  queue const* qb = b.next;
  for (; qa != &a && qb != &b; qa = qa->next, qb = qb->next)
    if (!fn(static_cast<cruiser const*>(qa), static_cast<cruiser const*>(qb))) return false;
  return qa == &a && qb == &b;
}

bool outlines_similar(shape const* a, shape const* b) {
  if (a->is_open_path() != b->is_open_path()) return false;
  return pairwise(a->subshapes, b->subshapes, [](cruiser const* x, cruiser const* y) {
    return outlines_similar(static_cast<shape const*>(x), static_cast<shape const*>(y));
  });
}

// Looks only at the kind of a and casts b to match, so the two must already be topologically
// similar.
bool same_anchor_counts(cruiser const* a, cruiser const* b) {
  if (is_group_item(a))
    return pairwise(as_group(const_cast<cruiser*>(a))->members, as_group(const_cast<cruiser*>(b))->members,
                    same_anchor_counts);
  auto const* sa = static_cast<shape const*>(a);
  auto const* sb = static_cast<shape const*>(b);
  return sa->point_count == sb->point_count && pairwise(sa->subshapes, sb->subshapes, same_anchor_counts);
}

void name_group(canvas* doc, cruiser_group* g) {
  // The number comes from the counter that also numbers new shapes, so a blend uses one up. With 7
  // as the number, a format "X %d" gives "X 7", and a format without "%d" gets " 7" appended.
  unsigned const number = doc ? ++doc->next_shape_number : 0;
  TKVStringUTF8 format;
  GetIndexString(format, kBlendNameList, kBlendNameEntry);
  // Only the one integer goes into the format, never its other directives.
  std::string const text = format.ToUTF8();
  std::size_t const at = text.find("%d");
  std::string const name = at == std::string::npos
                               ? text + " " + std::to_string(number)
                               : text.substr(0, at) + std::to_string(number) + text.substr(at + 2);
  g->name = TKVStringUTF8(name);
}

// A stroke or a fill that only one of the pair has fades in: the other gets it at width 0 or
// opacity 0 in the same colour.
void fade_in_attributes(shape* a, shape* b) {
  // Changes flags and attributes in place, so it must be given tween's duplicates and not the
  // selected items.
  if (a->stroked() != b->stroked()) {
    shape* from = a->stroked() ? a : b;
    shape* to = a->stroked() ? b : a;
    to->flags |= kCruiserStroked;
    to->stroke_width = 0;
    to->stroke_color = from->stroke_color;
  }
  if (a->filled() != b->filled()) {
    shape* from = a->filled() ? a : b;
    shape* to = a->filled() ? b : a;
    to->flags |= kCruiserFilled;
    to->fill_opacity = 0;
    to->fill_color = from->fill_color;
  }
}

// Moves c toward b in place, sub-shapes included. Geometry and stroke width follow tg, colours and
// opacities follow tc, so a ramp can bend the motion while the colours run evenly.
void tween_outline(shape* c, shape const* b, int32_t tg, int32_t tc) {
  c->fill_color = tween_color(c->fill_color, b->fill_color, tc, tween_state.color_space);
  c->stroke_color = tween_color(c->stroke_color, b->stroke_color, tc, tween_state.color_space);
  // The products need 64 bits: a width of 65536 times a fraction of 65536 is already past 32. From
  // 65536 to 131072 at tg 16384 (a quarter) the terms are 49152 and 32768, giving 81920.
  c->stroke_width = int32_t(int64_t(c->stroke_width) * (65536 - tg) / 65536) +
                    int32_t(int64_t(b->stroke_width) * tg / 65536);
  c->fill_opacity = tween_opacity(c->fill_opacity, b->fill_opacity, tc);
  c->stroke_opacity = tween_opacity(c->stroke_opacity, b->stroke_opacity, tc);
  // The copy holds as many records as b: equalised, or alike from the start.
  short const n = std::min(b->point_count, c->point_count);
  for (short k = 0; k < n; ++k) {
    control_point& p = c->points[size_t(k)];
    control_point const& q = b->points[size_t(k)];
    tween_points(p.anchor, p.anchor, q.anchor, tg);
    tween_points(p.wing1, p.wing1, q.wing1, tg);
    tween_points(p.wing2, p.wing2, q.wing2, tg);
  }
  // The record after the last anchor repeats the first one, so it is renewed once the anchors have
  // moved; otherwise it would keep the old start position.
  if (c->has_points()) c->points[size_t(c->point_count)] = c->points[0];
  queue* qc = c->subshapes.next;
  queue const* qb = b->subshapes.next;
  for (; qc != &c->subshapes && qb != &b->subshapes; qc = qc->next, qb = qb->next)
    tween_outline(static_cast<shape*>(qc), static_cast<shape const*>(qb), tg, tc);
}

void tween_cruisers(cruiser* c, cruiser* b, int32_t tg, int32_t tc) {
  if (is_group_item(c)) {
    auto* gc = as_group(c);
    auto* gb = as_group(b);
    queue* qc = gc->members.next;
    queue* qb = gb->members.next;
    for (; qc != &gc->members && qb != &gb->members; qc = qc->next, qb = qb->next)
      tween_cruisers(static_cast<cruiser*>(qc), static_cast<cruiser*>(qb), tg, tc);
    // Follows the loop because the group's rectangle depends on members whose bounds have just
    // been recomputed.
    compute_group_rect(gc);
    return;
  }
  auto* s = static_cast<shape*>(c);
  tween_outline(s, static_cast<shape*>(b), tg, tc);
  shape_bounds(s);
}

void orient_all(cruiser* item) {
  if (is_group_item(item)) {
    auto* g = as_group(item);
    for (queue* q = g->members.next; q != &g->members; q = q->next) orient_all(static_cast<cruiser*>(q));
  } else if (is_shape_item(item)) {
    orient_shape(static_cast<shape*>(item), 1);
  }
}

}  // namespace

bool topologically_similar(cruiser const* a, cruiser const* b) {
  if (!a || !b) return false;
  // The const_casts only satisfy as_group; nothing is written. A group set against a shape falls
  // through to false.
  if (is_group_item(a) && is_group_item(b))
    return pairwise(as_group(const_cast<cruiser*>(a))->members, as_group(const_cast<cruiser*>(b))->members,
                    topologically_similar);
  if (is_shape_item(a) && is_shape_item(b))
    return outlines_similar(static_cast<shape const*>(a), static_cast<shape const*>(b));
  return false;
}

short tween_legal(canvas* doc) {
  if (!doc) return kTweenTooFew;
  short count = 0;
  bool blendable = true;
  cruiser* previous = nullptr;
  tween_argument_traverse(doc, 0, [&](cruiser* item) {
    ++count;
    // Only the first item needs a check of its kind: a later one has to resemble its predecessor,
    // and topologically_similar refuses anything but two groups or two shapes. Comparing
    // neighbours is enough, as blends are made between neighbours only.
    if (!previous) {
      if (!is_group_item(item) && !is_shape_item(item)) blendable = false;
    } else if (item->depth != previous->depth || !topologically_similar(previous, item)) {
      blendable = false;
    }
    previous = item;
  });
  // Too few items takes precedence, so a single item that cannot be blended is still reported as
  // too few.
  if (count < 2) return kTweenTooFew;
  return blendable ? kTweenLegal : kTweenNotBlendable;
}

cruiser_group* tween(canvas* doc, cruiser* a, cruiser* b) {
  // The pair is blended through copies, so the selected items keep their outlines and
  // attributes. Copies with unlike anchor counts are always equalised: mixing record by record
  // needs as many records on both sides.
  cruiser* da = duplicate_cruiser(a, nullptr);
  // Each allocation is tried only if the one before succeeded, so a null group covers all three
  // failures and the cleanup disposes of just what exists.
  cruiser* db = da ? duplicate_cruiser(b, nullptr) : nullptr;
  cruiser_group* group = db ? make_empty_cruiser_group() : nullptr;
  if (!group) {
    if (da) dispose_cruiser(da);
    if (db) dispose_cruiser(db);
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }
  // Arc length mode equalises even when the counts agree, and only there are the start points
  // aligned, which has to happen before the records are redistributed.
  if (tween_state.arc_length) {
    if (tween_state.align_start_points) {
      orient_top(da);
      orient_top(db);
    }
    equalize(da, db);
  } else if (!same_anchor_counts(da, db)) {
    equalize(da, db);
  }
  name_group(doc, group);
  if (is_shape_item(da)) fade_in_attributes(static_cast<shape*>(da), static_cast<shape*>(db));
  short const n = tween_state.count;
  for (short i = 1; i <= n; ++i) {
    // Dividing by n + 1 leaves out both ends, which the selected items themselves supply. For a
    // count of 3, f is 0.25, 0.5 and 0.75, and tc is 16384, 32768 and 49152.
    double const f = double(i) / double(n + 1);
    int32_t const tc = int32_t(f * 65536.0 + 0.5);
    int32_t const tg = tween_fraction(f, tween_state.slope_factor, tween_state.ramp_kind);
    // Each step starts from a fresh duplicate of da, not from the previous copy, so rounding does
    // not build up along the blend.
    cruiser* copy = duplicate_cruiser(da, nullptr);
    if (!copy) {
      dispose_cruiser(group);
      dispose_cruiser(da);
      dispose_cruiser(db);
      host_stop_alert(kAlertOutOfMemory);
      return nullptr;
    }
    // The items being blended are selected, and a duplicate may carry that over; in the result the
    // group is selected, not its members.
    copy->selected = false;
    insqueue(group->members.prev, copy);
    tween_cruisers(copy, db, tg, tc);
  }
  dispose_cruiser(da);
  dispose_cruiser(db);
  return group;
}

bool tweenproc(canvas* doc) {
  if (!doc) return false;
  std::vector<cruiser*> work;
  try {
    // The whole selection is gathered before anything is inserted, so the new groups, which are
    // selected too, cannot turn up in the walk.
    tween_argument_traverse(doc, 0, [&](cruiser* item) { work.push_back(item); });
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  if (work.size() < 2) return false;
  // Opened only once there are two items, so a refused call leaves no undo step. All the groups go
  // into this one frame.
  init_operations_undo(kTokenTween);
  bool made = false;
  // Three items make two groups, from items 0 and 1 and from items 1 and 2; the middle one serves
  // in both pairs.
  for (size_t k = 0; k + 1 < work.size(); ++k) {
    cruiser* b = work[k];
    host_floater_inval(b);
    cruiser_group* group = tween(doc, work[k + 1], b);
    // Groups already made stay in the document, and the refresh below still runs for them.
    if (!group) break;
    insqueue(b->prev, group);
    orient_all(group);
    add_undo_insert(group, doc);
    group->selected = true;
    compute_group_rect(group);
    host_inval_floating_selection(doc, group);
    made = true;
  }
  // The loop invalidates only the first item of each pair, so the last item is left for here.
  host_floater_inval(work.back());
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return made;
}
