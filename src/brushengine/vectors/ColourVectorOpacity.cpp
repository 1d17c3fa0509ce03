// The opacity members: each pixel moves toward a target colour by a 15-bit weight.
#include "brushengine/vectors/ColourVectorFrame.h"
#include "brushengine/vectors/ColourVectorMethods.h"
#include "brushengine/vectors/PenOpacityRun.h"
#include "brushengine/core/GrainEffect.h"
#include "raster/RIP.h"

using namespace colour_vector;

namespace {

// The current colour as target, whatever the pixel.
struct Fixed {
  uint32_t colour;
  uint32_t operator()(int, uint32_t) const { return colour; }
};

// Shared body of the blending methods: builds the run's frame, joins weigh and target into one
// kernel and hands both to run. weigh receives the mask mode as a type, so decltype(mode)::value
// picks the weight formula at compile time.
template <class Weigh, class Target>
void blend_run(VectorBrushMessage* m, BrushStateRec* s, bool layer_ok, Weigh weigh, Target target) {
  const RunFrame frame = run_frame(m, *s, layer_ok);
  TowardTarget<Weigh, Target> k(weigh, target);
  run(m, frame, k);
}

}  // namespace

void flat_overwrite(VectorBrushMessage* m, BrushStateRec* s) {
  // The lambda captures f by reference, which holds because blend_run finishes the run before this
  // frame of the stack goes away.
  const RunForms f = capped_forms(*s);
  blend_run(
      m, s, true,
      [&](auto mode, int, uint32_t, uint32_t sigma, int32_t& w) {
        // The coverage argument goes unnamed here: only the selection and the forms set the
        // weight, so soft dab edges paint as strongly as the centre.
        w = flat_weight<decltype(mode)::value>(sigma, f);
        return true;
      },
      Fixed{s->cur_color});
}

void pen_opacity(VectorBrushMessage* m, BrushStateRec* s) {
  const RunFrame frame = run_frame(m, *s, true);
  if (!frame.mode) return;
  DitheredPen k;
  k.f = capped_forms(*s);
  k.colour = s->cur_color;
  // The kernel keeps only a pointer to this reader, so the reader must stay alive until the run
  // below has ended.
  RIP::AirrandReader tokens(RIP::RRandomData::instance());  // the table GetRandomData gives
  k.tokens = &tokens;
  if (frame.layer) pen_opacity_layer_lanes(m, frame.mode, frame.sel, k);
  else run(m, frame, k);
}

// Colour and forms are read from s once, before the first run, so every run in the array must
// belong to the same brush state. An n of 0 or less does nothing.
void pen_opacity_runs(VectorBrushMessage* runs, int n, BrushStateRec* s) {
  if (n <= 0) return;
  DitheredPen k;
  k.f = capped_forms(*s);
  k.colour = s->cur_color;
  RIP::AirrandReader tokens(RIP::RRandomData::instance());
  k.tokens = &tokens;
  pen_opacity_dab_runs(runs, n, *s, k);
}

void grain_flat_opacity(VectorBrushMessage* m, BrushStateRec* s) {
  // The weight lambda indexes grain for its pixels without a check of its own, so a run without
  // grain has to stop here.
  if (!m->grain) return;
  const RunForms f = capped_forms(*s);
  const uint8_t* grain = m->grain;
  blend_run(
      m, s, true,
      [&](auto mode, int i, uint32_t, uint32_t sigma, int32_t& w) {
        w = grain_flat_weight<decltype(mode)::value>(grain[i], sigma, f);
        return true;
      },
      Fixed{s->cur_color});
}

void grain_pen_opacity(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = capped_forms(*s);
  const uint8_t* grain = m->grain;
  blend_run(
      m, s, true,
      [&](auto mode, int i, uint32_t p, uint32_t sigma, int32_t& w) {
        // The grain byte first passes through grain_effect with the brush's f.g, and only that
        // result is combined with coverage and selection.
        w = grain_pen_weight<decltype(mode)::value>(p, grain_effect(grain[i], f.g), sigma, f);
        return true;
      },
      Fixed{s->cur_color});
}

void grain_bandpass_opacity(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = capped_forms(*s);
  const uint8_t* grain = m->grain;
  blend_run(
      m, s, true,
      [&](auto mode, int i, uint32_t p, uint32_t sigma, int32_t& w) {
        const uint32_t c = bandpass_coverage<decltype(mode)::value>(p, sigma, grain[i] >> 3u, f);
        // Halves a 16-bit product into the 15-bit weight: with c 255 and f.o257 at 257, 65535
        // becomes 32767. Zero coverage returns false, leaving the pixel unwritten.
        w = int32_t((c * f.o257) >> 1);
        return c != 0;
      },
      Fixed{s->cur_color});
}

void pen_eraser(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = capped_forms(*s);
  blend_run(
      m, s, false,
      [&](auto mode, int, uint32_t p, uint32_t sigma, int32_t& w) {
        w = pen_weight<decltype(mode)::value>(p, sigma, f);
        return true;
      },
      Fixed{s->paper_color});
}

void mask_colorize(VectorBrushMessage* m, BrushStateRec* s) {
  const uint32_t* table = static_cast<const uint32_t*>(s->mask_table);
  if (!table) return;
  // The ramp is indexed by the pixel's own top byte, and so is the selection weighting.
  const RunFrame frame = run_frame(m, *s, false, true);
  const RunForms f = capped_forms(*s);
  auto weigh = [&](auto mode, int, uint32_t p, uint32_t sigma, int32_t& w) {
    w = pen_weight<decltype(mode)::value>(p, sigma, f);
    return true;
  };
  // Reads the target from the pixel itself: a top byte of 0x80 selects entry 128. The table
  // therefore needs 256 entries, and the mask drops the entry's own top byte.
  auto target = [table](int, uint32_t d) { return table[d >> 24] & 0x00FFFFFFu; };
  // Assembled by hand because blend_run has no way to pass the fourth run_frame argument used
  // above.
  TowardTarget<decltype(weigh), decltype(target)> k(weigh, target);
  run(m, frame, k);
}

void grain_colorize(VectorBrushMessage* m, BrushStateRec* s) {
  const uint32_t* table = static_cast<const uint32_t*>(s->mask_table);
  if (!table || !m->grain) return;
  const RunForms f = capped_forms(*s);
  const uint8_t* grain = m->grain;
  // Grain chooses the colour here, not the strength: the weight ignores the pixel index, while the
  // target looks up the table by grain[i].
  blend_run(
      m, s, true,
      [&](auto mode, int, uint32_t p, uint32_t sigma, int32_t& w) {
        w = pen_weight<decltype(mode)::value>(p, sigma, f);
        return true;
      },
      [table, grain](int i, uint32_t) { return table[grain[i]] & 0x00FFFFFFu; });
}

void vector_nop(VectorBrushMessage*, BrushStateRec*) {}
