/*
 * Gathers the rectangles of laid dabs into screen updates and opens the stroke's undo frame.
 * output_point_update grows the stroke and batch extents; Refresh draws the batch, adds it to the
 * global extents and starts the next. The extents stay in the drawing picture's coordinates, and
 * only a copy is moved to the canvas for drawing. reset_stroke_bookkeeping has to run before a
 * stroke's first dab and finish_batch_draw after its last, or the last dabs may stay undrawn.
 */
#include "strokes/StrokeUpdates.h"

#include <algorithm>

#include "brushengine/core/BrushEngineState.h"
#include "brushengine/vectors/ColourVectorFrame.h"
#include "brushengine/wet/DigitalWet.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushVariables.h"
#include "kvcore/KVPlatformUtilities.h"
#include "picture/model/Canvas.h"
#include "picture/display/DrawPicture.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "picture/records/RectOps.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/records/UserMask.h"
#include "strokes/MediaLayers.h"
#include "picture/hooks/LayerOpsHooks.h"

Rect stroke_extents{0, 0, 0, 0};
Rect draw_extents{0, 0, 0, 0};
Rect global_extents{0, 0, 0, 0};
bool stroke_extents_virgin = true;
bool draw_extents_virgin = true;
bool global_extents_virgin = true;
short draw_extents_counter = 0;
bool draw_in_output_point = true;
uint32_t (*stroke_ticks)() = TKVPlatformUtilities::TickCount;

namespace {

constexpr short kUndoBrushStroke = 1;

// The first rectangle replaces the old contents instead of joining them, so a reset needs to set
// only the flags.
void Grow(Rect& extents, bool& virgin, Rect const& r) {
  extents = virgin ? r : union_rect(extents, r);
  virgin = false;
}

constexpr short kCloningCategory = 5;

bool CopiesSourceSelection() {
  return glbFunc.get_methods_category && glbFunc.get_methods_category() == kCloningCategory &&
         (bdef.clone_flags & colour_vector::kCloneCopySourceSelection) != 0;
}

bool MaskStroke() {
  return main_drawing_mask && main_drawing_mask->type >= kMaskUser && main_drawing_mask->type <= kMaskLayer;
}

Rect Offset(Rect r, short dv, short dh) {
  return {short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
}

// A layer's bounds take in what was painted (within the layer), and its mask bounds are
// recomputed when idle.
void GrowLayerBounds(layer* l) {
  // The layer's bounds are in canvas coordinates, the batch in the layer's own. With origin_v 100
  // and bounds.top 120 the top becomes 20; a dab at -5 makes the union -5, the clamp 0, and 100 is
  // stored.
  Rect b = union_rect(Offset(l->bounds, short(-l->origin_v), short(-l->origin_h)), draw_extents);
  b = {std::max<short>(b.top, 0), std::max<short>(b.left, 0), std::min(b.bottom, l->height),
       std::min(b.right, l->width)};
  l->bounds = Offset(b, l->origin_v, l->origin_h);
  l->bounds_pending = 1;
}

// Draws the pending rectangle and starts a new batch.
void Refresh() {
  Rect r = draw_extents;
  if (main_drawing_picture && main_drawing_picture != main_drawing_buffer) {
    // A watercolour layer diffuses and renders over the batch; a liquid-ink layer renders.
    water_color_batch_end(main_drawing_picture, r);
    liquid_ink_batch_end(main_drawing_picture, r);
    if (auto* l = dynamic_cast<layer*>(main_drawing_picture)) GrowLayerBounds(l);
    r = Offset(r, main_drawing_picture->origin_v, main_drawing_picture->origin_h);
  }
  if (main_drawing_buffer) {
    inval_picture_rect(main_drawing_buffer, &r);
    Tessary_draw_picture(main_drawing_buffer, &r, nullptr);
  }
  // Uses draw_extents and not `r`, which may be in canvas coordinates by now.
  Grow(global_extents, global_extents_virgin, draw_extents);
  draw_extents_virgin = true;
  draw_extents_counter = 0;
  draw_extents_timestamp = stroke_ticks();
}

}  // namespace

void reset_stroke_bookkeeping() {
  draw_extents_counter = 0;
  stroke_extents_virgin = draw_extents_virgin = global_extents_virgin = true;
  draw_extents_timestamp = stroke_ticks();
}

void start_undo_for_painting(short kind) {
  // Cleared first, so that a return without a drawing picture or canvas cannot leave the last
  // stroke's value standing.
  main_drawing_undo = 0;
  canvas* doc = main_drawing_buffer;
  if (!main_drawing_picture || !doc) return;
  const bool masked = MaskStroke();
  bool opened = false;
  if (main_drawing_picture == doc) {
    opened = init_undo(doc, masked, kind, main_drawing_mask);
    // A cloner that copies its source's selection changes the selection too: keep it for undo.
    undo_stack_entry* f = opened ? top_undo_frame(doc) : nullptr;
    if (f && CopiesSourceSelection() && !f->selection_saved) {
      f->selection_saved = 1;
      f->saved_selection_rect = doc->selection_bounds;
    }
  } else {
    opened = init_floating_undo(doc, main_drawing_picture, masked, kind, main_drawing_mask);
    undo_stack_entry* f = opened ? top_undo_frame(doc) : nullptr;
    if (f && CopiesSourceSelection()) f->selection_saved = 1;
  }
  main_drawing_undo = opened ? 1 : 0;
}

void start_undo_stroke_start() { start_undo_for_painting(kUndoBrushStroke); }

void output_point_update(Rect* dab, short, bool force) {
  if (!dab) return;
  water_color_paint_laid(main_drawing_picture, *dab);
  Grow(stroke_extents, stroke_extents_virgin, *dab);
  Grow(draw_extents, draw_extents_virgin, *dab);
  // With drawing off the rectangles still gather, and finish_batch_draw shows them in one refresh.
  if (!draw_in_output_point) return;
  ++draw_extents_counter;
  // Unsigned subtraction holds across a wrap of the clock: from 0xFFFFFFFF to 1 is 2 ticks, enough
  // to refresh.
  if (!force && stroke_ticks() - draw_extents_timestamp < 2) return;
  Refresh();
}

void finish_batch_draw() {
  // Refreshing first brings the last batch into global_extents, which the wet paint step below
  // takes as its area.
  if (!draw_extents_virgin) Refresh();
  // Digital wet paint laid in this batch spreads now, over what the stroke changed.
  brush_wet::DigitalWet* wet = brush_wet::digital_wet_of(main_drawing_picture);
  if (wet && wet->diffusePending && !global_extents_virgin)
    wet->ApplyEffects(main_drawing_picture, main_drawing_buffer, global_extents, true, true,
                      pref_preserve_transparency());
}
