/*
 * Searches the layer tree depth first, stopping at the first selected item, so a null root or
 * empty group gives false.
 */
#include "selection/FloatingSelections.h"

#include "picture/Cruiser.h"

bool are_floating_selections(cruiser_group* root) {
  if (!root) return false;
  for (queue* q = root->members.next; q != &root->members; q = q->next) {
    cruiser* item = static_cast<cruiser*>(q);
    if (item->selected) return true;
    if (is_container(item) && are_floating_selections(as_group(item))) return true;
  }
  return false;
}
