#include "brushengine/BrushEngineInit.h"

#include "brushengine/ImageHose.h"
#include "brushengine/Rake.h"
#include "brushengine/dabs/DabShapes.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/stores/PenTypes.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/BrushState.h"

namespace {
IRIP* kept_rip = nullptr;

// The variant the engine starts with until the brush library chooses one.
void WriteMinimalVariant(BrushDefinition& d) {
  d.version_number = 0;
  d.variant_name[0] = 0;
  d.dab_type = 0;
  d.dab_flags = 0;
  d.brush_source = 0;
  d.stroke_type = 0;
  d.pen_type = 0;
  d.behavior_flags = 0;
  d.pen_control_flags = 0;
  d.radius = 4.0f;
  d.min_radius_fraction = 1.0f;
  d.radius_log = 1.01f;
  d.thinness = 1.0f;
}

// The brush state's start values, as a new process has them. A program started again in the same
// process would otherwise paint with what the last one left there: the rake carries the state's
// grain and opacity into each bristle's first dab. The tables installed into it stay.
void ResetBrushState(BrushStateRec& s) {
  BrushStateRec start;
  start.absorption_table = s.absorption_table;
  start.density_table = s.density_table;
  start.mask_table = s.mask_table;
  s = start;
}
}  // namespace

IRIP* brush_engine_rip() { return kept_rip; }

bool BrushEngine_brush_init(IRIP& rip) {
  kept_rip = &rip;
  if (pBSR) ResetBrushState(*pBSR);
  // The bristle array, the speckle table and the brush objects (with the tables of their bristle
  // simulation); each can fail the start-up.
  if (!init_bristles()) return false;
  if (!install_speckle_fpu()) return false;
  install_image_hose_span();
  if (auto init = brush_object_hooks().init; init && !init()) return false;
  if (glbTessary.bdef) WriteMinimalVariant(*glbTessary.bdef);
  set_pen_type();
  return true;
}
