/*
 * Keeps the selected flags of a document's items in step with its current layer, clearing the
 * flags before the current layer is changed.
 */
#include "selection/floaters/FloaterSelection.h"

#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "selection/floaters/Drop.h"

namespace {

// Descends into containers, so members at every depth lose their flag; the flag of `group` itself
// is untouched.
void deselect_all(cruiser_group* group) {
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    item->selected = false;
    if (is_container(item)) deselect_all(as_group(item));
  }
}

}  // namespace

bool is_floating(canvas* doc) {
  return doc && doc->is_document && kind_of(doc).real_picture && doc->current_layer;
}

void deselect_floater(canvas* doc, bool) {
  if (!doc) return;
  deselect_all(doc);
  set_floating_picture(doc, nullptr);
  host_flo_reset(false);
}

void select_floater(canvas* doc, cruiser* item, bool add, bool, bool refresh) {
  if (!doc || !item) return;
  // With `add` the other flags stay, yet `item` still becomes current.
  if (!add) deselect_all(doc);
  set_floating_picture(doc, item);
  if (refresh) host_flo_reset(false);
}
