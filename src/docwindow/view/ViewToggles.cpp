/*
 * Switches tracing paper and the impasto relief, and brings menus and windows into step. Tracing
 * paper is one flag for the whole program, so a change redraws every open document that has an
 * edit area; the relief's flag belongs to a document and touches that one alone.
 */
#include "docwindow/view/ViewToggles.h"

#include "documents/FrameNavigation.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "strokes/EmapImpasto.h"
#include "strokes/ImpastoToggleToken.h"

namespace {

constexpr short kTracingPaperItem = 484, kTracingSourceItem = 481;
// The menu items that follow whether the impasto relief shows.
constexpr short kImpastoShownCategory = 10;

bool clone_tracing = false;

}  // namespace

void inval_all_buffers() {
  for (canvas* doc : open_documents())
    if (TsryEditArea* area = doc->GetEditArea()) area->Invalidate();
}

void clear_tracing_paper() {
  // Already off: no menu is updated and nothing is redrawn.
  if (!clone_tracing) return;
  clone_tracing = false;
  palettes::update_bool_dispatcher(kTracingPaperItem, false, true);
  update_frames_for_tracing_paper();
  inval_all_buffers();
}

bool can_use_tracing_paper(canvas const* doc) {
  if (!doc) return false;
  // An embedded source is enough by itself; the clone settings below are not looked at.
  if (doc->embedded_clone_source) return true;
  // A mapping that turns, scales or bends the source has no place under the document.
  if (bdef.clone_type > 1) return false;
  picture const* source = clone_source;
  if (!source || source == doc) return false;
  if (master_clone_delta_h != 0 || master_clone_delta_v != 0) return false;
  if (doc->current_layer && (doc->current_layer->flags & kCruiserCloneSource)) return false;
  if (source->width != doc->width || source->height != doc->height) return false;
  const DisplayHooks& display = display_hooks();
  // The hook may be unset, in which case no source is ruled out as the pattern.
  return !(display.current_pattern && display.current_pattern() == source);
}

bool tracing_paper_shown() { return clone_tracing; }

void toggle_tracing_paper(bool force) {
  // Without `force` this also refuses to turn the paper off where it cannot be used;
  // clear_tracing_paper() has no such condition.
  if (!force && !can_use_tracing_paper(canvas::main_buffer)) return;
  clone_tracing = !clone_tracing;
  palettes::update_bool_dispatcher(kTracingPaperItem, clone_tracing, true);
  palettes::update_void_dispatcher(kTracingSourceItem, true);
  host_menu_update();
  update_frames_for_tracing_paper();
  inval_all_buffers();
}

void toggle_impasto() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // Taken before anything is created, because the redraw below depends on what the document had at
  // the start.
  const bool had = doc->impasto && doc->plane_valid(kDepthPlane);
  if (!had) {
    // On failure the shown flag, the recording and the menus stay as they were.
    if (!create_impasto_db(doc)) return;
    if (!doc->impasto) doc->impasto = new emap_impasto;
  }
  doc->show_impasto = doc->show_impasto ? 0 : 1;
  rec_impasto_toggle(doc->show_impasto != 0);
  if (had)
    if (TsryEditArea* area = doc->GetEditArea()) area->Invalidate();
  host_menu_update();
  if (auto update = window_object_hooks().update_menu_category)
    update(kImpastoShownCategory, doc->show_impasto != 0);
}
