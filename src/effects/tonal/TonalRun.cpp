/*
 * Carries a tonal effect from target to finished rows: open_tonal_run resolves the target and may
 * open an undo frame, run_tonal_rows passes each row to a mapping function, and apply_correction
 * joins both with the transfer tables. The transparency flag set at opening steers both the row
 * worker and the choice of table, so a run must be opened before its rows are mapped.
 */
#include "effects/tonal/TonalRun.h"

#include "effects/core/EffectsHooks.h"
#include "effects/core/TransferTables.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/CanvasRecords.h"
#include "selection/masks/MaskList.h"

namespace effects {

namespace {
constexpr short kTitleCorrecting = 10;
}  // namespace

bool open_tonal_run(TonalRun& run, bool from_script, short undo_text, bool entire) {
  run = TonalRun{};
  if (!resolve_target(run.t, from_script)) return false;
  EffectTarget& t = run.t;
  run.transparency = !t.mask_mode && t.entry && t.entry->type == 1;
  if (entire) {
    t.plain = true;
    // Only the document's area grows to the whole canvas; a layer keeps the rectangle it was
    // resolved with.
    if (!t.layer) t.rect = Rect{0, 0, t.doc->height, t.doc->width};
  }
  // Returns before the stop flag is cleared, so a caller that saves its own frame must clear it.
  if (!undo_text) return true;
  aborted = false;
  if (t.layer)
    return save_floating_for_undo_inner(t.doc, t.doc->current_layer, &t.rect, t.mask_mode || run.transparency,
                                        undo_text);
  return save_target_for_undo(t, t.rect, undo_text);
}

bool run_tonal_rows(const TonalRun& run, short title, const TonalMap& map) {
  return run_row_worker(
      run.t, title, [&](uint32_t* row, short, short, short count) { map(row, count); }, run.transparency);
}

void map_through_tables(const TonalRun& run, uint32_t* row, short count) {
  if (run.t.mask_mode) transfer_top_byte(row, count, transfer_table_blue);
  else if (run.transparency) transfer_mask(row, row, count);
  else transfer_pixels(row, row, count);
}

bool apply_correction(short undo_text, bool from_script) {
  // The red table stands for the whole set: when it exists, no setup is done.
  if (!transfer_table_red && !setup_transfer_tables()) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  TonalRun run;
  if (!open_tonal_run(run, from_script, undo_text)) return false;
  // The live path of a correction is neither undoable nor stoppable.
  const bool blocked = block_abort;
  // With no frame to take back, a stop would leave the image half corrected.
  if (!undo_text) block_abort = true;
  const bool done = run_tonal_rows(run, kTitleCorrecting,
                                   [&](uint32_t* row, short count) { map_through_tables(run, row, count); });
  // Restored before the result is looked at, so the failure path does not leave stops blocked.
  block_abort = blocked;
  if (!done) {
    if (!aborted && undo_text) undo(true);  // buffers short: the empty frame goes
    return false;
  }
  if (undo_text) finish_effect(run.t, nullptr);
  else {
    if (run.t.layer) host_inval_floating_selection(run.t.doc, run.t.doc->current_layer);
    else {
      Rect r = run.t.rect;
      inval_picture_rect(run.t.doc, &r);
    }
    run.t.doc->changed = true;
    host_menu_update();
  }
  return true;
}

ChannelView::ChannelView() {
  canvas* doc = canvas::main_buffer;
  on_ = doc && doc->selected_mask && doc->selected_mask->type == kMaskUser;
  if (!on_) return;
  temp_view_mask(true);
  Rect whole{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &whole);
}

ChannelView::~ChannelView() {
  // Uses the state remembered at construction, so a change of selection in between cannot leave
  // the mask view on.
  if (on_) temp_view_mask(false);
}

}  // namespace effects
