/*
 * Works out the colour a brush carries as it picks up, mixes and leaves paint. well_init gives a
 * starting colour from the clone source or from the paint under the point. For a dab, well_preproc
 * samples the paint below and mixes the supplied colour into the current one, and well_postproc
 * then bleeds the sample in. The two share pickup_color and the brush state's cur_color, so
 * preproc has to run before postproc.
 */
#include "brushengine/PaintWell.h"

#include "brushengine/Animation.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/pixels/MaskReads.h"
#include "raster/colour/ColourMix.h"

// Holds the last sample taken by well_preproc; it is refreshed only when the variant bleeds and
// the host can sample.
uint32_t pickup_color = 0;

namespace {

picture* DrawingPicture() {
  return glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
}
canvas* DrawingDocument() {
  return glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
}
picture* CloneSource() { return glbTessary.clone_source ? *glbTessary.clone_source : nullptr; }
mask_entry* DrawingMask() { return glbTessary.main_drawing_mask ? *glbTessary.main_drawing_mask : nullptr; }

bool PaintsIntoMask() {
  mask_entry* m = DrawingMask();
  return m && m->mask && mask_type_has_store(m->type);
}

bool HasDigitalWetStore(const BrushDefinition& d, picture* p) {
  return d.is_digital_wet_brush() && p && p->plane_valid(kWetPlane);
}

// The plane that the well reads under a dab: the wet paint of wet variants, the
// digital-wet plane, else the colours.
PictureLayerType WellPlane(const BrushDefinition& d, picture* p) {
  if (d.wet) return kMaskPlane;
  if (HasDigitalWetStore(d, p)) return kWetPlane;
  return kColourPlane;
}

// The colour under (x, y) of the drawing picture as the well sees it.
uint32_t ColourUnder(const BrushDefinition& d, short x, short y) {
  picture* p = DrawingPicture();
  if (!p) return 0;
  if (PaintsIntoMask()) {
    if (!glbFunc.load_pixel_mask) return 0;
    // The mask value arrives in the top byte and is spread over the three channels as a grey: 0x80
    // becomes 0x808080.
    const uint32_t v = glbFunc.load_pixel_mask(p, DrawingMask()->mask, x, y) >> 24;
    return v << 16 | v << 8 | v;
  }
  if (d.wet) return glbFunc.load_pixel_layer ? glbFunc.load_pixel_layer(p, kMaskPlane, x, y) : 0;
  if (HasDigitalWetStore(d, p)) {
    const uint32_t w = glbFunc.load_pixel_layer ? glbFunc.load_pixel_layer(p, kWetPlane, x, y) : 0;
    // A zero word counts as unpainted and reads as white.
    return w == 0 ? 0xFFFFFFFF : w;
  }
  if (pBSR->pick_up_underlying && glbFunc.load_pixel_layer) {
    uint32_t pixel = glbFunc.load_pixel_layer(p, kColourPlane, x, y);
    canvas* doc = DrawingDocument();
    // Only a pixel with a non-zero top byte, one that is not fully opaque, needs what lies below
    // the layer.
    if ((pixel >> 24) != 0 && doc && p != doc && glbFunc.load_pixel_composited_below_floater &&
        glbFunc.pixel_combine) {
      // x and y are relative to the layer, while the document is read in its own coordinates, so
      // the origin is added.
      const Point o = drawing_layer_origin();
      uint32_t below = glbFunc.load_pixel_composited_below_floater(doc, p, short(x + o.h), short(y + o.v));
      glbFunc.pixel_combine(p, &below, &pixel);  // the layer's pixel over what lies below it
      pixel = below;
    }
    return pixel;
  }
  if (!glbFunc.load_pixel) return 0;
  uint32_t pixel = glbFunc.load_pixel(p, x, y);
  if (pBSR->layer_alpha_write) {
    short alpha, r, g, b;
    // Turns a layer pixel into a plain colour with a zero top byte.
    trans_mask_decode(pixel, alpha, r, g, b);
    pixel = uint32_t(r & 255) << 16 | uint32_t(g & 255) << 8 | uint32_t(b & 255);
  }
  return pixel;
}

float Clamp01(double f) { return f < 0 ? 0.0f : f > 1 ? 1.0f : float(f); }

}  // namespace

uint32_t well_init(BrushSavePnt* pt, uint32_t c, bool from_clone, bool map) {
  const BrushDefinition& d = *glbTessary.bdef;
  const short x = short(pt->x >> 16), y = short(pt->y >> 16);
  if (from_clone) {
    picture* source = CloneSource();
    // Without a clone source the answer is the colour word 1.
    if (!source) return 1;
    const Point o = drawing_layer_origin();
    Point p{short(y + o.v), short(x + o.h)};
    if (map) map_clone_point(&p, &p);
    if (clone_source_composited(source))
      return glbFunc.load_pixel_composited
                 ? glbFunc.load_pixel_composited(static_cast<canvas*>(source), p.h, p.v)
                 : 0;
    return glbFunc.load_pixel ? glbFunc.load_pixel(source, p.h, p.v) : 0;
  }
  // Full resaturation returns c without reading the picture, and zero returns the colour beneath
  // unmixed. Between them resat is the share of c.
  if (d.resat == 1.0f) return c;
  const uint32_t under = ColourUnder(d, x, y);
  if (d.resat == 0.0f) return under;
  return mix_colors_float(under, c, d.resat);
}

void well_preproc(Point pt, int32_t radius, uint32_t c, float resat, BrushTrackingState* bts) {
  const BrushDefinition& d = *glbTessary.bdef;
  picture* p = DrawingPicture();
  // The sample is taken before the return for full resaturation, since well_postproc needs it in
  // that case too.
  if (d.bleed != 0 && p && glbFunc.load_median_dye_pixel)
    pickup_color = glbFunc.load_median_dye_pixel(p, WellPlane(d, p), pt.h, pt.v, radius);
  if (resat == 1.0f) return;
  // The weight is the share kept of the current colour: an expression of 0.5 with resat 0.5 keeps
  // a quarter and takes the rest from c.
  const double f = variant_expression(kControllerResaturation, kAngleAlignment, bts) / 65536.0 * resat;
  pBSR->cur_color = mix_colors_float(c, pBSR->cur_color, Clamp01(f));
}

uint32_t well_postproc(BrushTrackingState* bts) {
  const BrushDefinition& d = *glbTessary.bdef;
  if (d.bleed == 0) return pBSR->cur_color;
  const double f = variant_expression(kControllerBleed, kAngleAlignment, bts) / 65536.0 * d.bleed;
  // The mix is stored as the current colour, so bleeding builds up from dab to dab until something
  // resets it.
  pBSR->cur_color = mix_colors_float(pBSR->cur_color, pickup_color, Clamp01(f));
  return pBSR->cur_color;
}

void clone_sample_color(long* pos) {
  picture* source = CloneSource();
  if (!source) return;
  const Point o = drawing_layer_origin();
  // The position is 16.16 with x first, while Point takes the row first. The layer origin is added
  // before mapping, as in well_init.
  Point p{short((pos[1] >> 16) + o.v), short((pos[0] >> 16) + o.h)};
  map_clone_point(&p, &p);
  pBSR->cur_color = clone_source_average(source, p);
  // The host's foreground colour follows the sampled one.
  if (glbTessary.fore_rgb_color) *glbTessary.fore_rgb_color = pBSR->cur_color;
}
