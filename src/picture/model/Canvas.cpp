/*
 * Manages a document's owned state: change notifications, redraw requests, the paper texture and
 * the teardown order. Requests to the window go through canvas hooks and are skipped when there is
 * no edit area or no hook.
 */
#include "picture/model/Canvas.h"

#include "kvcore/KVRect.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/DisplayChanges.h"
#include "picture/model/UndoFrame.h"
#include "raster/MemoryHelpers.h"

// The view lighting of Lumivane has no virtual destructor: a document deletes it through the
// hook of the subsystem that made it, or as the plain lighting it then must be.
#include "outside/lumivane/Emap.h"

// The value is stored before either hook runs. Setting true reports a document change every time,
// even when already true, while the unsaved mark is sent only when the value flips.
CChangesBool& CChangesBool::operator=(bool value) {
  bool const was = value_;
  value_ = value;
  if (value) {
    m_MainLoopChange = true;
    if (auto changed = canvas_hooks().document_changed) changed(owner_);
  }
  if (was != value)
    if (auto mark = canvas_hooks().unsaved_changes) mark(owner_, value);
  return *this;
}

guide_record::~guide_record() {
  for (queue* list : {&horizontal, &vertical}) {
    while (!emptyqueue(list)) {
      // The head's next link drives the loop, so each guide is unlinked before it is deleted.
      queue* g = list->next;
      remqueue(g);
      delete static_cast<one_guide_rec*>(g);
    }
  }
}

// An empty list is a head linked to itself; the loops that drain these lists rely on that, so the
// heads are set up for plain pictures too.
canvas::canvas() {
  initqueue(&undo_list);
  initqueue(&redo_list);
  initqueue(&mosaic_tiles);
  initqueue(&mosaic_attributes);
  initqueue(&mask_list);
  initqueue(&edges[0]);
  initqueue(&edges[1]);
}

void free_mask_list(canvas* doc) {
  while (!emptyqueue(&doc->mask_list)) {
    queue* m = doc->mask_list.next;
    remqueue(m);
    delete static_cast<mask_entry*>(m);
  }
  // The selected row was among those just freed, so the pointer would dangle.
  doc->selected_mask = nullptr;
}

canvas::~canvas() {
  forget_display_changes(this);
  // The shared pointers must not outlive the document they name.
  if (main_drawing_buffer == this) main_drawing_buffer = nullptr;
  if (main_buffer == this) main_buffer = nullptr;
  // Frames may name layers of the document: they go before the layers.
  discard_undo_stacks(this);
  // The layers go first, while the document is still whole.
  while (!emptyqueue(&members)) {
    queue* first = members.next;
    remqueue(first);
    dispose_cruiser(static_cast<cruiser*>(first));
  }
  if (!is_document) return;
  auto const& host = canvas_hooks();
  DeleteEmbeddedCloneSource();
  if (impasto) {
    if (host.dispose_impasto) host.dispose_impasto(impasto);
    else delete impasto;
    impasto = nullptr;
  }
  if (host.dispose_document_states) host.dispose_document_states(this);
  if (host.dispose_mosaic) host.dispose_mosaic(this);
  if (host.cleanup_edges) host.cleanup_edges(this);
  delete thumbnails;
  delete file_type;
  if (paper_texture) FullDisposeHandle(paper_texture);
  delete rulers;
  delete guides;
  free_mask_list(this);
}

void canvas::Invalidate() {
  // The change is noted even when no window shows the document; only the edit area call depends on
  // one.
  note_display_change(this, nullptr);
  if (edit_area && canvas_hooks().invalidate_edit_area)
    canvas_hooks().invalidate_edit_area(edit_area, nullptr);
}

void canvas::Invalidate(Rect const& r) {
  note_display_change(this, &r);
  if (!edit_area || !canvas_hooks().invalidate_edit_area) return;
  // The rectangle is passed on as left, top, right, bottom, unlike the top-first order used by
  // Rect.
  TKVRect const area(r.left, r.top, r.right, r.bottom);
  canvas_hooks().invalidate_edit_area(edit_area, &area);
}

void canvas::UpdateWindowTitle() {
  if (edit_area && canvas_hooks().update_window_title) canvas_hooks().update_window_title(edit_area);
}

void canvas::setPaperTexture(char** handle) {
  // Setting the handle already held keeps it alive; passing null frees the old texture and leaves
  // none.
  if (paper_texture && paper_texture != handle) FullDisposeHandle(paper_texture);
  paper_texture = handle;
}
