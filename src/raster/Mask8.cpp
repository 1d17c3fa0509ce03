/*
 * Blurs, copies, fills and composites 8-bit masks. Defocus and MotionBlur split a 16.16 size into
 * whole and fractional log2 levels, allocate a scratch mask, run one full pass per whole level
 * with the step doubling from 1, then blend in one more pass by the fraction. Defocus passes go
 * through the scratch and end in the mask itself, while motion passes leave their result in the
 * other buffer, so MotionBlur tracks which one is newest. The blurs return with the mask unchanged
 * when the scratch cannot be allocated.
 */
#include "raster/Mask8.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "raster/MemoryHelpers.h"
#include "raster/math/FixedConversions.h"
#include "raster/math/Geometry.h"
#include "raster/Picture.h"
#include "raster/combine/ScanComposite.h"

namespace {

// Blur levels of a radius: the integer part and the fraction of log2(r), 16.16.
struct Levels {
  int32_t whole;
  int32_t frac;
};

// r must be above zero for the logarithm. The shift rounds down, so frac lies in 0 to 65535: r =
// 3.0 gives log2 of about 1.585, so whole is 1 and frac about 38336.
Levels blur_levels(int32_t r) {
  int32_t lv = DoubleToFixed(std::log(double(r) / 65536.0) / std::log(2.0));
  int32_t n = lv >> 16;
  return {n, lv - n * 65536};
}

// out[x] = (left + 2 centre + right) >> 2 along one row, values outside the
// row counting as 0.
void three_tap_row(const unsigned char* in, unsigned char* out, long w, long s) {
  // When the step reaches past the row (s >= w), this loop covers the whole row and the other two
  // do not run.
  const long head = std::min(s, w);
  for (long x = 0; x < head; ++x) {
    unsigned right = x + s < w ? in[x + s] : 0;
    out[x] = (unsigned char)((2u * in[x] + right) >> 2);
  }
  for (long x = s; x < w - s; ++x) out[x] = (unsigned char)((in[x - s] + 2u * in[x] + in[x + s]) >> 2);
  // Starting at s or later keeps pixels already done by the first loop from being written again
  // when w < 2s.
  for (long x = std::max(s, w - s); x < w; ++x) out[x] = (unsigned char)((in[x - s] + 2u * in[x]) >> 2);
}

// m + (h - m) * frac / 65536, rounded down.
inline unsigned char toward(unsigned m, unsigned h, int32_t frac) {
  return (unsigned char)(int32_t(m) + ((int32_t(h) - int32_t(m)) * frac >> 16));
}

void trig_of(int32_t angle, int32_t& c, int32_t& s) {
  const float a = float(angle) / 65536.0f;
  c = DoubleToFixed(std::cos(double(a)));
  s = DoubleToFixed(std::sin(double(a)));
}

}  // namespace

// owns_ is set even when the base is null, because Release tests the address before freeing.
CMask8::CMask8(const CRect* r) {
  const short width = short(r->right - r->left);
  const short height = short(r->bottom - r->top);
  unsigned char* buffer = nullptr;
  if (width > 0 && height > 0)
    buffer = reinterpret_cast<unsigned char*>(SMmalloc(long(width) * long(height)));
  BuildCore(buffer, width, width, height, 8, 1, true, kPixelBucketPlain);
  owns_ = true;
}

CMask8::~CMask8() { Release(); }

// Frees the block but leaves the bucket's fields as they were, so callers rebuild the bucket
// straight afterwards or are being destroyed.
void CMask8::Release() {
  if (IsValid() && owns_ && BaseAddress()) SMmfree(reinterpret_cast<char*>(BaseAddress()));
  owns_ = false;
}

void CMask8::Init(short height, short width, unsigned char* buffer) {
  Release();
  BuildCore(buffer, width, width, height, 8, 1, true, kPixelBucketPlain);
}

// out gives up its own block first and ends up not owning, so this mask's memory must outlive the
// view. out must be a different mask.
void CMask8::SubSlice(const CRect* frame, const CRect* sub, CMask8* out) const {
  out->Release();
  BuildSubSlice(frame, sub, out);
}

void CMask8::Fill(unsigned char v) {
  if (!IsValid() || !BaseAddress()) return;
  // Goes row by row because a view's rows can lie further apart than its width, and the bytes
  // between belong to others.
  for (long y = 0; y < Height(); ++y) std::memset(RowPtr(y), v, size_t(Width()));
}

bool CMask8::Overlap(const CMask8* other) const {
  if (!other || RowInc() != other->RowInc()) return false;
  // The lower of the first and last row starts the span, so rows stored in descending order work
  // too. The test is by span, not by column: the left and right halves of one buffer count as
  // overlapping.
  auto span = [](const CMask8* m, const unsigned char*& lo, const unsigned char*& hi) {
    const unsigned char* first = m->RowPtr(0);
    const unsigned char* last = m->RowPtr(std::max(m->Height() - 1, 0L));
    lo = std::min(first, last);
    hi = std::max(first, last) + m->Width();
  };
  const unsigned char *a0, *a1, *b0, *b1;
  span(this, a0, a1);
  span(other, b0, b1);
  return a0 < b1 && b0 < a1;
}

void CMask8::Copy(CMask8* dst) const {
  if (!IsValid() || !BaseAddress() || !dst->IsValid() || !dst->BaseAddress()) return;
  const long rows = std::min(Height(), dst->Height());
  const size_t bytes = size_t(std::max(0L, std::min(Width(), dst->Width())));
  if (rows <= 0 || bytes == 0) return;
  // When dst lies higher in memory, copying starts at the last row. Going forwards, a copy shifted
  // down one row would overwrite source row 1 before it was read. memmove covers overlap within a
  // row.
  if (Overlap(dst) && dst->BaseAddress() > BaseAddress()) {
    for (long y = rows - 1; y >= 0; --y) std::memmove(dst->RowPtr(y), RowPtr(y), bytes);
  } else {
    for (long y = 0; y < rows; ++y) std::memmove(dst->RowPtr(y), RowPtr(y), bytes);
  }
}

void CMask8::Composite(CPicture* pic, CPixel colour, short method, int32_t opacity) const {
  if (!IsValid() || !BaseAddress() || !pic->IsValid() || !pic->BaseAddress()) return;
  const long rows = std::min(Height(), pic->Height());
  const short width = short(std::min(Width(), pic->Width()));
  for (long y = 0; y < rows; ++y)
    composite_flat_color8(method, opacity, pic->RowPointer(short(y)), colour, RowPtr(y), width);
}

short CMask8::DefocusSidebearing(int32_t r) {
  if (r == 0) return 0;
  // One and a quarter times r, cut to whole pixels, plus one: r = 4.0 gives 5 + 1 = 6. The
  // unsigned sum avoids signed overflow.
  return short((int32_t(uint32_t(r) + uint32_t(r >> 2)) >> 16) + 1);
}

void CMask8::MotionBlurSidebearing(int32_t length, int32_t angle, short* sx, short* sy) {
  if (length == 0) {
    *sx = *sy = 0;
    return;
  }
  // The lengthened stroke is projected on each axis, and the absolute value makes the margin serve
  // both directions. A length of 8.0 at angle 0 gives sx = 11 and sy = 1.
  const int32_t L = int32_t(uint32_t(length) + uint32_t(length >> 2));
  const float a = float(angle) / 65536.0f;
  const int32_t c = DoubleToFixed(std::cos(double(a))), s = DoubleToFixed(std::sin(double(a)));
  *sx = short((std::abs(ZFixMul(L, c)) >> 16) + 1);
  *sy = short((std::abs(ZFixMul(L, s)) >> 16) + 1);
}

// Reads this mask and writes only tmp. Rows beyond the top or bottom count as 0, and choosing the
// case per row keeps that test out of the pixel loops.
void CMask8::VerticalPass(CMask8* tmp, int step) const {
  const long w = Width(), h = Height();
  for (long y = 0; y < h; ++y) {
    const unsigned char* mid = RowPtr(y);
    const unsigned char* up = y >= step ? RowPtr(y - step) : nullptr;
    const unsigned char* down = y + step < h ? RowPtr(y + step) : nullptr;
    unsigned char* out = tmp->RowPtr(y);
    if (up && down) {
      for (long x = 0; x < w; ++x) out[x] = (unsigned char)((up[x] + 2u * mid[x] + down[x]) >> 2);
    } else if (down) {
      for (long x = 0; x < w; ++x) out[x] = (unsigned char)((2u * mid[x] + down[x]) >> 2);
    } else if (up) {
      for (long x = 0; x < w; ++x) out[x] = (unsigned char)((up[x] + 2u * mid[x]) >> 2);
    } else {
      for (long x = 0; x < w; ++x) out[x] = (unsigned char)((2u * mid[x]) >> 2);
    }
  }
}

// Columns first into tmp, then rows back into this mask. A lone 160 becomes 80 after the first
// half and 40 after the second.
void CMask8::DefocusConvolution(CMask8* tmp, short step) {
  VerticalPass(tmp, step);
  for (long y = 0; y < Height(); ++y) three_tap_row(tmp->RowPtr(y), RowPtr(y), Width(), step);
}

void CMask8::InterpolatedDefocusConvolution(CMask8* tmp, short step, int32_t frac) {
  if (frac == 0) return;  // the blend would keep every value
  VerticalPass(tmp, step);
  const long w = Width();
  // The blurred row needs its own buffer because the blend still reads the original row. If it
  // cannot be had, this mask stays as it was, though tmp is overwritten.
  unsigned char* blurred = reinterpret_cast<unsigned char*>(SMmalloc(w > 0 ? w : 1));
  if (!blurred) return;
  for (long y = 0; y < Height(); ++y) {
    unsigned char* row = RowPtr(y);
    three_tap_row(tmp->RowPtr(y), blurred, w, step);
    for (long x = 0; x < w; ++x) row[x] = toward(row[x], blurred[x], frac);
  }
  SMmfree(reinterpret_cast<char*>(blurred));
}

void CMask8::Defocus(int32_t r) {
  if (r < 0x10000) return;  // below one pixel (0 and negatives included) nothing moves
  if (!IsValid() || !BaseAddress()) return;
  const Levels lv = blur_levels(r);
  // Level 14 gives a step of 16384, the largest power of two that a short holds.
  if (lv.whole > 14) return;                  // steps beyond any mask's 16-bit size
  if (lv.whole == 0 && lv.frac == 0) return;  // exactly one pixel: no pass changes anything
  CRect whole(0, 0, Height(), Width());
  CMask8 scratch(&whole);
  if (!scratch.BaseAddress()) return;
  // A radius of 6.0 has a log2 of about 2.585: full passes at steps 1 and 2, then a step of 4
  // blended in by 0.585.
  for (int k = 0; k < lv.whole; ++k) DefocusConvolution(&scratch, short(1 << k));
  InterpolatedDefocusConvolution(&scratch, short(1 << lv.whole), lv.frac);
}

// The two sample points mirror each other, so corner 00 of one has the same weight as corner 11 of
// the other. Adding such pairs first lets one bilinear blend serve both samples. The sum is at
// most 510.
short CMask8::GetSymmetricSumInterpolated(short x, short y, int32_t dx, int32_t dy) const {
  const long w = Width(), h = Height();
  int32_t ax = std::abs(dx), ay = std::abs(dy);
  int32_t fx = ax & 0xFFFF, fy = ay & 0xFFFF;
  int32_t ix = ax >> 16, iy = ay >> 16;
  long x1, x2, y1, y2;
  // Each point is expressed as a lower cell plus a fraction. For x = 10, dx = 1.25 gives x1 = 11
  // with fx = 0.25, and dx = -1.25 gives x1 = 8 with fx = 0.75.
  if (dx >= 0) {
    x1 = x + ix, x2 = x - ix - 1;
  } else {
    x1 = x - ix - 1, x2 = x + ix, fx = 65536 - fx;
  }
  if (dy >= 0) {
    y1 = y + iy, y2 = y - iy - 1;
  } else {
    y1 = y - iy - 1, y2 = y + iy, fy = 65536 - fy;
  }
  auto inside = [&](long px, long py) { return px >= 0 && px < w && py >= 0 && py < h; };
  // Only the upper bounds are tested, because corner is called only after inside has accepted the
  // cell. A sample whose first corner is outside adds nothing at all.
  auto corner = [&](long px, long py) -> int32_t { return px < w && py < h ? At(px, py) : 0; };
  const bool a_in = inside(x1, y1), b_in = inside(x2, y2);
  if (!a_in && !b_in) return 0;
  int32_t a00 = 0, a01 = 0, a10 = 0, a11 = 0, b00 = 0, b01 = 0, b10 = 0, b11 = 0;
  if (a_in) {
    a00 = At(x1, y1), a01 = corner(x1 + 1, y1), a10 = corner(x1, y1 + 1), a11 = corner(x1 + 1, y1 + 1);
  }
  if (b_in) {
    b00 = At(x2, y2), b01 = corner(x2 + 1, y2), b10 = corner(x2, y2 + 1), b11 = corner(x2 + 1, y2 + 1);
  }
  // top blends vertically in column x1 and bottom in column x1 + 1; fx then blends between the
  // two.
  const int32_t top = (a00 + b11) + ((((a10 + b01) - (a00 + b11)) * fy) >> 16);
  const int32_t bottom = (a01 + b10) + ((((a11 + b00) - (a01 + b10)) * fy) >> 16);
  return short(top + (((bottom - top) * fx) >> 16));
}

namespace {

// One motion pass from m into tmp: v = (2 m + the two samples step pixels
// along the angle either side) >> 2, stored as finish(m, v).
template <class Finish>
void motion_pass(const CMask8& m, CMask8* tmp, short step, int32_t angle, Finish finish) {
  int32_t c, s;
  trig_of(angle, c, s);
  const int32_t dx = step * c, dy = step * s;
  for (long y = 0; y < m.Height(); ++y) {
    const unsigned char* row = m.RowPtr(y);
    unsigned char* out = tmp->RowPtr(y);
    for (long x = 0; x < m.Width(); ++x) {
      const unsigned v =
          unsigned(2 * row[x] + m.GetSymmetricSumInterpolated(short(x), short(y), dx, dy)) >> 2;
      out[x] = finish(row[x], v);
    }
  }
}

}  // namespace

void CMask8::MotionBlurConvolution(CMask8* tmp, short step, int32_t angle) const {
  motion_pass(*this, tmp, step, angle, [](unsigned, unsigned v) { return (unsigned char)v; });
}

void CMask8::InterpolatedMotionBlurConvolution(CMask8* tmp, short step, int32_t angle, int32_t frac) const {
  motion_pass(*this, tmp, step, angle, [frac](unsigned m, unsigned v) { return toward(m, v, frac); });
}

// For a length of 5.0 the steps are 1, 2 and then 4 blended by about 0.32.
void CMask8::MotionBlur(int32_t length, int32_t angle) {
  if (length < 0x10000) return;
  if (!IsValid() || !BaseAddress()) return;
  const Levels lv = blur_levels(length);
  if (lv.whole > 14) return;
  CRect whole(0, 0, Height(), Width());
  CMask8 scratch(&whole);
  if (!scratch.BaseAddress()) return;
  // Each pass reads one buffer and writes the other; no buffers change hands,
  // so masks over a caller's memory blur as well as owning ones.
  const CMask8* from = this;
  CMask8* to = &scratch;
  for (int k = 0; k < lv.whole; ++k) {
    from->MotionBlurConvolution(to, short(1 << k), angle);
    const CMask8* done = to;
    // The cast is sound because both buffers, this mask and the local scratch, are non-const
    // objects.
    to = const_cast<CMask8*>(from);
    from = done;
  }
  if (lv.frac != 0) {
    from->InterpolatedMotionBlurConvolution(to, short(1 << lv.whole), angle, lv.frac);
    const CMask8* done = to;
    to = const_cast<CMask8*>(from);
    from = done;
  }
  // After an odd number of passes the newest result is in scratch and must be brought back before
  // scratch is destroyed.
  if (from != this) from->Copy(this);
}
