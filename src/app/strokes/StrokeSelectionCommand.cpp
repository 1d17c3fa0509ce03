/*
 * Traces the selection mask into temporary paths and paints each rendered one as a stroke with the
 * current brush. stroke_all_selections sets the document's own paths aside, puts the traced tree
 * in their place, has stroke_sel_queue walk it and then restores everything. The walk and
 * stroke_selection share a stop flag, set when a clone source is missing, which ends the recursion
 * at every level.
 */
#include "app/strokes/StrokeSelectionCommand.h"

#include "app/strokes/PlaybackChecks.h"
#include "brushengine/PaintWell.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/stores/PenTypes.h"
#include "brushengine/stores/PixelWell.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "raster/BrushState.h"
#include "selection/SelectionQueries.h"
#include "selection/masks/LayerMasks.h"
#include "selection/masks/MaskTrace.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "strokes/DrawingTarget.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokePoints.h"
#include "strokes/StrokeReplay.h"
#include "strokes/StrokeUpdates.h"

namespace {

constexpr short kUndoStrokeSelections = 151;
constexpr int32_t kOne = 0x10000;

// Takes every element of `from` into `to`, in order.
void MoveQueue(queue* from, queue* to) {
  // The queue is a ring with its head as sentinel: taking from the front and inserting before the
  // head keeps the order.
  while (!emptyqueue(from)) {
    queue* e = from->next;
    remqueue(e);
    insqueue(to->prev, e);
  }
}

bool clone_source_missing() { return bdef.clone_sample && !clone_source; }

// Set when a path could not be stroked for want of a clone source: the other paths are left.
bool& stroking_stopped() {
  static bool stopped = false;
  return stopped;
}

}  // namespace

bool stroke_selection(frisket* f) {
  // An empty path counts as done, so the walk goes on; only a missing clone source returns false.
  if (!f || f->npoints <= 0 || !f->points) return true;
  set_pen_type();
  if (!set_drawing_buffer()) return true;
  reset_stroke_bookkeeping();
  // Shifts by the origin and half a pixel, in 16.16: with origin 0 a point at 10.5 becomes 10.0.
  // The whole pixel for the wells below adds the half back before the shift.
  const int32_t ox = int32_t(GetOrgX(nullptr)) * kOne + 0x8000;
  const int32_t oy = int32_t(GetOrgY(nullptr)) * kOne + 0x8000;
  // Runs to npoints inclusive, so the array must hold npoints + 1 coordinate pairs.
  for (int k = 0; k <= f->npoints; ++k) {
    BrushSavePnt pt{f->points[2 * k] - ox, f->points[2 * k + 1] - oy, k, kOne, 0, 0, kOne, 0};
    if (k == 0) {
      // Tested before recording starts, so returning here leaves no stroke open.
      if (clone_source_missing()) return false;
      rec_stroke_start();
      rec_point(&pt);
      draw_in_output_point = true;
      last_dab_color = well_init(&pt, BSR.cur_color, bdef.clone_sample, false);
      const Point whole{int16_t((pt.y + 0x8000) >> 16), int16_t((pt.x + 0x8000) >> 16)};
      if (use_pixel_well()) pixel_well_init(whole);
      if (use_pixel_well_depth()) pixel_well_depth_init(whole);
      replaying_stroke = 0;
      brush_first_point(&pt);
    } else {
      rec_point(&pt);
      brush_next_point(&pt, true);
    }
  }
  BrushEngine_brush_draw_end();
  rec_stroke_end();
  finish_batch_draw();
  global_extents_virgin = true;
  return true;
}

void stroke_sel_queue(queue* q) {
  for (queue* e = q->next; e != q && !stroking_stopped(); e = e->next) {
    auto* f = static_cast<frisket*>(e);
    // A group or an unrendered path is not stroked itself, but its holes are still walked below.
    if (!f->group && (f->flags & kFrisketRendered) && !stroke_selection(f)) {
      stroking_stopped() = true;
      return;
    }
    stroke_sel_queue(&f->holes);
  }
}

void stroke_all_selections() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !is_selection(doc, nullptr)) return;
  queue saved;
  initqueue(&saved);
  MoveQueue(&doc->friskets, &saved);
  // Kept because the document's selection is reworked from here on; the same bounds are put back
  // at the end.
  const Rect bounds = doc->selection_bounds;
  frisket* traced = generate_frisket_from_mask(doc, bounds);
  if (traced && !emptyqueue(&traced->holes)) {
    insqueue(doc->friskets.prev, traced);
    select_all_friskets(doc, doc);
    if (are_rendered_friskets(doc) && stroke_selection_checks(doc)) {
      stroking_selections = true;
      start_undo_for_painting(kUndoStrokeSelections);
      const float damping = bdef.damping;
      // The paths are stroked without damping; the brush's own value returns after the walk, also
      // when it stopped early.
      bdef.damping = 0;
      stroking_stopped() = false;
      stroke_sel_queue(&doc->friskets);
      bdef.damping = damping;
      finish_batch_draw();
      stroking_selections = false;
      done_with_undo();
    }
    // The traced tree must leave the document's queue before it is freed and before the saved
    // paths move back in.
    remqueue(traced);
  }
  if (traced) freefrisket(traced);
  MoveQueue(&saved, &doc->friskets);
  doc->selection_bounds = bounds;
  change_friskets(doc);
  host_menu_update();
}

void CMDStrokeSelection(const CMDParams&) { stroke_all_selections(); }
