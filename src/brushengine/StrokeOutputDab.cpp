// One dab of a stroke: the dab for the point, the replay offsets, clone colour, jitter and the
// expressions, then the paint well around the store. The colours it changes are the dab's own and
// come back afterwards.
#include <cmath>

#include "brushengine/Animation.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/ColourJitter.h"
#include "brushengine/ImageHose.h"
#include "brushengine/clone/PatternSymmetries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/PaintWell.h"
#include "brushengine/PenEvaluation.h"
#include "brushengine/stores/PixelWell.h"
#include "brushengine/StrokeOutput.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/colour/ColourModel.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int16_t kStrokeMulti = 1;

int32_t Round16(float v) { return int32_t(std::lround(double(v) * kOne)); }
// The product is formed in 64 bits: 0.5 scaled by 0.5 gives 0.25.
int32_t Scaled(int32_t f, float setting) { return int32_t(int64_t(f) * Round16(setting) / kOne); }

ColorModifyProc ColourModifier() {
  return glbTessary.colormodifyproc ? as_color_modify_proc(*glbTessary.colormodifyproc) : nullptr;
}

// Each value is the controller's expression times the variant's own setting, worked out anew for
// each dab because the expressions read the tracking state.
void SetExpressions(const BrushDefinition& d, BrushTrackingState* bts) {
  set_brush_state_grain(Scaled(variant_expression(kControllerGrain, kAngleAlignment, bts), d.grain));
  set_brush_state_opacity(Scaled(variant_expression(kControllerOpacity, kAngleAlignment, bts), d.opacity));
  pBSR->depth = Scaled(variant_expression(kControllerDepth, kAngleAlignment, bts), d.depth);
  pBSR->depth8 = uint16_t(pBSR->depth >> 8);
}

// Lays the dab, unless the point has none or a cloner has no source.
void LayDab(BrushTrackingState* bts, StrokeParams& params, StructuredCloneParams& clone, uint32_t& fore_rgb) {
  const BrushDefinition& d = *glbTessary.bdef;
  const bool hose = d.stroke_type == kStrokeImageHose;
  // An image hose goes on without a dab set, since it places items instead of dabs; other strokes
  // lay nothing here.
  aa_pen* set = evaluate_pen(bts);
  if (!set && !hose) return;
  // The spacing in dab_step reads this radius, so it must be that of the dab just chosen.
  if (set && !hose && glbTessary.cur_radius) *glbTessary.cur_radius = set->radius;
  const int32_t radius = glbTessary.cur_radius ? *glbTessary.cur_radius : 0;

  // A copy, so that offsets and jitter move this dab only and the walk goes on from the unmoved
  // point.
  long pos[2] = {bts->point->x, bts->point->y};
  ColorModifyProc modify = ColourModifier();
  // A replayed dab takes its offset and colour from the caller instead of jittering again. The
  // offset counts in radii: radius 10 and stroke_px 0.5 move it 5 pixels.
  if (params.replaying_stroke && (!params.stroke_playback || d.stroke_type == kStrokeMulti)) {
    pos[0] += long(int64_t(radius) * params.stroke_px / kOne);
    pos[1] += long(int64_t(radius) * params.stroke_py / kOne);
    uint32_t unused = 0;
    // The caller's colour is used only where jitter or cloning would have changed the colour;
    // otherwise the current one stands.
    if ((modify && modify(kCMPIsActive, bts, &unused)) || d.clone_sample)
      pBSR->cur_color = params.stroke_color;
  } else {
    if (d.clone_sample) {
      if (!glbTessary.clone_source || !*glbTessary.clone_source) return;
      // Sampled before the location jitter, so the colour belongs to the place on the stroke, not
      // to where the dab lands.
      clone_sample_color(pos);
    }
    if (locmodifyproc) locmodifyproc(pos, bts);
    if (modify) modify_dab_colour(modify, bts, fore_rgb);
    if (!d.clone_sample && glbFunc.printable_color_check) glbFunc.printable_color_check(&pBSR->cur_color);
  }

  // Comes before both the hose and the dab store, as either may read the brush state set here.
  SetExpressions(d, bts);
  if (hose) {
    ih_data item;
    item.params = &clone;
    if (compute_image_hose_animators(bts, &item))
      enumerate_pattern_symmetries_fixed(DrawingPicture(), pos, &item, ihs_proc);
    return;
  }

  Point pt;
  pen_header** dab = nullptr;
  aa_brush_coerce(pos, set, &pt, &dab);
  uint32_t* last = glbTessary.last_dab_color;
  // The pixel well takes the paint well's place; the depth well runs beside either.
  const bool pixel = use_pixel_well(), depth = use_pixel_well_depth();
  // The set may hold no copy for this phase, in which case pen is null.
  pen_header* pen = dab ? *dab : nullptr;
  // The preprocs must run before the store and the postprocs after it, because the store changes
  // the pixels under the dab.
  if (pixel) pixel_well_preproc(pt, pen);
  else well_preproc(pt, radius, last ? *last : 0, stroke_resat, bts);
  if (depth) pixel_well_depth_preproc(pt, pen);
  store_with_wrap(dab, pos, pt, 1);
  if (pixel) {
    pixel_well_postproc(pt, pen);
  } else {
    // The colour the well ends with is kept for the next dab, whose well_preproc receives it.
    const uint32_t after = well_postproc(bts);
    if (last) *last = after;
  }
  if (depth) pixel_well_depth_postproc(pt, pen);
}

}  // namespace

// The colour-modify procedure on the dab's colour, in the form it works in.
void modify_dab_colour(ColorModifyProc modify, BrushTrackingState* bts, uint32_t& fore_rgb) {
  // Asks first whether the procedure works in HSV and converts both ways if so. When it reports no
  // change, the foreground and current colours are left alone; the mask keeps only the 24 colour
  // bits.
  uint32_t unused = 0;
  if (modify(kCMPWantsHSV, bts, &unused)) {
    uint32_t hsv = rgb2hsv(fore_rgb);
    if (modify(kCMPModify, bts, &hsv)) {
      fore_rgb = hsv2rgb(hsv) & 0x00FFFFFF;
      pBSR->cur_color = fore_rgb;
    }
  } else if (modify(kCMPModify, bts, &fore_rgb)) {
    pBSR->cur_color = fore_rgb;
  }
}

// LayDab has several early returns, so the point and colours are saved and restored out here,
// where each of those paths comes back.
void output_point(BrushTrackingState* bts, StrokeParams& params, StructuredCloneParams& clone) {
  const bool offset = params.replaying_stroke && params.stroke_playback;
  if (offset) {
    bts->point->x += params.stroke_ox;
    bts->point->y += params.stroke_oy;
  }
  const uint32_t cur_color = pBSR->cur_color;
  uint32_t scratch = cur_color;
  // Without a host slot the reference binds to a local copy, so the code below can write to it
  // unconditionally.
  uint32_t& fore_rgb = glbTessary.fore_rgb_color ? *glbTessary.fore_rgb_color : scratch;
  const uint32_t saved_rgb = fore_rgb;

  LayDab(bts, params, clone, fore_rgb);

  pBSR->cur_color = cur_color;
  fore_rgb = saved_rgb;
  // The point is often lastpoint itself; leaving the offset in would shift the rest of the walk
  // and add up from dab to dab.
  if (offset) {
    bts->point->x -= params.stroke_ox;
    bts->point->y -= params.stroke_oy;
  }
}
