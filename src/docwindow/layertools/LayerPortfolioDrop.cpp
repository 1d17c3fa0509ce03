#include "docwindow/layertools/LayerPortfolioDrop.h"

#include "docwindow/tools/ToolHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerVisitors.h"
#include "raster/Queue.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/floaters/KillFloater.h"

namespace {

constexpr short kSaveKept = 0, kSaveStored = 1;

void recompute_holder(canvas* doc, cruiser* item) {
  cruiser_group* holder = find_tightest_enclosing_group(doc, item);
  if (holder && holder != doc) compute_group_rect(holder);
}

}  // namespace

short drop_layer_on_portfolio(canvas* doc, bool dispose, bool fresh_copies) {
  cruiser* item = doc ? doc->current_layer : nullptr;
  auto save = tool_hooks().save_cruiser_to_portfolio;
  if (!item || !save || !item->prev) return kSaveKept;
  queue* const below = item->prev;
  Rect shown = item->bounds;
  short const result = save(doc, item);
  if (result == kSaveKept) return result;
  inval_picture_rect(doc, &shown);
  doc->changed = true;
  if (result != kSaveStored) {
    // Only a layer the portfolio holds leaves the document.
    insqueue(below, item);
    recompute_holder(doc, item);
    host_floater_inval(item);
    return result;
  }
  if (dispose && fresh_copies && doc == canvas::main_buffer) {
    // The copying step owns the copy: taken back for good, it takes the copy with it.
    insqueue(below, item);
    undo(true);
    host_flo_reset(true);
    return result;
  }
  if (!init_other_undo(doc, kUndoLayerRemoved, kDeleteLayerMenuText, false)) {
    // Without its undo step the layer would be lost to the document: it stays.
    host_stop_alert(kAlertUndoPlaneCopy);
    insqueue(below, item);
    recompute_holder(doc, item);
    return result;
  }
  set_floating_picture(doc, nullptr);
  item->selected = false;
  undo_stack_entry* frame = top_undo_frame(doc);
  frame->layer_a = item;
  frame->layer_b = below;
  done_with_undo();
  host_flo_reset(true);
  return result;
}
