/*
 * set_pen_type reads the current brush definition, looks up its rows and fills the global
 * procedure slots that later painting calls go through. Painting into a mask uses the mask table
 * alone and ends there; otherwise the depth row goes in first, then the colour row, then the
 * eraser override, each able to replace what came before.
 */
#include "brushengine/stores/PenTypes.h"

#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/MaskTable.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/stores/PenTypeTables.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"

namespace {

// Treats a missing slot and a slot holding null alike, so callers test only once.
template <typename T>
T* Host(T** slot) {
  return slot ? *slot : nullptr;
}

// A mask channel or a layer mask is the selected channel rather than the colour image.
bool PaintingIntoMask() {
  const canvas* c = Host(glbTessary.main_buffer);
  const mask_entry* m = c ? c->selected_mask : nullptr;
  // Relies on the order of the mask type values: a new type placed between these two would count
  // as a mask.
  return m && m->type >= kMaskFloater && m->type <= kMaskLayer;
}

// The eraser paints into a layer (and may change its transparency) unless the stroke goes straight
// into the document's colour pixels or transparency is preserved.
bool EraserIntoLayer() {
  picture* target = Host(glbTessary.main_drawing_picture);
  picture* buffer = Host(glbTessary.main_drawing_buffer);
  bool preserve = glbTessary.preserve_transparency && *glbTessary.preserve_transparency;
  return target != buffer && !preserve;
}

bool Alternative(PenAlternative when) {
  switch (when) {
    case PenAlternative::none:
      return false;
    case PenAlternative::pixel_well:
      return use_pixel_well();
    case PenAlternative::pixel_well_depth:
      return use_pixel_well_depth();
    case PenAlternative::into_layer:
      return EraserIntoLayer();
  }
  return false;
}

void Install(const PenChoice& row) {
  const bool second = Alternative(row.when);
  const PenProcs& p = second ? row.second : row.first;
  StoreProc store = p.store;
  // Only the first set gives way to the directional store; a row in its alternative state keeps
  // its own.
  if (!second && (row.also & kGrainStore) && glbFunc.GetDirectionalGrain && glbFunc.GetDirectionalGrain())
    store = pen_specials().directional_grain;
  set_storeproc(store);
  if (!(row.also & kKeepTile)) tileproc = p.tile;
  if (!(row.also & kKeepVector)) vectorproc = p.vector;
}

void InstallDepth(const PenChoice& row) {
  const PenProcs& p = Alternative(row.when) ? row.second : row.first;
  impastostoreproc = p.store;
  impastotileproc = p.tile;
  impastovectorproc = p.vector;
}

}  // namespace

void set_pen_type() {
  BrushDefinition* d = glbTessary.bdef;
  if (!d) return;
  // Cleared before any return below, so a mask stroke does not inherit the warp or depth vector
  // method of an earlier brush.
  warpproc = nullptr;
  impastovectorproc = nullptr;
  d->wet = d->pen_type >= kFirstWetPen && d->pen_type <= kLastWetPen;

  if (PaintingIntoMask()) {
    if (const PenChoice* row = mask_pen_choice(d->pen_type)) Install(*row);
    return;
  }

  if (const PenChoice* row = depth_pen_choice(d->z_drawing_type)) InstallDepth(*row);

  if (const PenChoice* row = colour_pen_choice(d->pen_type)) {
    Install(*row);
    // Must follow InstallDepth, which would otherwise overwrite this store.
    if (row->also & kDropDepth) impastostoreproc = pen_specials().drop_depth;
    if (row->also & kWarpChoice) warpproc = warp_for_clone_type(d->clone_type);
    if (row->also & kMaskTable) build_mask_table();
  }

  if (d->is_eraser()) {
    const PenProcs& e = pen_specials().eraser;
    set_storeproc(e.store);
    tileproc = e.tile;
    vectorproc = e.vector;
    impastostoreproc = nullptr;
    impastovectorproc = nullptr;
  }
}
