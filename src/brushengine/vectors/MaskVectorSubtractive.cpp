// The mask members that add the target grey's absorption to a value through the colour-mix
// tables: m' = D[A[m] + ((A[v] x w16) >> 16)], w16 a 16-bit weight.
#include "brushengine/core/GrainEffect.h"
#include "brushengine/vectors/MaskVectorFrame.h"
#include "brushengine/vectors/MaskVectorMethods.h"

using namespace mask_vector;
using colour_vector::RunForms;

namespace {

template <class Weigh>
void subtractive_run(VectorBrushMessage* m, BrushStateRec* s, Weigh weigh) {
  const short* a = s->absorption_table;
  const uint8_t* d = s->density_table;
  // A missing table leaves the whole run unchanged; the lookups below rely on both being present.
  if (!a || !d) return;
  const int32_t paint = a[s->cur_color & 0xFF];
  // The weight must stay within 16 bits: the largest absorption a short holds, 32767, times 65535
  // is 2147385345, which just fits a signed 32-bit product. The sum is formed in absorption and
  // only then turned back into a value by d.
  run_with<uint32_t>(m, *s, weigh,
                     [=](uint8_t& v, uint32_t w16) { v = d[a[v] + ((paint * int32_t(w16)) >> 16)]; });
}

}  // namespace

void pen_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = colour_vector::capped_forms(*s);
  subtractive_run(m, s, [&](auto mode, int, uint32_t p, uint32_t sigma, uint32_t& w16) {
    w16 = colour_vector::pen_subtractive_weight<decltype(mode)::value>(p, sigma, f);
    return true;
  });
}

void grain_pen_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = colour_vector::capped_forms(*s);
  const uint8_t* grain = m->grain;
  subtractive_run(m, s, [&](auto mode, int i, uint32_t p, uint32_t sigma, uint32_t& w16) {
    const uint32_t ge = grain_effect(grain[i], f.g);
    if constexpr (decltype(mode)::value == 1) {
      w16 = ((p * ge * f.o258) >> 8) & 0xFFFF;
    } else {
      // Four factors still fit 32 bits unsigned: p = 255, ge = 256, sigma = 255 and o257 = 257
      // multiply to 4278124800, which shifts down to 65279.
      w16 = (p * ge * sigma * f.o257) >> 16;
    }
    return true;
  });
}

void grain_bandpass_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = colour_vector::capped_forms(*s);
  const uint8_t* grain = m->grain;
  subtractive_run(m, s, [&](auto mode, int i, uint32_t p, uint32_t sigma, uint32_t& w16) {
    const uint32_t c = colour_vector::bandpass_coverage<decltype(mode)::value>(p, sigma, grain[i] >> 3u, f);
    w16 = (c * f.o257) & 0xFFFF;
    // Returning false at zero coverage keeps the value as it is, instead of passing it through
    // both tables with nothing added.
    return c != 0;
  });
}

void bandpass_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = colour_vector::capped_forms(*s);
  subtractive_run(m, s, [&](auto mode, int, uint32_t p, uint32_t sigma, uint32_t& w16) {
    // The band test is the one the grain form uses, with the grain term held at 0, so no grain row
    // is needed.
    const uint32_t c = colour_vector::bandpass_coverage<decltype(mode)::value>(p, sigma, 0, f);
    w16 = (c * f.o257) & 0xFFFF;
    return c != 0;
  });
}

// Where the grain passes, the target's absorption at the run's opacity, the same in every mode.
void grain_threshold_subtractive_mask(VectorBrushMessage* m, BrushStateRec* s) {
  const short* a = s->absorption_table;
  const uint8_t* d = s->density_table;
  // This member bypasses subtractive_run, so it has to check the tables itself, before the
  // absorption is read below.
  if (!m->grain || !a || !d) return;
  const RunForms f = colour_vector::capped_forms(*s);
  const uint8_t* grain = m->grain;
  // Formed once, because neither coverage nor selection scales it; they only decide whether a
  // pixel passes. An absorption of 1000 with o65535 = 32768 adds 500.
  const int32_t added = (a[s->cur_color & 0xFF] * int32_t(f.o65535)) >> 16;
  run_with<bool>(
      m, *s,
      [&](auto mode, int i, uint32_t p, uint32_t sigma, bool&) {
        return colour_vector::threshold_passes<decltype(mode)::value>(p, sigma, grain[i], f);
      },
      [=](uint8_t& v, bool) { v = d[a[v] + added]; });
}
