#include "docwindow/input/EditKeyActions.h"

#include <cmath>
#include <vector>

#include "docwindow/DocWindowHooks.h"
#include "docwindow/shapetools/ShapeEditTokens.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "picture/hooks/DisplayChanges.h"
#include "shapes/selection/ControlPointSelection.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/DigitalWet.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerVisitors.h"
#include "selection/floaters/FloatMoveToken.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/paths/FrisketSelectionRecorder.h"
#include "selection/paths/FrisketSet.h"
#include "selection/SelectionQueries.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/floaters/KillFloater.h"
#include "selection/fills/MaskedFills.h"
#include "selection/SelectionCommands.h"

namespace {

constexpr short kLayerAdjusterId = 2, kSelectionAdjusterId = 8;
// The undo text of a move of the selection paths.
constexpr short kPathNudgeUndoText = 240;
constexpr short kClearMaskUndoText = 41;
constexpr long kFixedOne = 0x10000;
// The colour bytes of a pixel; its top byte is the selection (document) or transparency (layer),
// 0 for selected and opaque.
constexpr std::uint32_t kColourBytes = 0x00FFFFFFu;

short wholePixels(long fixed) { return short(std::lround(double(fixed) / kFixedOne)); }

std::vector<cruiser*>* gCollected = nullptr;
void collect(cruiser* item) { gCollected->push_back(item); }

// The selected items of `doc` in list order.
std::vector<cruiser*> selectedItems(canvas* doc) {
  std::vector<cruiser*> items;
  gCollected = &items;
  fasf_group(doc, collect, false);
  gCollected = nullptr;
  return items;
}

// A mask channel of the document or of its current layer, rather than the selection itself or a
// layer's own transparency.
bool isMaskChannel(mask_entry const* m) { return m && (m->type == kMaskUser || m->type == kMaskFloaterUser); }

void layersChanged(canvas* doc) {
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
}

// Kinds whose pixels the Delete key takes away: image, watercolour and liquid-ink layers.
bool deletesPixels(cruiser const* item) {
  return kind_of(item).own_planes && !kind_of(item).plugin_item && !kind_of(item).group;
}

// Deletes every selected layer in one undo step; the layer below the current one, when it stays,
// becomes current.
void deleteSelectedLayers(canvas* doc) {
  std::vector<cruiser*> const items = selectedItems(doc);
  if (items.empty()) return;
  if (items.size() == 1 && items.front() == doc->current_layer) {
    delete_current_floater(doc);
    return;
  }
  if (kill_selected_floaters(doc)) layersChanged(doc);
}

// Moves the selected selection paths by (dx, dy) in 16.16, drawing the selection again, as one
// undo step of the selection; the move is recorded as the selection it leaves.
void movePaths(canvas* doc, int32_t dx, int32_t dy) {
  save_frisket_only_undo(doc, kPathNudgeUndoText);
  clear_friskets(doc, &doc->selection_bounds, false);
  const bool adjusting = CToolSelector::GetCurrentTool()->GetToolId() == kSelectionAdjusterId;
  if (adjusting) view_set_frisket_hotspot_display(doc, false);
  translate_selected_friskets(&doc->friskets, dx, dy);
  frisket_bounds_queue(&doc->friskets, false);
  Rect changed{0, 0, 0, 0};
  render_frisket_queue(doc, &doc->friskets, &changed);
  if (adjusting) view_set_frisket_hotspot_display(doc, true);
  note_display_change(doc, nullptr);  // the selection is kept in the pixels' top bytes
  if (TsryEditArea* area = doc->GetEditArea()) area->Invalidate();
  doc->changed = true;
  fri_reset(true);
  rec_frisket_selection(true);
  if (auto f = picture_hooks().update_layer_corner_info) f(false);
}

}  // namespace

// The label of a nudge of shape points: the point move's.
constexpr short kPointNudgeUndoText = 196;

void ProcessArrowKeys(KeyEvent const& key, long dx, long dy, bool bigStep) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  if (bigStep) {
    dx *= 10;
    dy *= 10;
  }
  const short tool = CToolSelector::GetCurrentTool()->GetToolId();
  // The point tools nudge the selected anchors of the shapes (the steps are 16.16).
  if (tool != kLayerAdjusterId && shows_control_points(tool)) {
    int32_t const delta[2] = {int32_t(dx), int32_t(dy)};
    // The first press of a run opens the step and keeps the points it moves; repeats add to it.
    if (!key.is_auto_key && init_operations_undo(kPointNudgeUndoText)) {
      set_affected_curves(doc);
      add_affected_shape_data_swaps(doc);
    }
    move_control_points(doc, delta);
    rec_control_point_move(delta);
    return;
  }
  if (is_floating(doc)) {
    // The first press of a run opens the step; its repeats add to it.
    if (!key.is_auto_key && !init_operations_undo(kNudgeUndoText)) return;
    tran_xoff = wholePixels(dx);
    tran_yoff = wholePixels(dy);
    for (cruiser* item : selectedItems(doc)) translate_floater(item);
    if (tran_xoff || tran_yoff) rec_float_delta_move(tran_xoff, tran_yoff);
    tran_xoff = tran_yoff = 0;
    doc->changed = true;
    if (auto f = picture_hooks().update_layer_corner_info) f(false);
    return;
  }
  if (are_selected_friskets(doc)) movePaths(doc, int32_t(dx), int32_t(dy));
}

void do_pixel_delete(canvas* doc, bool floatersOnly, bool deleteFloaters) {
  if (!doc) return;
  cruiser* layer = doc->current_layer;
  if ((deleteFloaters && layer) || floatersOnly) {
    if (layer) deleteSelectedLayers(doc);
    host_menu_update();
    return;
  }
  bool rectangular = false;
  const bool selection = is_selection(doc, &rectangular);
  if (selection && isMaskChannel(doc->selected_mask)) {
    if (save_for_undo(doc, &doc->selection_bounds, kClearMaskUndoText))
      clear_mask_frisket(doc->selected_mask, &doc->selection_bounds, false);
    done_with_undo();
    do_selection_none(doc);
    doc->changed = true;
    host_menu_update();
    return;
  }
  if (selection && (!layer || deletesPixels(layer))) {
    Rect r = doc->selection_bounds;
    if (layer) {
      // The selection's rectangle in the layer's own coordinates.
      Rect own{short(r.top - layer->origin_v), short(r.left - layer->origin_h),
               short(r.bottom - layer->origin_v), short(r.right - layer->origin_h)};
      auto* p = static_cast<picture*>(layer);
      if (save_floating_for_undo(doc, layer, &own, kDeleteUndoText)) {
        if (pref_preserve_transparency())
          fill_picture_rect_mask(p, &own, doc->paper_color & kColourBytes, true, false);
        else clear_floater_mask_frisket(p, &own, false);
      }
      host_floater_inval(layer);
    } else {
      if (save_for_undo(doc, &r, kDeleteUndoText))
        fill_picture_rect_mask(doc, &r, doc->paper_color & kColourBytes, true, false);
      inval_picture_rect(doc, &r);
    }
    done_with_undo();
    do_selection_none(doc);
    layersChanged(doc);
    host_menu_update();
    return;
  }
  // Without a selection: the layers the layers list shows selected.
  if (floating_selection_stats(nullptr)) deleteSelectedLayers(doc);
  host_menu_update();
}

void canvas_clear(canvas* doc) {
  if (!doc) return;
  if (auto clear_pad = docwindow_hooks().clear_scratch_pad;
      doc->is_scratch_pad && clear_pad && clear_pad(doc))
    return;
  if (!doc->color_db.valid()) return;
  Rect all{0, 0, doc->height, doc->width};
  // Wet paint dries first: left wet, it would still show over the paper.
  if (doc->digital_wet && !doc->digital_wet->AllDry()) doc->digital_wet->DryInto(doc);
  if (!save_for_undo(doc, &all, kDeleteUndoText)) return;
  // Everything selected and filled with the paper: every pixel the paper colour, its mask byte 0.
  std::vector<std::uint32_t> row(std::size_t(doc->width), doc->paper_color & kColourBytes);
  for (short y = 0; y < doc->height; ++y) doc->color_db->pb_put(y, 0, doc->width, row.data());
  done_with_undo();
  do_selection_none(doc);
  inval_picture_rect(doc, &all);
  doc->changed = true;
}
