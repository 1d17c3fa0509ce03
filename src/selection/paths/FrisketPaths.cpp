/*
 * Removes representative paths and turns selected ones into rendered ones, walking group members
 * at any depth but not the holes of plain paths.
 */
#include "selection/paths/FrisketPaths.h"

#include "picture/records/Frisket.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "selection/paths/FrisketQueues.h"

namespace {

// Frees the representative paths of a list; path groups are entered and kept.
void drop_representatives(queue* head) {
  for (queue* q = head->next; q != head;) {
    auto* f = static_cast<frisket*>(q);
    // Steps on before the path may be unlinked and freed, after which its links could not be read.
    q = q->next;
    if (f->group) {
      drop_representatives(&f->holes);
    } else if (f->flags & kFrisketRepresentative) {
      remqueue(f);
      freefrisket(f);
    }
  }
}

void rerender(queue* head) {
  for (queue* q = head->next; q != head; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    if (f->group) {
      rerender(&f->holes);
    } else if (f->flags & kFrisketSelected) {
      f->flags = (f->flags & ~kFrisketSelected) | kFrisketRendered;
    }
  }
}

}  // namespace

void delete_all_representatives(picture* p) {
  if (!p) return;
  drop_representatives(&p->friskets);
  // Runs after the members are gone, as only then does a group show itself empty. Just the top
  // level is checked, so a group that still holds an empty group stays.
  for (queue* q = p->friskets.next; q != &p->friskets;) {
    auto* f = static_cast<frisket*>(q);
    q = q->next;
    if (f->group && emptyqueue(&f->holes)) {
      remqueue(f);
      freefrisket(f);
    }
  }
}

void rerender_all_friskets(picture* p) {
  if (!p) return;
  rerender(&p->friskets);
  // The menus are updated once after the walk, even when no path changed.
  host_menu_update();
}
