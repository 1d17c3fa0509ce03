/*
 * Answers selection questions from the document's flags, its path queues and, for a single point,
 * one colour pixel. Both path queries share one recursive walk that stops at the first path
 * carrying the wanted flag.
 */
#include "selection/SelectionQueries.h"

#include <cstdint>

#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"

namespace {

bool any_path_with(queue const* head, uint32_t bit) {
  // A head whose links are still null counts as an empty queue.
  if (!head || !head->next) return false;
  for (queue const* q = head->next; q != head; q = q->next) {
    auto const* f = static_cast<frisket const*>(q);
    // A group's own flags are ignored; only the paths inside it count, so an empty group does not
    // match.
    if (f->group ? any_path_with(&f->holes, bit) : (f->flags & bit) != 0) return true;
  }
  return false;
}

bool is_image_document(canvas const* doc) { return doc && doc->is_document && kind_of(doc).real_picture; }

}  // namespace

bool are_selected_friskets(picture const* p) { return p && any_path_with(&p->friskets, kFrisketSelected); }

bool are_rendered_friskets(picture const* p) { return p && any_path_with(&p->friskets, kFrisketRendered); }

bool is_selection(canvas* doc, bool* rectangular) {
  if (rectangular) *rectangular = false;
  if (!is_image_document(doc) || !doc->selection_active) return false;
  if (doc->rectangle_selection) {
    if (rectangular) *rectangular = true;
    return true;
  }
  return doc->mask_selection || are_rendered_friskets(doc);
}

bool in_a_selection(canvas* doc, Point const& point, bool* rectangular) {
  if (!doc) return false;
  // A rectangle that limits drawing is decided by coordinates alone, before the active flag is
  // looked at. With left 10 and right 20, h 19 is inside and h 20 is not.
  if (doc->selection_limits_drawing && doc->rectangle_selection) {
    Rect const& r = doc->effect_rect;
    if (rectangular) *rectangular = true;
    return point.v >= r.top && point.v < r.bottom && point.h >= r.left && point.h < r.right;
  }
  if (!doc->selection_active || !(doc->mask_selection || are_rendered_friskets(doc))) return false;
  if (point.v < 0 || point.v >= doc->height || point.h < 0 || point.h >= doc->width) return false;
  IPictureDatabase* colour = doc->plane(kColourPlane);
  if (!colour) return false;
  uint32_t pixel = 0;
  colour->pb_get(point.v, point.h, 1, &pixel);
  // The early false returns above leave the caller's value as it was.
  if (rectangular) *rectangular = false;
  return (pixel >> 24) <= 127;
}
