// An 8-bit coverage buffer in memory (0 none, 255 full): glyph bitmaps, shape
// and text masks, and the masks of shadows and glows that are blurred before
// being laid onto a picture.
//
// The two blurs are built from three-tap passes (1/4, 1/2, 1/4) whose spacing
// doubles from pass to pass, so a radius r costs about log2(r) passes whatever
// its size; the last pass is blended in by the fractional part of log2(r).
#pragma once

#include <cstdint>

#include "raster/Pixel.h"
#include "raster/PixelBucket.h"

class CRect;
class CPicture;

class CMask8 : public TKVPixelBucket {
 public:
  CMask8() = default;
  // An owning mask of the rectangle's size; contents not cleared; a null base
  // when memory ran out.
  explicit CMask8(const CRect* r);
  ~CMask8();

  CMask8(const CMask8&) = delete;
  CMask8& operator=(const CMask8&) = delete;

  // A non-owning mask over the caller's buffer (row bytes = width).
  void Init(short height, short width, unsigned char* buffer);
  unsigned char* RowPointer(short y) const { return RowPtr(y); }
  short RowIncrement() const { return short(RowInc()); }
  void SubSlice(const CRect* frame, const CRect* sub, CMask8* out) const;

  void Fill(unsigned char v);
  bool Overlap(const CMask8* other) const;
  // Copies this mask's rows into dst (no more rows or columns than dst has),
  // safely when the two share memory.
  void Copy(CMask8* dst) const;
  // Lays colour onto pic through this mask by a scan method.
  void Composite(CPicture* pic, CPixel colour, short method, int32_t opacity) const;

  // Margins that keep a blur of this size inside the buffer.
  static short DefocusSidebearing(int32_t r);
  static void MotionBlurSidebearing(int32_t length, int32_t angle, short* sx, short* sy);

  // Radii, lengths and angles are 16.16; angles in radians.
  void Defocus(int32_t r);
  void MotionBlur(int32_t length, int32_t angle);

  // The passes: this mask is the source, tmp the scratch of the same size.
  void DefocusConvolution(CMask8* tmp, short step);
  void InterpolatedDefocusConvolution(CMask8* tmp, short step, int32_t frac);
  void MotionBlurConvolution(CMask8* tmp, short step, int32_t angle) const;
  void InterpolatedMotionBlurConvolution(CMask8* tmp, short step, int32_t angle, int32_t frac) const;
  // The sum of the bilinear samples at (x + dx, y + dy) and (x - dx, y - dy).
  short GetSymmetricSumInterpolated(short x, short y, int32_t dx, int32_t dy) const;

  bool Owns() const { return owns_; }

 private:
  void Release();
  void VerticalPass(CMask8* tmp, int step) const;
  unsigned char At(long x, long y) const { return RowPtr(y)[x]; }

  bool owns_ = false;
};
