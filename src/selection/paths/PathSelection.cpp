#include "selection/paths/PathSelection.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/Frisket.h"
#include "picture/tree/LayerListOps.h"
#include "selection/SelectionCommands.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/IncrementalSelectionToken.h"

namespace {

void clear_selection(canvas* doc) {
  delete_all_friskets(doc);
  Rect whole{0, 0, doc->height, doc->width};
  clear_friskets(doc, &whole, false);
}

// Draws the paths into the mask; the document then has a selection, shown by its marquee. Joining
// paths already drawn, the mask is cleared under them first: drawn again over themselves, their
// soft edges would grow.
void show_selection(canvas* doc, bool joining) {
  Rect changed;
  if (joining) change_friskets(doc);
  else render_frisket_queue(doc, &doc->friskets, &changed);
  bool const any = doc->selection_bounds.bottom > doc->selection_bounds.top;
  doc->selection_active = any ? 1 : 0;
  doc->selection_marquee_flag = any ? 1 : 0;
  doc->Invalidate();
}

}  // namespace

void add_path_to_selection(canvas* doc, frisket* f, short mode, bool record, bool create_undo) {
  if (!doc || !f) return;
  frisket_bounds(f);
  f->flags |= kFrisketSelected | kFrisketRendered;
  if (mode == kPathSubtracts) f->flags |= kFrisketInverted;
  if (record) rec_incremental_frisket_selection(f, mode, create_undo);
  if (mode == kPathReplaces) clear_selection(doc);
  if (mode != kPathReplaces && doc->mask_selection) {
    // Joining a selection kept as mask pixels alone: the path's area goes straight into the mask.
    Rect changed{0, 0, 0, 0};
    render_frisket_and_feather(doc, f, &changed);
    dirty_selection(&changed);
    freefrisket(f);
    doc->selection_active = 1;
    doc->selection_marquee_flag = 1;
    doc->Invalidate();
  } else {
    insqueue(doc->friskets.prev, f);
    show_selection(doc, mode != kPathReplaces);
  }
  doc->rectangle_selection = 0;
  deselect_all_floating_selections(doc);
  host_menu_update();
}

frisket* copy_entry_path() {
  frisket const* entry = frisket_set_state.entry_frisket;
  if (!entry || !entry->points || entry->npoints < 3) return nullptr;
  int const n = entry->npoints;
  auto* f = new (std::nothrow) frisket;
  if (!f) return nullptr;
  f->points = static_cast<int32_t*>(std::malloc(8 * std::size_t(n + 1)));
  if (!f->points) {
    delete f;
    return nullptr;
  }
  std::memcpy(f->points, entry->points, 8 * std::size_t(n));
  f->points[2 * n] = f->points[0];
  f->points[2 * n + 1] = f->points[1];
  f->npoints = int16_t(n);
  std::memcpy(f->name, entry->name, sizeof f->name);
  frisket_bounds(f);
  return f;
}
