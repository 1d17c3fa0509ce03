/*
 * Works up the layer tree, refreshing nested containers before their bounds are read.
 */
#include "picture/model/GroupBounds.h"

#include "picture/records/RectOps.h"

void compute_group_rect(cruiser_group* group) {
  if (!group || group->is_document || !group->has_members()) return;
  Rect u{};
  bool first = true;
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    cruiser* member = static_cast<cruiser*>(q);
    if (is_container(member)) compute_group_rect(as_group(member));
    Rect const& r = member->bounds;
    // Taking the first member's rectangle as it is keeps the initial 0,0,0,0 rectangle from being
    // united with the members.
    u = first ? r : union_rect(u, r);
    first = false;
  }
  group->bounds = u;
  if (kind_of(group).group) {
    group->origin_h = u.left;
    group->origin_v = u.top;
  }
}

void compute_item_rect(cruiser* item, Rect* out) {
  if (!item) return;
  if (auto bounds = kind_of(item).bounds) bounds(item);
  if (out) *out = item->bounds;
}
