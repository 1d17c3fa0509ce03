// Each pixel of a run: a 16-bit coverage weight w16 from the coverage and the selection, the
// height first smoothed toward the dab's average (all but vp_vector), then changed by the
// method's amount. Products such as w16 x D8 x L are taken in 64 bits: the depth is the variant's
// and not bounded by 1.0.
#include "brushengine/vectors/DepthVectorMethods.h"

#include <algorithm>
#include <type_traits>

#include "raster/BrushState.h"
#include "raster/colour/ColourModel.h"

int32_t z_average = 32768;

namespace {

constexpr uint8_t kInvert = 4;
constexpr uint8_t kSubtract = 8;
constexpr uint32_t kHigh = 0xFFFF0000u;

int64_t clamp_height(int64_t h) { return std::clamp<int64_t>(h, 0, 65535); }

struct DepthRun {
  int64_t d8;       // the depth in 8.8
  int64_t k8;       // the smoothing in 8.8, 0 when off; at most 1.0
  int64_t average;  // the dab's average height
  bool subtract;
  bool invert;
};

DepthRun depth_run(const BrushStateRec& s) {
  DepthRun r;
  r.d8 = s.depth8;
  // Past 1.0 the smoothing would overshoot the average and push heights out of range.
  r.k8 = s.smoothing > 0 ? std::min<int64_t>(s.smoothing8, 256) : 0;
  r.average = std::clamp<int64_t>(z_average, 0, 65535);
  r.subtract = (s.z_drawing_mask & kSubtract) != 0;
  r.invert = (s.z_drawing_mask & kInvert) != 0;
  return r;
}

int64_t smoothed(int64_t h, int64_t w16, const DepthRun& r) {
  if (r.k8 == 0) return h;
  return h + (((((r.average - h) * w16) >> 16) * r.k8) >> 8);
}

// change(i, w16, h) gives the new height from the (smoothed) height h; Smooth says whether the
// smoothing step applies. Needs is the pointer the method reads beside the depth.
template <int Mode, bool Smooth, class Change>
void depth_loop(VectorBrushMessage* m, const DepthRun& r, Change change) {
  uint32_t* depth = m->depth;
  const uint8_t* pen = m->pen;
  const uint32_t* sel = m->selection;
  for (int i = 0; i < m->count; ++i) {
    const int64_t p = pen[i];
    if (p == 0) continue;
    int64_t w16;
    if constexpr (Mode == 1) {
      w16 = p * 257;
    } else {
      const int64_t sigma = Mode == 2 ? (sel[i] >> 24) : 255 - (sel[i] >> 24);
      w16 = (p * sigma * 257 + 128) >> 8;
    }
    int64_t h = depth[i] & 0xFFFF;
    if constexpr (Smooth) h = smoothed(h, w16, r);
    depth[i] = (depth[i] & kHigh) | uint32_t(change(i, w16, h));
  }
}

template <bool Smooth, class Change>
void depth_methods_run(VectorBrushMessage* m, BrushStateRec* s, bool needs_source, bool needs_grain,
                       Change change) {
  const int mode = m->flags & kMaskModeBits;
  if (!m->depth || !m->pen || m->count <= 0) return;
  if ((needs_source && !m->source) || (needs_grain && !m->grain)) return;
  if (mode > 1 && !m->selection) return;
  const DepthRun r = depth_run(*s);
  auto c = [&](int i, int64_t w16, int64_t h) { return change(r, i, w16, h); };
  switch (mode) {
    case 1:
      depth_loop<1, Smooth>(m, r, c);
      break;
    case 2:
      depth_loop<2, Smooth>(m, r, c);
      break;
    case 3:
      depth_loop<3, Smooth>(m, r, c);
      break;
    default:
      break;
  }
}

int64_t raised(const DepthRun& r, int64_t h, int64_t d) { return clamp_height(r.subtract ? h - d : h + d); }

}  // namespace

void vp_vector(VectorBrushMessage* m, BrushStateRec* s) {
  const uint32_t* source = m->source;
  depth_methods_run<false>(m, s, true, false, [source](const DepthRun&, int i, int64_t w16, int64_t h) {
    return (h * (65535 - w16) + int64_t(source[i] & 0xFFFF) * w16) >> 16;
  });
}

void vp_pen(VectorBrushMessage* m, BrushStateRec* s) {
  depth_methods_run<true>(m, s, false, false, [](const DepthRun& r, int, int64_t w16, int64_t h) {
    return raised(r, h, (r.d8 * w16) >> 15);
  });
}

// Toward the middle level from either side, never past it; the Subtract flag has no say.
void vp_pen_limit(VectorBrushMessage* m, BrushStateRec* s) {
  depth_methods_run<true>(m, s, false, false, [](const DepthRun& r, int, int64_t w16, int64_t h) {
    const int64_t d = (w16 * r.d8) >> 15;
    return h <= 32768 ? std::min<int64_t>(h + d, 32768) : std::max<int64_t>(h - d, 32768);
  });
}

void vp_pen_grain(VectorBrushMessage* m, BrushStateRec* s) {
  const uint8_t* grain = m->grain;
  depth_methods_run<true>(m, s, false, true, [grain](const DepthRun& r, int i, int64_t w16, int64_t h) {
    const int64_t t = r.invert ? 255 - grain[i] : grain[i];
    return raised(r, h, (t * ((w16 * r.d8) >> 8)) >> 15);
  });
}

void vp_clone(VectorBrushMessage* m, BrushStateRec* s) {
  const uint32_t* source = m->source;
  depth_methods_run<true>(m, s, true, false, [source](const DepthRun& r, int i, int64_t w16, int64_t h) {
    auto at = [&](int shift) {
      const int64_t c = (source[i] >> shift) & 0xFF;
      return r.invert ? 255 - c : c;
    };
    const int64_t lum = 77 * at(16) + 152 * at(8) + 28 * at(0);
    return raised(r, h, (((w16 * r.d8) >> 8) * (lum >> 4)) >> 19);
  });
}

void vp_weaving(VectorBrushMessage* m, BrushStateRec* s) {
  const uint32_t* source = m->source;
  depth_methods_run<true>(m, s, true, false, [source](const DepthRun& r, int i, int64_t w16, int64_t h) {
    const int64_t sat = (rgb2hsv(source[i]) >> 16) & 0xFF;
    const int64_t t = r.invert ? 255 - sat : sat;
    return raised(r, h, (t * ((w16 * r.d8) >> 8)) >> 12);
  });
}
