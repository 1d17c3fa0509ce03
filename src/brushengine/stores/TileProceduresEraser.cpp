/*
 * Erases one dab from one tile by installing eraser methods in the global vectorproc and
 * impastovectorproc and running the ordinary tile procedures over the same dab, pass after pass. A
 * watercolour picture gets a single wet pass instead. The tile's plane_set steers each pass; it
 * and vectorproc are put back at the end, while the brush state keeps the mask and depth values
 * written here.
 */
#include <cstdint>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenSet.h"
#include "brushengine/stores/PenTypeProcedures.h"
#include "brushengine/stores/TileProcedures.h"
#include "brushengine/core/TileWalk.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/records/DigitalWet.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"

namespace {

template <typename T>
T* Host(T** p) {
  return p ? *p : nullptr;
}

// The stroke paints into a layer whose transparency it may lower.
bool ErasesLayerTransparency() {
  const bool preserve = glbTessary.preserve_transparency && *glbTessary.preserve_transparency;
  // Two missing targets compare equal, so that case erases colour, not transparency.
  return Host(glbTessary.main_drawing_picture) != Host(glbTessary.main_drawing_buffer) && !preserve;
}

bool IsMarker(const BrushDefinition* b) { return b && (b->pen_type == 38 || b->pen_type == 39); }

// The depth under the dab's hot spot, averaged over 0.66 x the variant's radius.
void SampleDepthUnderDab(pen_header* pen, Point corner, const tileinfo* t, picture* pict) {
  if (!glbFunc.load_averaged_pixel_depth) return;
  const float radius = 0.66f * (glbTessary.bdef ? glbTessary.bdef->radius : 0.0f);
  // 16.16 fixed point, rounded to nearest: a variant radius of 10 gives 6.6, passed as 432538.
  const long fixed = long(radius * 65536.0 + 0.5);
  // Tile-relative corner to picture position: corner -10, tile origin 240 and hot-spot offset 15
  // give 245.
  const short h = short(corner.h + t->origin_h + pen->col_origin);
  const short v = short(corner.v + t->origin_v + pen->row_origin);
  z_average = int32_t(glbFunc.load_averaged_pixel_depth(pict, h, v, fixed));
}

}  // namespace

void eraser_tile(pen_header* pen, Point corner, tileinfo* t, picture* pict, BrushStateRec* state) {
  if (!pen || !t || !pict || !state) return;
  const VectorProc saved_method = vectorproc;
  const int16_t saved_set = t->plane_set;

  if (kind_of(pict).medium == LayerMedium::kWatercolour) {
    vectorproc = wet_remove_density;
    grain_wet_tile(pen, corner, t, pict, state);
  } else {
    t->plane_set = kPlaneSetColour;
    if (ErasesLayerTransparency()) {
      // The mask span procedure writes at byte x * 4 + 3 of the row, so pixel 10 is byte 43.
      state->mask_step = 4;  // the top byte of each pixel: the layer's transparency
      state->mask_channel = 3;
      vectorproc = mask_eraser;
      regular_mask_tile(pen, corner, t, pict, state);
    } else {
      vectorproc = pen_eraser;
      regular_tile(pen, corner, t, pict, state);
    }

    if (t->tile[2]) {
      state->depth = state->opacity;
      state->depth8 = uint16_t(state->opacity >> 8);
      state->smoothing = 0;
      state->smoothing8 = 0;
      SampleDepthUnderDab(pen, corner, t, pict);
      t->plane_set = kPlaneSetDepth;
      impastovectorproc = vp_pen_limit;
      regular_tile(pen, corner, t, pict, state);
      // Cleared, not restored: the span procedures skip a null method.
      impastovectorproc = nullptr;
    }

    if (pict->digital_wet && pict->plane_valid(kWetPlane) && !IsMarker(glbTessary.bdef)) {
      // This pass writes slot 3 with slot 0 as its second row, and does nothing if either tile is
      // missing.
      t->plane_set = kPlaneSetColour;
      vectorproc = digital_wet_remove_density;
      grain_digital_wet_tile(pen, corner, t, pict, state);
    }
  }
  vectorproc = saved_method;
  t->plane_set = saved_set;
}
