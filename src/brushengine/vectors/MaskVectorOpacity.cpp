// The mask members that move a value toward a target by a 15-bit weight, the threshold overwrite
// and the height-buffer member.
#include <algorithm>

#include "brushengine/core/GrainEffect.h"
#include "brushengine/vectors/MaskVectorFrame.h"
#include "brushengine/vectors/MaskVectorMethods.h"

using namespace mask_vector;
using colour_vector::RunForms;

namespace {

// Each caller supplies only a weigh step, which fills w for one pixel and returns whether that
// pixel is to change; the move itself is shared. The target is captured by value and stays fixed
// for the whole run.
template <class Weigh>
void blend_toward(VectorBrushMessage* m, BrushStateRec* s, int32_t target, Weigh weigh) {
  run_with<int32_t>(m, *s, weigh, [target](uint8_t& v, int32_t w) { v = blend(v, target, w); });
}

// A mask value is one byte, so only the lowest byte of the current colour, its blue channel,
// serves as the target.
int32_t mask_target(const BrushStateRec& s) { return int32_t(s.cur_color & 0xFF); }

void pen_blend(VectorBrushMessage* m, BrushStateRec* s, int32_t target) {
  const RunForms f = colour_vector::capped_forms(*s);
  blend_toward(m, s, target, [&](auto mode, int, uint32_t p, uint32_t sigma, int32_t& w) {
    w = colour_vector::pen_weight<decltype(mode)::value>(p, sigma, f);
    return true;
  });
}

}  // namespace

void pen_mask(VectorBrushMessage* m, BrushStateRec* s) { pen_blend(m, s, mask_target(*s)); }

// Erasing a layer's transparency moves it toward 255, fully transparent.
void mask_eraser(VectorBrushMessage* m, BrushStateRec* s) { pen_blend(m, s, 255); }

void flat_mask_overwrite(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = colour_vector::capped_forms(*s);
  blend_toward(m, s, mask_target(*s), [&](auto mode, int, uint32_t, uint32_t sigma, int32_t& w) {
    w = colour_vector::flat_weight<decltype(mode)::value>(sigma, f);
    return true;
  });
}

void grain_pen_opacity_mask(VectorBrushMessage* m, BrushStateRec* s) {
  // Without a grain row the run changes nothing. The test has to come first, since the weigh step
  // reads grain[i] unchecked.
  if (!m->grain) return;
  const RunForms f = colour_vector::capped_forms(*s);
  const uint8_t* grain = m->grain;
  blend_toward(m, s, mask_target(*s), [&](auto mode, int i, uint32_t p, uint32_t sigma, int32_t& w) {
    w = colour_vector::grain_pen_weight<decltype(mode)::value>(p, grain_effect(grain[i], f.g), sigma, f);
    return true;
  });
}

void grain_bandpass_opacity_mask(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = colour_vector::capped_forms(*s);
  const uint8_t* grain = m->grain;
  blend_toward(m, s, mask_target(*s), [&](auto mode, int i, uint32_t p, uint32_t sigma, int32_t& w) {
    const uint32_t c = colour_vector::bandpass_coverage<decltype(mode)::value>(p, sigma, grain[i] >> 3u, f);
    // The 16-bit product is halved to the 15-bit weight blend takes: c = 255 with o257 = 257 gives
    // 65535, then 32767. Zero coverage returns false, so such a pixel is left alone.
    w = int32_t((c * f.o257) >> 1);
    return c != 0;
  });
}

void grain_threshold_overwrite_mask(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = colour_vector::capped_forms(*s);
  const uint8_t* grain = m->grain;
  const auto target = uint8_t(mask_target(*s));
  // The pass test alone decides, and the bool weight carries nothing: a passing pixel takes the
  // target outright, with no partial step.
  run_with<bool>(
      m, *s,
      [&](auto mode, int i, uint32_t p, uint32_t sigma, bool&) {
        return colour_vector::threshold_passes<decltype(mode)::value>(p, sigma, grain[i], f);
      },
      [target](uint8_t& v, bool) { v = target; });
}

// The dab's height at a pixel is its coverage scaled by the opacity; the value keeps the higher.
// The opacity is taken at most 1.0, so the height stays a byte.
void pen_zbuf_mask(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = colour_vector::capped_forms(*s);
  const uint32_t o = uint32_t(std::clamp<int32_t>(s->opacity, 0, 0x10000));
  run_with<int32_t>(
      m, *s,
      [&](auto mode, int, uint32_t p, uint32_t sigma, int32_t& h) {
        if constexpr (decltype(mode)::value == 1) {
          h = int32_t((p * o) >> 16);
        } else {
          // The selection enters as a third factor here, and the truncation costs one step at the
          // top: p = 255, o257 = 257 and sigma = 255 give 254, where mode 1 at opacity 0x10000
          // gives 255.
          h = int32_t((p * f.o257 * sigma) >> 16);
        }
        return true;
      },
      [](uint8_t& v, int32_t h) {
        if (int16_t(h) > int16_t(v)) v = uint8_t(h);
      });
}
