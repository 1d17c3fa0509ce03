// The cloning members: each pixel moves toward the run's source pixel. With the variant's
// "obey source selection" a source pixel outside the source's selection paints less (or, for
// the flat cloner, not at all); with "copy source selection" the more selected of the two top
// bytes is kept.
#include <algorithm>

#include "brushengine/vectors/ColourVectorFrame.h"
#include "brushengine/vectors/ColourVectorMethods.h"
#include "brushengine/core/GrainEffect.h"

using namespace colour_vector;

namespace {

enum class Obey { kSkip, kScale };

template <class Weigh>
struct CloneKernel : BlendKernel<CloneKernel<Weigh>> {
  CloneKernel(Weigh w, const uint32_t* s) : weigh_fn(w), source(s) {}

  template <int Mode>
  bool weigh(int i, uint32_t p, uint32_t sigma, int32_t& w) {
    const uint32_t source_top = source[i] >> 24;
    if (skip_outside && source_top >= 128) return false;
    if (!weigh_fn(std::integral_constant<int, Mode>{}, i, p, sigma, w)) return false;
    if (scale_outside) w = w * int32_t(255 - source_top) / 255;
    return true;
  }
  uint32_t target(int i, uint32_t) const { return source[i] & ~kTop; }
  uint32_t top(int i, uint32_t d) const {
    return copy_selection ? std::min(source[i] & kTop, d & kTop) : d & kTop;
  }

  Weigh weigh_fn;
  const uint32_t* source;
  bool skip_outside = false;
  bool scale_outside = false;
  bool copy_selection = false;
};

template <class Weigh>
void clone_run(VectorBrushMessage* m, BrushStateRec* s, Obey obey, Weigh weigh) {
  if (!m->source) return;
  const uint8_t flags = clone_flags();
  RunFrame frame = run_frame(m, *s, true);
  CloneKernel<Weigh> k(weigh, m->source);
  const bool obeys = flags & kCloneObeySourceSelection;
  k.skip_outside = obeys && obey == Obey::kSkip;
  k.scale_outside = obeys && obey == Obey::kScale;
  k.copy_selection = flags & kCloneCopySourceSelection;
  // Without a selection weighting a run that copies the source's selection is written as plain
  // pixels, so the copied top byte lands as it is.
  if (k.copy_selection && frame.mode == 1) frame.layer = false;
  run(m, frame, k);
}

}  // namespace

void clone_flat_overwrite(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = capped_forms(*s);
  clone_run(m, s, Obey::kSkip, [&](auto mode, int, uint32_t, uint32_t sigma, int32_t& w) {
    w = flat_clone_weight<decltype(mode)::value>(sigma, f);
    return true;
  });
}

void clone_pen_opacity(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = capped_forms(*s);
  clone_run(m, s, Obey::kScale, [&](auto mode, int, uint32_t p, uint32_t sigma, int32_t& w) {
    w = pen_weight<decltype(mode)::value>(p, sigma, f);
    return true;
  });
}

void grain_clone_opacity(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = capped_forms(*s);
  const uint8_t* grain = m->grain;
  clone_run(m, s, Obey::kScale, [&](auto mode, int i, uint32_t p, uint32_t sigma, int32_t& w) {
    w = grain_pen_weight<decltype(mode)::value>(p, grain_effect(grain[i], f.g), sigma, f);
    return true;
  });
}

void grain_clone_bandpass_opacity(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = capped_forms(*s);
  const uint8_t* grain = m->grain;
  clone_run(m, s, Obey::kScale, [&](auto mode, int i, uint32_t p, uint32_t sigma, int32_t& w) {
    const uint32_t c = bandpass_coverage<decltype(mode)::value>(p, sigma, grain[i] >> 3u, f);
    w = int32_t((c * f.o257) >> 1);
    return c != 0;
  });
}
