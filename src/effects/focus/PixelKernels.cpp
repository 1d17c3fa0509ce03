// One [1 2 1] pass of the pixel kernels: a vertical sweep from the target into the scratch store,
// then a horizontal sweep back into the target, replacing it or blended into it by a weight. The
// colour kernels sweep a band of r lines beyond the rectangle on each side and read real pixels
// there; the others stay inside the rectangle and repeat its edge (the masked kernels count what
// lies beyond as clear black).
#include <algorithm>
#include <cmath>

#include "effects/focus/PixelDatabase.h"

namespace {

using Kind = CPixelDatabase::Kind;

// The top byte counts absence of coverage: 255 is fully clear and 0 fully opaque, so this is a
// clear pixel with no colour.
constexpr uint32_t kClearBlack = 0xFF000000u;

// (a + 2b + c + 2) >> 2 on all four bytes at once, two bytes in each 16-bit lane.
inline uint32_t Step4(uint32_t a, uint32_t b, uint32_t c) {
  // Each 16-bit lane reaches at most 255 + 2 * 255 + 255 + 2 = 1022, so no sum carries into its
  // neighbour. The shift does push two bits of the upper lane into the top of the lower one, and
  // the final mask removes them. Bytes 0, 255, 0 give (510 + 2) >> 2 = 128.
  constexpr uint32_t m = 0x00FF00FFu, round = 0x00020002u;
  const uint32_t even = (((a & m) + 2 * (b & m) + (c & m) + round) >> 2) & m;
  const uint32_t odd = ((((a >> 8) & m) + 2 * ((b >> 8) & m) + ((c >> 8) & m) + round) >> 2) & m;
  return even | odd << 8;
}

// The result stays at its own position with every other bit zero, so the caller can OR it into the
// rest of a pixel.
inline uint32_t StepByte(uint32_t a, uint32_t b, uint32_t c, int shift) {
  return ((((a >> shift) & 0xFFu) + 2 * ((b >> shift) & 0xFFu) + ((c >> shift) & 0xFFu) + 2) >> 2) << shift;
}

// d[i] = step(s[i - r], s[i], s[i + r]), with `before` and `after` for taps off the line.
template <typename Step>
void Filter(const uint32_t* s, uint32_t* d, long n, long r, uint32_t before, uint32_t after, Step step) {
  // The line splits into a head with no left tap, a middle with both taps and a tail with no right
  // tap. For n = 5 and r = 2 these are 0-1, 2 and 3-4. When r >= n the head covers the whole line,
  // which is why it also tests the right tap. s and d must be separate buffers, because s[i - r]
  // is read after d[i - r] has been written.
  const long head = std::min(r, n), tail = std::max(head, n - r);
  for (long i = 0; i < head; ++i) d[i] = step(before, s[i], i + r < n ? s[i + r] : after);
  for (long i = head; i < tail; ++i) d[i] = step(s[i - r], s[i], s[i + r]);
  for (long i = tail; i < n; ++i) d[i] = step(i >= r ? s[i - r] : before, s[i], after);
}

// p moved towards f by the 16.16 weight k.
inline uint32_t BlendByte(uint32_t p, uint32_t f, int32_t k) {
  // The difference is signed so that p can move down as well as up, and 32768 rounds to nearest.
  // With p = 100, f = 200 and k = 32768 the result is 150; k = 65536 gives exactly f. The mask
  // wraps instead of clamping, so k has to stay within 0 .. 65536.
  const int32_t ip = int32_t(p), d = int32_t(f) - ip;
  return uint32_t(ip + ((d * k + 32768) >> 16)) & 0xFFu;
}

// A byte of p is blended where the matching byte of `which` is non-zero, and passes through
// unchanged elsewhere.
inline uint32_t BlendBytes(uint32_t p, uint32_t f, int32_t k, uint32_t which) {
  uint32_t out = p;
  for (int shift = 0; shift < 32; shift += 8) {
    if (!((which >> shift) & 0xFFu)) continue;
    out = (out & ~(0xFFu << shift)) | BlendByte((p >> shift) & 0xFFu, (f >> shift) & 0xFFu, k) << shift;
  }
  return out;
}

// The masked blend: the coverage moves by the weight and the colour follows what is opaque.
inline uint32_t BlendMasked(uint32_t p, uint32_t f, int32_t k) {
  const uint32_t tp = p >> 24, tf = f >> 24;
  const uint32_t t = BlendByte(tp, tf, k);
  uint32_t colour;
  // A clear pixel's colour carries no meaning, so it must not be mixed in. If the target is clear
  // and the filtered pixel is opaque with colour 200, k = 32768 gives a top of 128 and a colour of
  // 200, where a plain blend would darken it to 100. The cases run in order: result clear, target
  // clear, both covered, filtered clear.
  if (t == 255) colour = 0;
  else if (tp == 255) colour = f & 0x00FFFFFFu;
  else if (tf < 255) colour = BlendBytes(p, f, k, 0x00FFFFFFu) & 0x00FFFFFFu;
  else colour = p & 0x00FFFFFFu;
  return t << 24 | colour;
}

}  // namespace

// Each colour is weighted by its pixel's coverage as well as by 1, 2, 1. A clear, an opaque 200
// and a clear pixel give total = 510 and colour 200, while the top becomes (255 + 0 + 255 + 2) >>
// 2 = 128.
void CPixelDatabase::PixelAvg121(CPix& left, CPix& centre, CPix& right, CPix& out) {
  const int wl = 255 - left.top, wc = 255 - centre.top, wr = 255 - right.top;
  const int total = wl + 2 * wc + wr;
  // All three pixels are clear; leaving here also keeps weigh from dividing by zero.
  if (total == 0) {
    out.Put(kClearBlack);
    return;
  }
  auto step = [](int a, int b, int c) { return uint8_t((a + 2 * b + c + 2) >> 2); };
  // 1020 is 4 * 255, reached only when all three are opaque. The weighted formula would then give
  // the same result, so this is just the cheaper route.
  if (total == 1020) {
    out.blue = step(left.blue, centre.blue, right.blue);
    out.green = step(left.green, centre.green, right.green);
    out.red = step(left.red, centre.red, right.red);
    out.top = 0;
    return;
  }
  auto weigh = [&](int l, int c, int r) {
    return uint8_t((wl * l + 2 * wc * c + wr * r + total / 2) / total);
  };
  const uint8_t top = step(left.top, centre.top, right.top);
  out.blue = weigh(left.blue, centre.blue, right.blue);
  out.green = weigh(left.green, centre.green, right.green);
  out.red = weigh(left.red, centre.red, right.red);
  out.top = top;
}

void CPixelDatabase::FilterLine(Kind kind, const uint32_t* src, uint32_t* dst, long n, long r,
                                bool alpha) const {
  if (n <= 0) return;
  const uint32_t first = src[0], last = src[n - 1];
  switch (kind) {
    case Kind::Colour:
      if (alpha) Filter(src, dst, n, r, first, last, Step4);
      else
        Filter(src, dst, n, r, first, last, [](uint32_t a, uint32_t b, uint32_t c) {
          return (Step4(a, b, c) & 0x00FFFFFFu) | (b & 0xFF000000u);
        });
      break;
    case Kind::UserMask:
      Filter(src, dst, n, r, first, last,
             [](uint32_t a, uint32_t b, uint32_t c) { return (b & 0xFFFFFF00u) | StepByte(a, b, c, 0); });
      break;
    case Kind::Alpha:
      Filter(src, dst, n, r, first, last,
             [](uint32_t a, uint32_t b, uint32_t c) { return (b & 0x00FFFFFFu) | StepByte(a, b, c, 24); });
      break;
    case Kind::Masked:
      // The clear pixels beyond the ends have zero weight, so they fade the coverage at the edge
      // without darkening its colour.
      Filter(src, dst, n, r, kClearBlack, kClearBlack, [](uint32_t a, uint32_t b, uint32_t c) {
        CPix l, m, rr, out;
        l.Put(a);
        m.Put(b);
        rr.Put(c);
        PixelAvg121(l, m, rr, out);
        return out.Get();
      });
      break;
  }
}

void CPixelDatabase::ReadTargetRow(Kind kind, picture_database db, short row, uint32_t* buf) const {
  const short w = short(fRect.right - fRect.left);
  if (kind == Kind::UserMask) PBGetExtendedMask(fPicture, db, row, fRect.left, w, buf);
  else PBGetExtended(fPicture, db, row, fRect.left, w, buf);
}

void CPixelDatabase::WriteTargetRow(Kind kind, picture_database db, short row, const uint32_t* buf) const {
  const short w = short(fRect.right - fRect.left);
  if (kind == Kind::UserMask) PBPutExtendedMask(fPicture, db, row, fRect.left, w, buf);
  else PBPutExtended(fPicture, db, row, fRect.left, w, buf);
}

// Whole columns are read, band included, but only the rows of the rectangle are stored, hence
// fLine1 + reach. The band columns are stored too, because the horizontal sweep needs them as side
// taps. For a 10 by 6 rectangle and r = 2, that is 14 columns, each with 10 pixels read and 6
// written.
void CPixelDatabase::VerticalSweep(Kind kind, long r, bool alpha, FracProcPtr progress, long lines) {
  const long h = fRect.bottom - fRect.top;
  const long reach = kind == Kind::Colour ? r : 0;  // only colour reads and writes beyond the rectangle
  const long n = h + 2 * reach;
  long done = 0;
  for (long x = fRect.left - reach; x < fRect.right + reach; ++x) {
    const short top = short(fRect.top - reach), column = short(x);
    if (kind == Kind::UserMask) PBGetExtendedMaskColumn(fPicture, fTarget, top, column, short(n), fLine0);
    else PBGetExtendedColumn(fPicture, fTarget, top, column, short(n), fLine0);
    FilterLine(kind, fLine0, fLine1, n, r, alpha);
    if (kind == Kind::UserMask)
      PBPutExtendedMaskColumn(fPicture, fScratch, fRect.top, column, short(h), fLine1 + reach);
    else PBPutExtendedColumn(fPicture, fScratch, fRect.top, column, short(h), fLine1 + reach);
    if (progress) progress(float(done) / float(lines));
    ++done;
  }
}

bool CPixelDatabase::Pass(Kind kind, long r, bool interpolated, float weight, FracProcPtr progress,
                          bool alpha) {
  const long w = fRect.right - fRect.left, h = fRect.bottom - fRect.top;
  // Everything that can fail is tested before the first write, so a false result leaves both
  // stores untouched.
  if (w <= 0 || h <= 0 || r < 1 || !fTarget.valid() || !fScratch.valid() || !fPicture) return false;
  const long reach = kind == Kind::Colour ? r : 0;
  if (!AssureBuffers(std::max(w, h) + 2 * reach)) return false;
  const long lines = (w + 2 * reach) + h;
  VerticalSweep(kind, r, alpha, progress, lines);

  const int32_t k = int32_t(std::floor(double(weight) * 65536.0 + 0.5));
  uint32_t blended = 0;  // the bytes an interpolated pass blends
  switch (kind) {
    case Kind::Colour:
      blended = alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
      break;
    case Kind::UserMask:
      blended = 0x000000FFu;
      break;
    case Kind::Alpha:
      blended = 0xFF000000u;
      break;
    case Kind::Masked:
      break;
  }
  // The row count carries on from the columns already swept, so progress does not fall back
  // between the two sweeps.
  long done = w + 2 * reach;
  for (short y = fRect.top; y < fRect.bottom; ++y) {
    if (kind == Kind::UserMask) PBGetExtendedMask(fPicture, fScratch, y, fRect.left, short(w), fLine0);
    else PBGetExtended(fPicture, fScratch, y, short(fRect.left - reach), short(w + 2 * reach), fLine0);
    FilterLine(kind, fLine0, fLine1, w + 2 * reach, r, alpha);
    const uint32_t* filtered = fLine1 + reach;
    if (interpolated) {
      // fLine0 is free again once the row has been filtered into fLine1. Row y of the target has
      // not been written yet in this pass, so the blend starts from its value before the pass.
      ReadTargetRow(kind, fTarget, y, fLine0);
      if (kind == Kind::Masked)
        for (long i = 0; i < w; ++i) fLine0[i] = BlendMasked(fLine0[i], filtered[i], k);
      else
        for (long i = 0; i < w; ++i) fLine0[i] = BlendBytes(fLine0[i], filtered[i], k, blended);
      filtered = fLine0;
    }
    WriteTargetRow(kind, fTarget, y, filtered);
    if (progress) progress(float(done) / float(lines));
    ++done;
  }
  return true;
}

// The weight of 0 is a placeholder; a pass that is not interpolated never blends with it.
bool CPixelDatabase::SoftenConvolution(long r, FracProcPtr progress, bool alpha) {
  return Pass(Kind::Colour, r, false, 0, progress, alpha);
}
bool CPixelDatabase::InterpolatedSoftenConvolution(long r, float weight, FracProcPtr progress, bool alpha) {
  return Pass(Kind::Colour, r, true, weight, progress, alpha);
}
bool CPixelDatabase::SoftenUserMaskConvolution(long r, FracProcPtr progress) {
  return Pass(Kind::UserMask, r, false, 0, progress, false);
}
bool CPixelDatabase::InterpolatedSoftenUserMaskConvolution(long r, float weight, FracProcPtr progress) {
  return Pass(Kind::UserMask, r, true, weight, progress, false);
}
bool CPixelDatabase::SoftenAlphaConvolution(long r, FracProcPtr progress) {
  return Pass(Kind::Alpha, r, false, 0, progress, false);
}
bool CPixelDatabase::InterpolatedSoftenAlphaConvolution(long r, float weight, FracProcPtr progress) {
  return Pass(Kind::Alpha, r, true, weight, progress, false);
}
bool CPixelDatabase::MaskedSoftenConvolution(long r, FracProcPtr progress) {
  return Pass(Kind::Masked, r, false, 0, progress, false);
}
bool CPixelDatabase::InterpolatedMaskedSoftenConvolution(long r, float weight, FracProcPtr progress) {
  return Pass(Kind::Masked, r, true, weight, progress, false);
}
