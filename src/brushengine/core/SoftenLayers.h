// Planes that soften (blur) themselves for the liquid-ink brushes: CFloatLayer over ink heights,
// CPixelLayer over ink colours (four independent 8-bit channels a pixel). Soften(amount) runs
// [1 2 1] / 4 passes whose tap spacing doubles from pass to pass, the last one blended by the
// fractional part of log2(amount). The caller provides the plane and a scratch plane of the same
// size; nothing is allocated while softening.
#pragma once

#include <cstdint>

using CPix = uint32_t;

template <class T>
class CSoftenLayer {
 public:
  CSoftenLayer() = default;
  ~CSoftenLayer();
  CSoftenLayer(const CSoftenLayer&) = delete;
  CSoftenLayer& operator=(const CSoftenLayer&) = delete;

  void Init(short height, short width, T* data, T* scratch);
  short Height() const { return height; }
  short Width() const { return width; }
  short RowIncrement() const { return width; }
  T* RowPointer(int y) const { return data + long(y) * width; }

  // One pass of spacing r: vertical into temp, then horizontal back into this plane.
  void SoftenConvolution(CSoftenLayer& temp, int r);
  // The same pass with each result blended with the value before it: old + (softened - old) x t.
  void InterpolatedSoftenConvolution(CSoftenLayer& temp, int r, double t);
  void Soften(float amount);

  bool owns = false;  // the destructor frees data

 private:
  void Pass(CSoftenLayer& temp, int r, bool interpolate, double t);

  short height = 0;
  short width = 0;
  T* data = nullptr;
  T* scratch = nullptr;
};

using CFloatLayer = CSoftenLayer<float>;
using CPixelLayer = CSoftenLayer<CPix>;
