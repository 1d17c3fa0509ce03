/*
 * Walks the group's circular member list, skipping image layers and calling itself on every other
 * member; an empty group passes.
 */
#include "transform/ReferenceLayers.h"

#include "picture/Cruiser.h"

bool is_group_of_all_real_pictures(cruiser* item) {
  if (!item || item->kind != kCruiserGroup) return false;
  cruiser_group* g = as_group(item);
  for (queue* q = g->members.next; q != &g->members; q = q->next) {
    cruiser* member = static_cast<cruiser*>(q);
    if (member->kind == kCruiserImageLayer) continue;
    if (!is_group_of_all_real_pictures(member)) return false;
  }
  return true;
}
