/*
 * Blends one pixel or mask value at a time and looks up gradient and pattern colours. NewBrushMix
 * chooses its arithmetic from the shared brush state: depth drawing is tested first, then the
 * layer's transparency words, then the plain mode, so the same 32-bit pixel can be read in three
 * ways. PlainMixMode tests the same two flags and has to change along with it. NewBrushMix uses
 * pBSR without a test, so the state must exist before a pixel is mixed.
 */
#include "brushes/BrushMix.h"

#include <cstdint>

#include "brushengine/stores/AntiAliasedLine.h"
#include "brushengine/ColourJitter.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/HostRecords.h"
#include "brushes/Brush.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/records/TransparencyWord.h"
#include "raster/colour/ColourModel.h"
#include "raster/math/FixedConversions.h"

namespace {

// The dab types whose depth lines carry the source depth along.
bool MixesDepth(int32_t dab_type) {
  switch (dab_type) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 11:
    case 24:
    case 25:
      return true;
    default:
      return false;
  }
}

// Two things act on the 16-bit depth: a pull toward the source depth, for the listed dab types
// alone, and the stroke's own depth. With depth8 at 256 and amount at 65536 the second comes to
// 256 * 65536 >> 15 = 512. The clamp keeps the sum from wrapping round.
CPixel MixDepth(CPixel source, CPixel destination, long amount) {
  const BrushStateRec& s = *pBSR;
  // 64 bits: a 16.16 amount times a 16-bit depth difference times the factor passes 32 bits.
  const int64_t a = amount;
  const int64_t dst = int64_t(destination.v & 0xFFFF), src = int64_t(source.v & 0xFFFF);
  int64_t d = dst;
  const BrushDefinition* def = glbTessary.bdef;
  if (def && MixesDepth(def->dab_type) && s.depth_mix_weight > 0)
    d += ((a * (src - dst)) >> 16) * int64_t(s.depth_mix_factor) >> 8;
  const int64_t e = (int64_t(s.depth8) * a) >> 15;
  d += (s.z_drawing_mask & 8) ? -e : e;  // digging takes depth away
  if (d < 0) d = 0;
  if (d > 65535) d = 65535;
  return CPixel{uint32_t(d)};
}

int32_t Channel(uint32_t p, int shift) { return int32_t((p >> shift) & 0xFF); }

}  // namespace

CPixel NewBrushMix(CPixel source, CPixel destination, long amount) {
  const BrushStateRec& s = *pBSR;
  if (s.depth_drawing) {
    if (amount == 0) return destination;
    return MixDepth(source, destination, amount);
  }
  if (s.layer_alpha_write) {
    // Taking off amount >> 8 first makes a full amount end at 255 and not 256: (65536 - 256) >> 8
    // = 255.
    const int coverage = int((amount - (amount >> 8)) >> 8);
    short alpha = 0, r = 0, g = 0, b = 0;
    if (!trans_mask_load(destination.v, coverage, alpha, r, g, b)) return destination;
    auto move = [&](short c, int shift) {
      return short(c + (((Channel(source.v, shift) - c) * amount + 32768) >> 16));
    };
    r = move(r, 16), g = move(g, 8), b = move(b, 0);
    uint32_t word = 0;
    trans_mask_store(&word, alpha, r, g, b);
    return CPixel{word};
  }
  return plain_brush_mix(source, destination, amount, s.mix_mode);
}

int PlainMixMode() {
  const BrushStateRec* s = pBSR;
  return s && !s->depth_drawing && !s->layer_alpha_write ? s->mix_mode : 0;
}

// The added 32768 rounds to nearest: from 0 toward 255 at amount 32768 gives 128.
uint8_t NewBrushMaskMix(uint8_t source, uint8_t destination, long amount) {
  const int32_t d = destination;
  return uint8_t((d + (((int32_t(source) - d) * amount + 32768) >> 16)) & 255);
}

CPixel GradientLookup(float t) {
  // The ramp pointer is read after this call, so a ramp replaced by the update is the one used.
  if (glbFunc.test_update_ramp) glbFunc.test_update_ramp();
  const gradient_ramp* ramp = glbTessary.sample_ramp ? *glbTessary.sample_ramp : nullptr;
  if (!ramp) return CPixel{0};
  const int i = int(t * 65536);
  // Sixteen fixed-point steps share an entry: t = 0.5 gives 32768 >> 4 = 2048. Values outside 0..1
  // take the first or last entry.
  const int index = i < 0 ? 0 : i <= 65536 ? i >> 4 : 4096;
  return CPixel{ramp->colors[index]};
}

CPixel PatternLookup(float fy, float fx) {
  picture* source = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  if (!source) {
    // Nothing to sample before a pattern or a source is chosen: the brush paints its own colour.
    const CBrushGlobals* g = brush_globals();
    return g ? g->color : kPixelBlack;
  }
  // The fraction of the size becomes a 16.16 position: 0.5 of a width of 200 is 100.0, or 6553600.
  const long x = DoubleToFixed(double(source->width) * fx);
  const long y = DoubleToFixed(double(source->height) * fy);
  if (clone_source_composited(source))
    return CPixel{glbFunc.pb_get_tmap_composited
                      ? glbFunc.pb_get_tmap_composited(static_cast<canvas*>(source), x, y)
                      : 0};
  return CPixel{glbFunc.pb_get_tmap_alpha ? glbFunc.pb_get_tmap_alpha(source, x, y) : 0};
}

CPixel PatternLookup(float fy, float fx, float /*level*/) {
  // A source picture's own sampler object is asked first once pictures carry one.
  return PatternLookup(fy, fx);
}
