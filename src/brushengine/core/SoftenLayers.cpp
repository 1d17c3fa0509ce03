/*
 * Blurs a plane in place by repeated three-tap passes, each going down the columns into a scratch
 * plane and back along the rows. Soften picks the number of passes from the amount and the plane's
 * size, and wraps the caller's scratch plane as the temporary layer.
 */
#include "brushengine/core/SoftenLayers.h"

#include <cmath>
#include <cstdlib>

namespace {

// The three-tap average of a, b (weight 2) and c.
float tap(float a, float b, float c) { return float((double(a) + 2.0 * double(b) + double(c)) * 0.25); }
// Adding 2 rounds to nearest: 10, 20, 31 gives 83 >> 2 = 20. Four times 255 plus 2 still yields
// 255, so no channel spills into the next.
CPix tap(CPix a, CPix b, CPix c) {
  CPix out = 0;
  for (int s = 0; s < 32; s += 8)
    out |= ((((a >> s) & 0xFF) + 2 * ((b >> s) & 0xFF) + ((c >> s) & 0xFF) + 2) >> 2) << s;
  return out;
}

float blend(float old, float soft, double t, int32_t) {
  return float(double(old) + (double(soft) - double(old)) * t);
}
CPix blend(CPix old, CPix soft, double, int32_t f) {
  CPix out = 0;
  for (int s = 0; s < 32; s += 8) {
    const int32_t o = int32_t((old >> s) & 0xFF), v = int32_t((soft >> s) & 0xFF);
    // The 16.16 product is rounded: o 100, v 50, f 16384 gives 100 - 12 = 88.
    out |= CPix((o + (((v - o) * f + 32768) >> 16)) & 255) << s;
  }
  return out;
}

// One row or column of n values, `step` apart, through the three bands of spacing r.
template <class T>
T pass_value(const T* p, int i, int n, int r, long step) {
  // Taps beyond either end repeat the end value: with n 8 and r 2, i 1 reads p[0] and p[3].
  const T before = i < r ? p[0] : p[long(i - r) * step];
  const T after = i >= n - r ? p[long(n - 1) * step] : p[long(i + r) * step];
  return tap(before, p[long(i) * step], after);
}

}  // namespace

template <class T>
CSoftenLayer<T>::~CSoftenLayer() {
  if (owns && data) std::free(data);
}

template <class T>
void CSoftenLayer<T>::Init(short h, short w, T* d, T* s) {
  owns = false;
  height = h, width = w, data = d, scratch = s;
}

template <class T>
void CSoftenLayer<T>::Pass(CSoftenLayer& temp, int r, bool interpolate, double t) {
  const int H = height, W = width;
  const int32_t f = int32_t(t * 65536.0 + 0.5);
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) temp.data[long(y) * W + x] = pass_value(data + x, y, H, r, W);
  for (int y = 0; y < H; ++y) {
    const T* q = temp.data + long(y) * W;
    // The row pass reads only temp, so p[x] still holds its value from before the pass when it is
    // blended.
    T* p = data + long(y) * W;
    for (int x = 0; x < W; ++x) {
      const T soft = pass_value(q, x, W, r, 1);
      p[x] = interpolate ? blend(p[x], soft, t, f) : soft;
    }
  }
}

template <class T>
void CSoftenLayer<T>::SoftenConvolution(CSoftenLayer& temp, int r) {
  Pass(temp, r, false, 0);
}

template <class T>
void CSoftenLayer<T>::InterpolatedSoftenConvolution(CSoftenLayer& temp, int r, double t) {
  Pass(temp, r, true, t);
}

template <class T>
void CSoftenLayer<T>::Soften(float amount) {
  const double half = std::min(height * 0.5, width * 0.5);
  const int max_levels = int(std::floor(std::log(half) / std::log(2.0)));
  if (amount < 2) return;
  const float L = float(std::log(double(amount)) / std::log(2.0));
  const int levels = std::min<short>(short(max_levels), short(std::floor(L)));
  const double t = double(L) - levels;
  CSoftenLayer temp;
  temp.Init(height, width, scratch, nullptr);
  // Amount 6 on a 100 x 100 plane gives L 2.585 and two full passes, spacings 1 and 2; the spacing
  // 4 pass is then blended in at 0.585.
  for (int i = 0; i < levels; ++i) SoftenConvolution(temp, 1 << i);
  InterpolatedSoftenConvolution(temp, 1 << levels, t);
}

// The template bodies are visible only here, so a further element type needs its own
// instantiation.
template class CSoftenLayer<float>;
template class CSoftenLayer<CPix>;
