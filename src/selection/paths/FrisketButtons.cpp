/*
 * Runs the widen and smooth commands only when the current document has an edit area and selected
 * paths, then clears its rectangle selection, since the changed outlines need no longer be a
 * rectangle.
 */
#include "selection/paths/FrisketButtons.h"

#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "selection/SelectionQueries.h"
#include "selection/paths/FrisketRelax.h"
#include "selection/paths/FrisketSelectionRecorder.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/FrisketWiden.h"

namespace {

constexpr short kSmoothUndoText = 232;

canvas* document_with_picked_paths() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->GetEditArea() || !are_selected_friskets(doc)) return nullptr;
  return doc;
}

}  // namespace

void frisket_widen_btn_proc(short kind) {
  canvas* doc = document_with_picked_paths();
  // When do_widen returns false, the rectangle selection stays and nothing is redrawn or recorded.
  if (!doc || !do_widen(kind, true)) return;
  // The mask is drawn again from every rendered path, the new outlines included.
  doc->rectangle_selection = 0;
  change_friskets(doc);
  rec_frisket_selection(true);
}

void frisket_smoothen_btn_proc() {
  canvas* doc = document_with_picked_paths();
  if (!doc) return;
  // Saved before relax_set runs, so that undo holds the paths as they were before smoothing.
  save_frisket_only_undo(doc, kSmoothUndoText);
  relax_set(doc);
  doc->rectangle_selection = 0;
}
