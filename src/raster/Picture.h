// A bucket of 32-bit pixels that may own its memory. Renderers draw into
// pictures, often views on a row buffer or on part of a larger picture.
#pragma once

#include "raster/Pixel.h"
#include "raster/PixelBucket.h"

class CRect;

class CPicture : public TKVPixelBucket {
 public:
  CPicture() = default;
  // An owning picture of the rectangle's size; its base is null when memory ran
  // out (the caller tests BaseAddress() before drawing).
  explicit CPicture(const CRect* r);
  // A non-owning view on the bucket's memory.
  explicit CPicture(const TKVPixelBucket* bucket) : TKVPixelBucket(bucket) {}
  ~CPicture();

  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // A non-owning picture over the caller's pixels; the height comes first.
  void Init(short height, short width, CPixel* pixels);
  CPixel* RowPointer(short y) const { return reinterpret_cast<CPixel*>(RowPtr32(y)); }
  short RowIncrement() const { return short(RowInc32()); }
  // Makes out a non-owning view on the part sub; frame is the rectangle this
  // picture covers in the same coordinates. sub must lie inside frame.
  void SubSlice(const CRect* frame, const CRect* sub, CPicture* out) const;
  // Stores c in every pixel of every row; row tails are not written.
  void Fill(CPixel c);

  bool OwnsPixels() const { return owns_; }

 private:
  void Release();

  bool owns_ = false;
};
