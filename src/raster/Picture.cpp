/*
 * Builds 32-bit pictures that either own a block from SMmalloc or view other memory. Release must
 * run before a picture is rebuilt, while the old base address is still known, and it clears owns_
 * so that viewed memory is not freed.
 */
#include "raster/Picture.h"

#include "raster/EngineUtils.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/Geometry.h"

CPicture::CPicture(const CRect* r) {
  const short height = short(r->bottom - r->top);
  const short width = short(r->right - r->left);
  unsigned char* pixels = nullptr;
  if (height > 0 && width > 0)
    pixels = reinterpret_cast<unsigned char*>(SMmalloc(long(height) * long(width) * 4));
  BuildCore(pixels, long(width) * 4, width, height, 32, 4, true, kPixelBucketPlain);
  owns_ = true;
}

CPicture::~CPicture() { Release(); }

void CPicture::Release() {
  if (IsValid() && owns_ && BaseAddress()) SMmfree(reinterpret_cast<char*>(BaseAddress()));
  owns_ = false;
}

void CPicture::Init(short height, short width, CPixel* pixels) {
  Release();
  BuildCore(reinterpret_cast<unsigned char*>(pixels), long(width) * 4, width, height, 32, 4, true,
            kPixelBucketPlain);
}

// out becomes a view, so this picture's pixels must outlive it.
void CPicture::SubSlice(const CRect* frame, const CRect* sub, CPicture* out) const {
  out->Release();
  BuildSubSlice(frame, sub, out);
}

void CPicture::Fill(CPixel c) {
  if (Height() == 0 || !IsValid() || !BaseAddress()) return;
  CPixel* row = RowPointer(0);
  const short inc = RowIncrement();
  // inc counts pixels, not bytes, because row is a CPixel pointer.
  for (long y = 0; y < Height(); ++y, row += inc) eng_filllong(row, (unsigned short)Width(), int32_t(c.v));
}
