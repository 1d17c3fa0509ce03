// Select ▸ None: the selection taken away whole, mask, paths and flags, as one undo step, with a
// copy of it kept on the document so that Reselect can bring it back.
#pragma once

#include "raster/tiles/PictureDatabase.h"
#include "raster/Queue.h"
#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;

constexpr short kTokenRemoveSelection = 327;
constexpr short kTokenReselect = 328;
// The undo steps are named after the script steps.
constexpr short kRemoveSelectionMenuText = kTokenRemoveSelection;
constexpr short kReselectMenuText = kTokenReselect;

// A copy of a document's selection: its three kind flags, bounds, the mask bytes under the bounds
// (clipped to the document) and its paths.
class frisket_backup {
 public:
  // With `whole_canvas`, the mask bytes of the whole document are kept.
  frisket_backup(canvas* doc, bool whole_canvas);
  ~frisket_backup();
  frisket_backup(frisket_backup const&) = delete;
  frisket_backup& operator=(frisket_backup const&) = delete;

  // Puts flags, bounds, paths and mask bytes back; the document's colours stay.
  void restore();
  // restore(), then, unless a selection limits drawing now, makes the selection active with its
  // marquee (a rectangle also the working rectangle again) while drawing stays unlimited. Not an
  // undo step and not recorded: for putting back a whole document kept beforehand.
  void RestoreAndActivate();
  bool can_reselect() const;

  bool path_rendered = false;
  bool mask_selection = false;
  bool rectangle_selection = false;
  Rect mask_rect{0, 0, 0, 0};
  Rect bounds{0, 0, 0, 0};
  picture_database mask_store;  // invalid when no mask bytes could be kept
  queue paths;
  canvas* doc = nullptr;
};

// The document's backup for Reselect, or none.
frisket_backup* reselect_backup(canvas const* doc);
// Frees the document's backup (when the document goes).
void destroy_selection_backup(canvas* doc);

// With a selection: keeps a backup, then clears the mask under the selection, empties the bounds,
// deletes the paths and ends the selection, in one undo step, and records the step. Either way
// the cut, copy and paste state is refreshed.
void do_selection_remove(canvas* doc);
// The same for the current document.
void remove_current_selection();

// Puts the kept selection back (when there is one) and, unless the selection already limits
// drawing, makes it the active selection again, as one undo step, and records the step. The copy
// stays, so the same selection can be brought back again.
void do_selection_reselect(canvas* doc);

void rec_remove_selection();
void rec_reselect();
bool proc_reselect(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_remove_selection(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
