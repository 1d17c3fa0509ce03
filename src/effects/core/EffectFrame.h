// The frame every effect command is built from: what it applies to, undo by target, progress with
// the user's stop latched, the row worker that keeps a shaped selection and works on a mask
// channel in mask mode, and the completion that follows a run that was not stopped.
#pragma once

#include <cstdint>
#include <functional>

#include "raster/RasterTypes.h"

class canvas;
class cruiser;
class picture;
struct mask_entry;

// Alerts and string lists the effects share.
constexpr short kAlertEffectOutOfMemory = 11;
constexpr short kAlertNumberOutOfRange = 13;
constexpr short kAlertNotANumber = 87;
constexpr short kProgressTitles = 1;  // progress titles are entries of string list 1
constexpr short kSliderLabels = 2;

namespace effects {

// The user stopped the running worker; set by wk_fraction and stays set until wk_start or the
// effect clears it. Both name fields of effects_state().
extern bool& aborted;
// While set the user cannot stop a worker.
extern bool& block_abort;

// Starts a progress run titled by entry `title` of the progress titles; clears `aborted`.
void wk_start(short title);
// Reports a 16.16 fraction of the work done (0 .. 0x10000); true when the worker must stop
// (`aborted` is then set). Only with `test_abort` is the user asked.
bool wk_fraction(long fraction, bool test_abort);
void wk_done();

// Whether the document's selected mask row has a store of its own (kinds 2 to 4): the effect then
// changes that mask instead of colour.
bool in_mask_mode(canvas* doc);

// What an effect applies to, as resolve_target finds it.
struct EffectTarget {
  canvas* doc = nullptr;
  bool plain = false;  // the area is exactly `rect`: no selection, or a rectangle
  bool layer = false;  // the current layer is the target
  bool mask = false;   // a mask is to change instead of colour
  bool whole = false;  // no selection at all
  bool mask_mode = false;
  mask_entry* entry = nullptr;  // the selected mask row
  picture* pic = nullptr;       // the document or the layer
  Rect rect{0, 0, 0, 0};        // in `pic`'s coordinates
};

// Resolves the target of the current document. False (nothing to do) without a document, with a
// group as current layer, or when a layer that must become an image layer is not converted
// (interactive commands ask first unless `from_script`).
bool resolve_target(EffectTarget& t, bool from_script);
// Converts a layer that is no plain image layer (a shape, plug-in, text or media layer, or a
// reference layer) into one; false when it stays as it was. Answers true for a plain image layer.
bool commit_layer(cruiser* item, bool ask);
// Whether a layer must be committed before its pixels can change.
bool needs_commit(cruiser* item);

// Opens the undo frame of the target and saves `rect` (its coordinates) under menu text `text`.
bool save_target_for_undo(const EffectTarget& t, const Rect& rect, short text);

// Runs `worker` inside the undo frame that `save` opens, with `aborted` cleared first. A worker
// that failed or was stopped has the frame taken back (unless it took it back itself) and false
// is answered: nothing is to be finished or recorded. `aborted` is clear again afterwards.
bool run_in_undo_frame(canvas* doc, const std::function<bool()>& save, const std::function<bool()>& worker);

// Grows a layer's rectangles by `by` on every side for a run that reaches past its target: its
// own effect rectangle within the layer, its effect and bounds rectangles within its place in the
// canvas, and the canvas's effect rectangle within the canvas.
void grow_layer_rects(canvas* doc, picture* layer, int by);
// The same by a separate amount on each side (`by`: top, left, bottom and right amounts).
void grow_layer_rects(canvas* doc, picture* layer, const Rect& by);

// Runs `change` over every row of the target's rectangle with progress `title`: in mask mode on
// the mask row's store (values in the top byte of each word), otherwise on the colour store, and
// with a shaped selection only the selected part of each row changes. The undo frame must be open.
// False when stopped (the frame is taken back with undo(true), `aborted` stays set) or when its
// buffers cannot be had (alert 11).
using RowChange = std::function<void(uint32_t* row, short y, short left, short count)>;
// With `alpha` the selection also brings back the old top bytes (a layer's transparency changed).
bool run_row_worker(const EffectTarget& t, short title, const RowChange& change, bool alpha = false);

// The steps after a run that was not stopped: the undo frame closed, the area redrawn, the
// document marked changed, the menus refreshed and the token recorded.
void finish_effect(const EffectTarget& t, void (*record)());

}  // namespace effects
