/*
 * Takes the selection away and brings it back, through a frisket_backup kept on the document.
 * Removal makes the copy first, then opens an undo frame, clears the selection and records the
 * step. Reselect opens its frame before the copy overwrites the mask, then retraces the outline
 * and switches the selection on. The copy is duplicated rather than handed over, so it survives
 * repeated use. Without a copy, Reselect can still reactivate a selection that was merely switched
 * off and whose flags are intact.
 */
#include "selection/RemoveSelection.h"

#include <algorithm>
#include <new>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/floaters/Drop.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionEffect.h"
#include "selection/SelectionQueries.h"
#include "selection/hooks/SelectionViewHooks.h"

namespace {

// A rectangle wholly outside comes back inverted rather than empty: with a width of 100, left 120
// and right 150 give left 120 and right 100. Callers therefore test the result with has_width()
// before using it.
Rect clipped(canvas const* doc, Rect r) {
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, doc->height);
  r.right = std::min(r.right, doc->width);
  return r;
}

bool has_width(Rect const& r) { return r.right > r.left && r.bottom > r.top; }

void refresh_cut_copy_paste() {
  if (auto f = undo_hooks().update_cut_copy_paste_state) f();
}

void apply_underpainting() {
  if (auto f = undo_hooks().apply_underpainting) f();
}

// Drawing mode `mode` on `doc`, whichever document is current.
void set_pencil_on(canvas* doc, short mode) {
  canvas* const current = canvas::main_buffer;
  canvas::main_buffer = doc;
  external_set_pencil(mode);
  canvas::main_buffer = current;
}
void draw_anywhere(canvas* doc) { set_pencil_on(doc, 0); }

}  // namespace

// Flags, bounds and paths are taken first, so any early return below still leaves a usable copy,
// just one without mask bytes. `bounds` keeps the document's values unclipped, while `mask_rect`
// is clipped because it addresses pixels.
frisket_backup::frisket_backup(canvas* c, bool whole_canvas) : doc(c) {
  initqueue(&paths);
  if (!doc) return;
  path_rendered = doc->selection_rendered != 0;
  mask_selection = doc->mask_selection != 0;
  rectangle_selection = doc->rectangle_selection != 0;
  bounds = mask_rect = doc->selection_bounds;
  // A failed copy leaves no paths; the flags and bounds are kept all the same.
  if (!emptyqueue(&doc->friskets)) copy_frisket_queue(&paths, &doc->friskets);
  mask_rect = whole_canvas ? Rect{0, 0, doc->height, doc->width} : clipped(doc, mask_rect);
  if (!has_width(mask_rect) || !doc->color_db.valid()) return;
  short const w = short(mask_rect.right - mask_rect.left), h = short(mask_rect.bottom - mask_rect.top);
  std::vector<uint32_t> row;
  try {
    row.resize(size_t(w));
  } catch (std::bad_alloc const&) {
    return;
  }
  if (!picture_database::new_database(mask_store, nullptr, w, h, 0xFF000000u, kTileDataColour, false, 0, 0))
    return;
  for (int v = 0; v < h; ++v) {
    // The store is addressed from its own corner: with mask_rect.top at 40, document row 40 lands
    // in store row 0. Only the mask byte is written, so the colours read along with it are
    // dropped.
    doc->color_db->pb_get(mask_rect.top + v, mask_rect.left, w, row.data());
    mask_store->pb_put_alpha(v, 0, w, row.data());
  }
}

frisket_backup::~frisket_backup() {
  mask_store.dispose();
  free_frisket_queue(&paths);
}

// The document's present paths are freed before the copies go in. The backup keeps its own paths
// and mask bytes, so this can be called again.
void frisket_backup::restore() {
  if (!doc) return;
  doc->selection_rendered = path_rendered ? 1 : 0;
  doc->mask_selection = mask_selection ? 1 : 0;
  doc->rectangle_selection = rectangle_selection ? 1 : 0;
  doc->selection_bounds = bounds;
  if (!emptyqueue(&doc->friskets)) free_frisket_queue(&doc->friskets);
  initqueue(&doc->friskets);
  if (!emptyqueue(&paths)) copy_frisket_queue(&doc->friskets, &paths);
  Rect const r = clipped(doc, mask_rect);
  if (!has_width(r) || !mask_store.valid() || !doc->color_db.valid()) return;
  // The document may have shrunk since: only what still lies on it goes back.
  short const w = short(r.right - r.left);
  std::vector<uint32_t> row(static_cast<size_t>(w));
  for (int v = r.top; v < r.bottom; ++v) {
    // Turns document coordinates back into store coordinates, the reverse of the constructor's
    // copy.
    mask_store->pb_get(v - mask_rect.top, r.left - mask_rect.left, w, row.data());
    doc->color_db->pb_put_alpha(v, r.left, w, row.data());
  }
}

void frisket_backup::RestoreAndActivate() {
  if (!doc) return;
  restore();
  // The outline is traced from the mask bytes, so this has to follow restore(). Recycling comes
  // before the trace and releasing after it, so that old chunks are reused and only the leftovers
  // are freed.
  recycle_outline(doc);
  trace_marquee(doc->plane(kColourPlane), clipped(doc, doc->selection_bounds), mask_outline(doc));
  release_idle_edge_chunks(doc);
  if (doc->selection_limits_drawing) return;
  if (doc->rectangle_selection && (doc->selection_rendered || doc->mask_selection))
    doc->effect_rect = doc->selection_bounds;
  set_pencil_on(doc, 2);
  // Mode 2 has just made the selection active and also made it limit drawing; only the second
  // effect is taken back here.
  doc->selection_limits_drawing = 0;
}

// Bounds or the rectangle flag alone do not count: there must be paths or a mask.
bool frisket_backup::can_reselect() const { return !emptyqueue(&paths) || mask_selection; }

frisket_backup* reselect_backup(canvas const* doc) {
  return doc ? static_cast<frisket_backup*>(doc->selection_backup) : nullptr;
}

// The pointer is cleared after the delete, so a second call does nothing.
void destroy_selection_backup(canvas* doc) {
  if (!doc) return;
  delete reselect_backup(doc);
  doc->selection_backup = nullptr;
}

// Unlike do_selection_none(), which only switches the selection off, this destroys its mask and
// paths, hence the backup beforehand.
void do_selection_remove(canvas* doc) {
  if (doc && is_selection(doc, nullptr)) {
    apply_underpainting();
    destroy_selection_backup(doc);
    // If memory runs out the pointer stays null and removal goes on; a later Reselect then finds
    // no copy.
    doc->selection_backup = new (std::nothrow) frisket_backup(doc, false);
    // Taken before clear_selection() empties the bounds, because both the undo frame and the
    // redraw below need the old area.
    Rect const saved = clipped(doc, doc->selection_bounds);
    // Without a frame the selection still goes; only undo is lost.
    bool const undoable =
        save_selection_undo(doc, has_width(saved) ? &saved : nullptr, kRemoveSelectionMenuText);
    if (undoable) save_selection_state_undo(doc);
    draw_anywhere(doc);
    doc->selection_active = 0;
    if (doc->GetEditArea()) set_marquee_state(doc, false);
    clear_selection(doc);
    update_rt_corner_info(false);
    if (doc->GetEditArea()) {
      Rect shown = saved;
      inval_picture_rect(doc, &shown);
    }
    if (undoable) done_with_undo();
    rec_remove_selection();
  }
  refresh_cut_copy_paste();
}

// With a copy, mask and paths are put back even when a selection already limits drawing.
// Activation and the script token are left out in that case, because `activates` is false.
void do_selection_reselect(canvas* doc) {
  if (!doc) return;
  frisket_backup* const kept = reselect_backup(doc);
  // Whether the selection, as it will be, becomes active again: a selection that already limits
  // drawing stays as it is.
  bool const drawn = kept ? kept->path_rendered || kept->mask_selection
                          : doc->selection_rendered != 0 || doc->mask_selection != 0;
  bool const activates = drawn && !doc->selection_limits_drawing;
  // Nothing to put back and nothing to switch on, so no empty undo step is opened.
  if (!kept && !activates) return;
  Rect const saved = clipped(doc, kept ? kept->mask_rect : doc->selection_bounds);
  bool const undoable = save_selection_undo(doc, has_width(saved) ? &saved : nullptr, kReselectMenuText);
  if (undoable) {
    // The paths the copy brings back go again on undo, even when the document has none now.
    if (kept) save_frisket_undo(doc);
    save_selection_state_undo(doc);
  }
  if (kept) {
    apply_underpainting();
    kept->restore();
    // The ants follow the mask put back.
    recycle_outline(doc);
    trace_marquee(doc->plane(kColourPlane), clipped(doc, doc->selection_bounds), mask_outline(doc));
    release_idle_edge_chunks(doc);
  }
  if (activates) {
    // Reads the flag and bounds after restore(), so a copy that was a rectangle sets the working
    // rectangle from its own bounds.
    if (doc->rectangle_selection) doc->effect_rect = doc->selection_bounds;
    set_pencil_on(doc, 2);
    update_rt_corner_info(false);
  }
  if (doc->GetEditArea()) {
    Rect shown = clipped(doc, doc->selection_bounds);
    if (has_width(shown)) inval_picture_rect(doc, &shown);
  }
  if (undoable) done_with_undo();
  if (activates) rec_reselect();
  refresh_cut_copy_paste();
}

void remove_current_selection() { do_selection_remove(canvas::main_buffer); }

void rec_remove_selection() { rec_token(kTokenRemoveSelection); }
void rec_reselect() { rec_token(kTokenReselect); }

bool proc_reselect(short mode, session_channel* channel, token_header*, char** text, bool) {
  // The action captures nothing and looks up the current document each time it runs.
  static constexpr BareToken kReselect{"reselect", kTokenReselect, kNeedsDocument, "reselect\n",
                                       [] { do_selection_reselect(canvas::main_buffer); }};
  return handle_bare_token(kReselect, proc_reselect, mode, channel, text);
}

bool proc_remove_selection(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr BareToken kRemove{"remove_selection", kTokenRemoveSelection, kNeedsDocument,
                                     "remove_selection\n", [] { do_selection_remove(canvas::main_buffer); }};
  return handle_bare_token(kRemove, proc_remove_selection, mode, channel, text);
}
