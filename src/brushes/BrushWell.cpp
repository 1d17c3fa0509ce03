// The paint well of a bristle: charged at the first point from the colour under it, recharged
// toward the brush colour before each dab, and taking up what lay under it after.
#include <cmath>

#include "brushengine/Animation.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/HostRecords.h"
#include "brushes/Brush.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/records/TransparencyWord.h"
#include "picture/records/UserMask.h"
#include "raster/colour/ColourMix.h"

namespace {

// The value is repeated in the three colour channels and the top byte stays 0: 0x80 becomes
// 0x808080.
uint32_t Grey(uint32_t v) {
  v &= 0xFF;
  return v << 16 | v << 8 | v;
}

}  // namespace

// Gives the well its first colour: from the clone source, or from the picture or mask under the
// point mixed with the brush colour by resat. The definition is used without a test, so a variant
// must be installed.
CPixel CBrush::WellStrokeInitialize(BrushSavePnt* point, CPixel color, bool cloneSample, bool mapClone) {
  const BrushDefinition& d = *glbTessary.bdef;
  short h = short(point->x >> 16), v = short(point->y >> 16);
  if (cloneSample) {
    picture* source = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
    if (!source) return color;  // no source chosen yet: the brush's own colour
    if (fPicture && fPicture != fCanvas) {
      // The point is in the layer's coordinates; adding the layer's origin brings it into the
      // canvas's before it is mapped to the source.
      const Point o = drawing_layer_origin();
      h = short(h + o.h), v = short(v + o.v);
    }
    Point p{v, h};
    if (mapClone) map_clone_point(&p, &p);
    if (clone_source_composited(source))
      return CPixel{glbFunc.load_pixel_composited
                        ? glbFunc.load_pixel_composited(static_cast<canvas*>(source), p.h, p.v)
                        : 0};
    return CPixel{glbFunc.load_pixel ? glbFunc.load_pixel(source, p.h, p.v) : 0};
  }
  // At full resaturation the well holds only brush colour, so the picture need not be sampled.
  if (d.resat == 1.0f) return color;
  uint32_t sample = 0;
  if (fMask) {
    if (glbFunc.load_pixel_mask) sample = Grey(glbFunc.load_pixel_mask(fPicture, fMask, h, v));
  } else {
    // Takes the full 16.16 position, unlike the mask and clone reads, which use whole pixels.
    if (glbFunc.pb_get_cubic_tmap_alpha)
      sample = glbFunc.pb_get_cubic_tmap_alpha(fPicture, point->x, point->y);
    auto* l = dynamic_cast<layer*>(fPicture);
    if (pBSR->pick_up_underlying && (sample >> 24) != 0 && l && fCanvas &&
        glbFunc.pb_get_tmap_composited_below_floater && glbFunc.pixel_combine) {
      const Point o = drawing_layer_origin();
      uint32_t below = glbFunc.pb_get_tmap_composited_below_floater(fCanvas, l, point->x + (long(o.h) << 16),
                                                                    point->y + (long(o.v) << 16));
      glbFunc.pixel_combine(fPicture, &below, &sample);  // the layer's pixel over what lies below
      sample = below;
    } else if (pBSR->layer_alpha_write) {
      // The sample is a transparency word here; it is unpacked to plain RGB because the mix below
      // works on colours.
      short a, r, g, b;
      trans_mask_decode(sample, a, r, g, b);
      sample = uint32_t(r & 255) << 16 | uint32_t(g & 255) << 8 | uint32_t(b & 255);
    }
  }
  if (d.resat == 0.0f) return CPixel{sample};
  return CPixel{mix_colors_float(sample, color.v, d.resat)};
}

CPixel CBrush::WellPreprocess(CPixel source, CPixel well, float resat, BrushTrackingState* state) {
  if (resat == 1.0f) return source;
  const BrushDefinition& d = *glbTessary.bdef;
  float f = float(get_animation_fraction(BrushAnimators(d.resat_animator), (d.behavior_flags & 0x1000) != 0,
                                         d.direction_resaturation, kAngleAlignment, state,
                                         kControllerResaturation)) /
            65536.0f * resat;
  f = f < 0 ? 0 : f > 1 ? 1 : f;
  return CPixel{mix_colors_float(well.v, source.v, f)};
}

CPixel CBrush::WellPostprocess(CPixel color, CPixel pickedUp, BrushTrackingState* state) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (d.bleed == 0.0f) return color;
  const float f =
      float(get_animation_fraction(BrushAnimators(d.bleed_animator), (d.behavior_flags & 0x2000) != 0,
                                   d.direction_bleed, kAngleAlignment, state, kControllerBleed)) /
      65536.0f * d.bleed;
  if (f == 0.0f) return color;
  return CPixel{mix_colors_float(color.v, pickedUp.v, f)};
}
