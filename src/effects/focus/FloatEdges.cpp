// The float kernels that look at each value's eight neighbours: the edge detector and the
// hysteresis threshold. Both work in place with three rows in buffers (the row above, the row
// itself, the row below, read before the row is written), the rectangle's edges repeated.
#include <algorithm>
#include <cstdlib>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/focus/FloatDatabase.h"
#include "picture/hooks/PictureHooks.h"

namespace {

inline uint32_t* Words(float* p) { return reinterpret_cast<uint32_t*>(p); }

}  // namespace

template <typename Each>
void CFloatDatabase::ThreeRows(picture_database db, const Rect& rect, FracProcPtr progress, Each each) {
  if (!Init(db, picture_database(), rect)) return;
  effects::effects_state().float_progress.frac_proc = progress;
  const long w = rect.right - rect.left, h = rect.bottom - rect.top;
  auto alloc = effects::effects_state().row_allocator;
  float* next = alloc ? static_cast<float*>(alloc(size_t(w) * sizeof(float))) : nullptr;
  float* out = alloc ? static_cast<float*>(alloc(size_t(w) * sizeof(float))) : nullptr;
  if (!next || !out) {
    host_stop_alert(kAlertEffectOutOfMemory);
    std::free(next);
    std::free(out);
    return;
  }
  float *up = fLine0, *centre = fLine1;
  db->pb_get(rect.top, rect.left, int(w), Words(centre));
  std::copy_n(centre, w, up);
  for (short y = rect.top; y < rect.bottom; ++y) {
    const short below = y + 1 < rect.bottom ? short(y + 1) : y;
    db->pb_get(below, rect.left, int(w), Words(next));
    each(up, centre, next, out, w);
    db->pb_put(y, rect.left, int(w), Words(out));
    FracProc2(float(y - rect.top) / float(w + h));
    float* spare = up;
    up = centre;
    centre = next;
    next = spare;
  }
  // The three row buffers went round; give back the two taken here and keep the line buffers.
  float* mine[] = {up, centre, next, out};
  for (float* p : mine)
    if (p != fLine0 && p != fLine1) std::free(p);
}

void CFloatDatabase::EdgeDetect(picture_database db, const Rect& rect, float amount, FracProcPtr progress) {
  if (!db.valid() || rect.bottom <= rect.top || rect.right <= rect.left || amount == 0) return;
  ThreeRows(db, rect, progress, [amount](const float* U, const float* C, const float* D, float* out, long w) {
    for (long x = 0; x < w; ++x) {
      const long xl = std::max(x - 1, 0L), xr = std::min(x + 1, w - 1);
      float v = -C[xl] - U[xl] - D[xl] - U[x] + 8 * C[x] - D[x] - C[xr] - U[xr] - D[xr];
      v = v * amount;
      if (!(v > 0.62f)) v = v + 1.0f;
      out[x] = std::max(0.0f, std::min(v, kMaxLuminanceValue));
    }
  });
}

void CFloatDatabase::HysteresisThreshold(picture_database db, const Rect& rect, float high, float low,
                                         FracProcPtr progress) {
  if (!db.valid() || rect.bottom <= rect.top || rect.right <= rect.left) return;
  ThreeRows(db, rect, progress,
            [high, low](const float* U, const float* C, const float* D, float* out, long w) {
              for (long x = 0; x < w; ++x) {
                const long xl = std::max(x - 1, 0L), xr = std::min(x + 1, w - 1);
                const float c = C[x];
                const bool supported = U[xl] > low && U[x] > low && U[xr] > low && C[xl] > low &&
                                       C[xr] > low && D[xl] > low && D[x] > low && D[xr] > low;
                out[x] = c > high && supported ? kMaxLuminanceValue : c;
              }
            });
}
