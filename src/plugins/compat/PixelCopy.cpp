/*
 * Converts a rectangle of pixels between two buffer layouts and, separately, shrinks strips in
 * place. CopyPixelsRect clips both rectangles, works out the two start pointers and picks a copier
 * by source mode: RGB and CMYK go through the plane list, while bitmap, gray and indexed sources
 * go to one of three table converters chosen by the destination's mode and colBytes.
 * DownsampleImageInPlace walks the rows of a strip and hands each to a row scaler that averages
 * neighbouring pixels. No state is kept between calls.
 */
#include "plugins/compat/PixelCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A pixel can hold more bytes than its stated samples: 3 samples in 32 bits give max(3, 4) = 4
// positions, so the extra byte is searched too.
int Positions(const sEntireImageInfo& image) {
  return std::min(kMaxPlanes, std::max(image.samplesPerPixel, image.bitsPerPixel / 8));
}

// The first position holding `plane`, or -1.
int PositionOf(const sEntireImageInfo& image, int16_t plane) {
  int const n = Positions(image);
  for (int i = 0; i < n; ++i)
    if (image.planeMap[i] == plane) return i;
  return -1;
}

// Both pointers already stand on the rectangle's top left pixel, so the copiers count from 0.
// CopyPixelsRect fills it after clipping, with rows and cols at least 1.
struct Walk {
  const uint8_t* src = nullptr;
  uint8_t* dst = nullptr;
  int rows = 0, cols = 0;
};

// Runs of N planes that stand side by side on both sides (red, green, blue after the
// transparency byte into an interleaved buffer): each pixel's N bytes move at once.
template <int N>
void CopyAdjacentPlanes(const sEntireImageInfo& s, sEntireImageInfo& d, const Walk& w, int i, int j) {
  for (int r = 0; r < w.rows; ++r) {
    const uint8_t* sp = w.src + long(r) * s.rowBytes + i;
    uint8_t* dp = w.dst + long(r) * d.rowBytes + j;
    // From a pixel with the transparency byte first into a three-byte one, N = 3, i = 1 and j = 0:
    // bytes 1 to 3 land in bytes 0 to 2, and each pointer steps by its own side's colBytes.
    for (int c = 0; c < w.cols; ++c, sp += s.colBytes, dp += d.colBytes) std::memcpy(dp, sp, N);
  }
}

// Whether the first `count` planes of the list are present, in consecutive positions on both
// sides with one byte a plane; their first positions then.
bool AdjacentPlanes(const sEntireImageInfo& s, const sEntireImageInfo& d, const sPlanesList& planes,
                    int count, int& first_src, int& first_dst) {
  if (s.planeBytes != 1 || d.planeBytes != 1 || count < 1 || count > 4) return false;
  for (int k = 0; k < count; ++k) {
    int const i = PositionOf(s, planes.planes[k]), j = PositionOf(d, planes.planes[k]);
    if (i < 0 || j < 0) return false;
    // A plane listed twice finds the same first position both times, which breaks the run and
    // leaves the copy to the plane-by-plane loop.
    if (k == 0) first_src = i, first_dst = j;
    else if (i != first_src + k || j != first_dst + k) return false;
  }
  // The run must end inside the pixel on both sides. With colBytes 1 and three planes, 0 + 3 > 1
  // fails, because a block move would run into the next pixels.
  return first_dst + count <= d.colBytes && first_src + count <= s.colBytes;
}

// Tries the block move first and otherwise copies one byte a sample, plane by plane in list order.
// An empty list is refused by AdjacentPlanes, skips the loop and returns 0 with nothing written.
int32_t PlaneCopy(const sEntireImageInfo& s, sEntireImageInfo& d, const sPlanesList& planes, const Walk& w) {
  int const dstPositions = Positions(d);
  int const asked = std::min<int>(planes.count, kMaxPlanes);
  int first_src = 0, first_dst = 0;
  if (AdjacentPlanes(s, d, planes, asked, first_src, first_dst)) {
    switch (asked) {
      case 1:
        CopyAdjacentPlanes<1>(s, d, w, first_src, first_dst);
        return 0;
      case 2:
        CopyAdjacentPlanes<2>(s, d, w, first_src, first_dst);
        return 0;
      case 3:
        CopyAdjacentPlanes<3>(s, d, w, first_src, first_dst);
        return 0;
      // AdjacentPlanes has refused counts outside 1 to 4, so only 4 arrives here.
      default:
        CopyAdjacentPlanes<4>(s, d, w, first_src, first_dst);
        return 0;
    }
  }
  int const count = std::min<int>(planes.count, kMaxPlanes);
  for (int k = 0; k < count; ++k) {
    int16_t const p = planes.planes[k];
    int const i = PositionOf(s, p);
    int j = PositionOf(d, p);
    if (j < 0) {
      // A plane the destination does not map goes to the position equal to its place in the list.
      // Once that place is past the last position the whole copy ends, later planes included: with
      // one position, an unmapped second entry (k = 1) stops it.
      if (k >= dstPositions) return 0;
      j = k;
    }
    uint8_t const dummy = uint8_t(d.dummyValue & 0xFF);
    for (int r = 0; r < w.rows; ++r) {
      const uint8_t* sp = w.src + long(r) * s.rowBytes + long(i) * s.planeBytes;
      uint8_t* dp = w.dst + long(r) * d.rowBytes + long(j) * d.planeBytes;
      // A plane absent from the source is a dummy plane: its samples take the low byte of the
      // destination's dummyValue, and sp is not read.
      if (i < 0) {
        for (int c = 0; c < w.cols; ++c, dp += d.colBytes) *dp = dummy;
        continue;
      }
      for (int c = 0; c < w.cols; ++c, sp += s.colBytes, dp += d.colBytes) *dp = *sp;
    }
  }
  return 0;
}

uint8_t Lut(const uint8_t* table, uint8_t index) { return table ? table[index] : index; }

// The two colours of a 1-bit source: set bits take c1, clear bits c0.
struct BitColours {
  uint8_t c0[3] = {255, 255, 255};
  uint8_t c1[3] = {0, 0, 0};
};

BitColours OneTable(const sEntireImageInfo& s) {
  BitColours b;
  if (!s.redLUT) return b;
  uint8_t const one = s.redLUT[1], zero = s.redLUT[0];
  // Equal entries would make set and clear bits look the same, so the clear colour becomes the
  // complement: with both entries 0, set bits give 0 and clear bits 255.
  uint8_t const c0 = one == zero ? uint8_t(~zero) : zero;
  std::fill_n(b.c1, 3, one);
  std::fill_n(b.c0, 3, c0);
  return b;
}

// A missing table yields the bit itself, 1 or 0, not the black and white defaults of BitColours.
BitColours ThreeTables(const sEntireImageInfo& s) {
  BitColours b;
  b.c1[0] = Lut(s.redLUT, 1), b.c1[1] = Lut(s.greenLUT, 1), b.c1[2] = Lut(s.blueLUT, 1);
  b.c0[0] = Lut(s.redLUT, 0), b.c0[1] = Lut(s.greenLUT, 0), b.c0[2] = Lut(s.blueLUT, 0);
  return b;
}

// The c-th packed sample of a row of `bits` bits per sample (1, 2 or 4), high bits first; a byte
// of packed samples is colBytes apart from the next.
uint8_t Packed(const uint8_t* row, int c, int bits, int colBytes) {
  if (bits == 1) return uint8_t(row[c / 8] >> (7 - c % 8) & 1);
  int const per = 8 / bits;
  uint8_t const byte = row[long(c / per) * colBytes];
  // For 2-bit samples and c = 5, per is 4, the sample sits in packed byte 1 and the shift is (3 -
  // 1) * 2 = 4, which selects bits 5 and 4.
  int const shift = (per - 1 - c % per) * bits;
  return uint8_t(byte >> shift & ((1 << bits) - 1));
}

// The factors stretch a sample to the full byte range: 15 * 17 = 255 and 3 * 85 = 255, while 0
// stays 0. Palette indexes must not pass through here, since a widened index would select another
// table entry.
uint8_t Widen(uint8_t v, int bits) { return bits == 4 ? uint8_t(v * 17) : bits == 2 ? uint8_t(v * 85) : v; }

// The gray (or index) value of source pixel c of a 1-, 2-, 4- or 8-bit row.
uint8_t Sample(const sEntireImageInfo& s, const uint8_t* row, int c) {
  int const bpp = s.bitsPerPixel;
  if (bpp == 8) return row[long(c) * s.colBytes];
  return Packed(row, c, bpp, s.colBytes);
}

void GrayTable(const sEntireImageInfo& s, sEntireImageInfo& d, const Walk& w) {
  // A plane the destination does not map has position -1, and put skips it. Plane 1 is written
  // only from 16-bit sources, whose second byte carries it.
  int const g = PositionOf(d, 0), a = PositionOf(d, 1);
  int const bpp = s.bitsPerPixel;
  BitColours const bits = OneTable(s);
  for (int r = 0; r < w.rows; ++r) {
    const uint8_t* sr = w.src + long(r) * s.rowBytes;
    uint8_t* dr = w.dst + long(r) * d.rowBytes;
    for (int c = 0; c < w.cols; ++c) {
      uint8_t* px = dr + long(c) * d.colBytes;
      auto put = [&](int pos, uint8_t v) {
        if (pos >= 0) px[long(pos) * d.planeBytes] = v;
      };
      if (s.mode == 0 || (s.mode == 1 && bpp == 1)) {
        put(g, Sample(s, sr, c) ? bits.c1[0] : bits.c0[0]);
      } else if (bpp == 16) {
        const uint8_t* sp = sr + long(c) * s.colBytes;
        put(g, s.mode == 2 ? Lut(s.redLUT, sp[0]) : sp[0]);
        put(a, sp[1]);
      } else if (bpp == 8) {
        uint8_t const v = sr[long(c) * s.colBytes];
        // An indexed pixel turns gray by its red entry alone.
        put(g, s.mode == 2 ? Lut(s.redLUT, v) : v);
      } else if (s.mode == 1 && (bpp == 4 || bpp == 2)) {
        put(g, Widen(Sample(s, sr, c), bpp));
      }
    }
  }
}

void PlanarTable(const sEntireImageInfo& s, sEntireImageInfo& d, const Walk& w) {
  int const pos[3] = {PositionOf(d, 0), PositionOf(d, 1), PositionOf(d, 2)};
  int const a = PositionOf(d, 3);
  int const bpp = s.bitsPerPixel;
  bool const indexed = s.mode == 2;
  if (indexed && bpp != 16 && bpp != 8 && bpp != 4 && bpp != 2 && bpp != 1) return;  // rows skipped
  if (s.mode == 1 && bpp != 8 && bpp != 4 && bpp != 2 && bpp != 1) return;
  // A 1-bit indexed source takes each channel from its own table; bitmap and gray ones use the red
  // table for all three.
  BitColours const bits = indexed ? ThreeTables(s) : OneTable(s);
  for (int r = 0; r < w.rows; ++r) {
    const uint8_t* sr = w.src + long(r) * s.rowBytes;
    uint8_t* dr = w.dst + long(r) * d.rowBytes;
    for (int c = 0; c < w.cols; ++c) {
      uint8_t* px = dr + long(c) * d.colBytes;
      uint8_t rgb[3];
      if (s.mode == 0 || bpp == 1) {
        const uint8_t* colour = Sample(s, sr, c) ? bits.c1 : bits.c0;
        std::copy_n(colour, 3, rgb);
      } else if (indexed) {
        // A 16-bit indexed pixel is an index byte followed by the byte for plane 3. It cannot go
        // through Sample, where the packed path would compute 8 / 16 = 0 samples per byte and
        // divide by it.
        uint8_t const index = bpp == 16 ? sr[long(c) * s.colBytes] : Sample(s, sr, c);
        rgb[0] = Lut(s.redLUT, index), rgb[1] = Lut(s.greenLUT, index), rgb[2] = Lut(s.blueLUT, index);
        if (bpp == 16 && a >= 0) px[long(a) * d.planeBytes] = sr[long(c) * s.colBytes + 1];
      } else {
        uint8_t const g = Widen(Sample(s, sr, c), bpp);
        std::fill_n(rgb, 3, g);
      }
      for (int k = 0; k < 3; ++k)
        if (pos[k] >= 0) px[long(pos[k]) * d.planeBytes] = rgb[k];
    }
  }
}

// Writes to fixed byte places without consulting the plane map: a 4-byte pixel gets 0 in byte 0
// and its colour in bytes 1 to 3, a 3-byte pixel its colour in bytes 0 to 2.
void InterleavedTable(const sEntireImageInfo& s, sEntireImageInfo& d, const Walk& w) {
  int const bpp = s.bitsPerPixel;
  bool const four = d.colBytes == 4;
  bool const indexed = s.mode == 2;
  if (indexed && bpp != 8 && bpp != 4 && bpp != 2 && bpp != 1) return;  // rows skipped
  BitColours const bits = OneTable(s);
  for (int r = 0; r < w.rows; ++r) {
    const uint8_t* sr = w.src + long(r) * s.rowBytes;
    uint8_t* dr = w.dst + long(r) * d.rowBytes;
    for (int c = 0; c < w.cols; ++c) {
      uint8_t* px = dr + long(c) * d.colBytes;
      if (indexed && bpp != 1) {
        uint8_t const index = Sample(s, sr, c);
        uint8_t* out = four ? px + 1 : px;
        if (four) px[0] = 0;
        out[0] = Lut(s.redLUT, index), out[1] = Lut(s.greenLUT, index), out[2] = Lut(s.blueLUT, index);
        continue;
      }
      // Gray and bitmap: the value goes into byte 0 first, then spreads.
      if (s.mode == 0 || bpp == 1) px[0] = Sample(s, sr, c) ? bits.c1[0] : bits.c0[0];
      else if (bpp == 8 || bpp == 4 || bpp == 2) px[0] = Widen(Sample(s, sr, c), bpp);
      // The value has to be saved before byte 0 is cleared: gray 200 in a 4-byte pixel ends as 0,
      // 200, 200, 200.
      uint8_t const g = px[0];
      px[1] = g, px[2] = g;
      if (four) px[3] = g, px[0] = 0;
    }
  }
}

// The mean of n pixels from s, each channel on its own; N the count when it is known here.
template <int Channels, int N>
void Mean(const unsigned char* src, unsigned char* dst, long d, long s, long n) {
  // A nonzero N fixes the loop count at compile time. With N = 0 the count is n, which ScaleRow
  // keeps at 1 or more, so the division below is defined.
  long const count = N ? N : n;
  for (int ch = 0; ch < Channels; ++ch) {
    unsigned sum = 0;
    for (long k = 0; k < count; ++k) sum += src[(s + k) * Channels + ch];
    dst[d * Channels + ch] = static_cast<unsigned char>(sum / unsigned(count));
  }
}

template <int Channels, int N>
void ScaleRowBy(long srcWidth, long dstWidth, const unsigned char* src, unsigned char* dst, float rate,
                long n) {
  long const last = srcWidth - n;
  if (float(n) == rate) {
    // A whole rate: the float sum of d steps is exactly d * n, so it need not be kept.
    long d = 0;
    // With 10 source pixels, n = 3 and 4 outputs, s runs 0, 3, 6; the next group would pass the
    // end, so the last output averages pixels 7 to 9.
    for (long s = 0; d < dstWidth && s + n < srcWidth; ++d, s += n) Mean<Channels, N>(src, dst, d, s, n);
    for (; d < dstWidth; ++d) Mean<Channels, N>(src, dst, d, last, n);
    return;
  }
  float x = 0.0f;
  for (long d = 0; d < dstWidth; ++d, x += rate) {
    // At rate 2.5 with n = 2, x runs 0, 2.5, 5, 7.5 and the groups start at 0, 2, 5 and 7, so some
    // source pixels are passed over.
    long s = long(std::floor(x));
    if (s + n >= srcWidth) s = last;
    Mean<Channels, N>(src, dst, d, s, n);
  }
}

template <int Channels>
void ScaleRow(long srcWidth, long dstWidth, const unsigned char* src, unsigned char* dst, float rate) {
  long n = long(unsigned(std::floor(rate)));
  if (n < 1) n = 1;
  // A group can't be wider than the row, which keeps last in ScaleRowBy from going negative; an
  // empty row leaves with nothing written.
  n = std::min(n, srcWidth);
  if (n < 1) return;
  switch (n) {
    case 2:
      return ScaleRowBy<Channels, 2>(srcWidth, dstWidth, src, dst, rate, n);
    case 3:
      return ScaleRowBy<Channels, 3>(srcWidth, dstWidth, src, dst, rate, n);
    case 4:
      return ScaleRowBy<Channels, 4>(srcWidth, dstWidth, src, dst, rate, n);
    default:
      return ScaleRowBy<Channels, 0>(srcWidth, dstWidth, src, dst, rate, n);
  }
}

}  // namespace

int32_t CopyPixelsRect(const sEntireImageInfo* src, const sSectionInfo* srcRect, sEntireImageInfo* dst,
                       const sSectionInfo* dstRect, const sPlanesList* planes) {
  const sEntireImageInfo& s = *src;
  sEntireImageInfo& d = *dst;
  if (d.mode != 1 && d.mode != 3 && d.mode != 4) return kPSHostCannot;
  // Coordinates are cut to their low 16 bits and read as signed, so 65535 becomes -1 and is then
  // raised to 0 for a top or left edge.
  auto low = [](int32_t v) { return int32_t(int16_t(v)); };
  int32_t const srcTop = std::max(0, low(srcRect->top)), srcLeft = std::max(0, low(srcRect->left));
  int32_t const dstTop = std::max(0, low(dstRect->top)), dstLeft = std::max(0, low(dstRect->left));
  // The smaller clipped extent wins: source rows 10 to 50 of a 40-row image leave 30, a
  // destination of rows 0 to 20 leaves 20, so 20 are copied.
  int32_t const rows = std::min(std::min(low(srcRect->bottom), s.height) - srcTop,
                                std::min(low(dstRect->bottom), d.height) - dstTop);
  int32_t const cols = std::min(std::min(low(srcRect->right), s.width) - srcLeft,
                                std::min(low(dstRect->right), d.width) - dstLeft);
  if (rows < 0 || cols < 0) return kPSHostCannot;
  // This comes before the data check, so an empty rectangle succeeds even when a buffer is null.
  if (rows == 0 || cols == 0) return 0;
  if (!s.data || !d.data) return kPSHostCannot;
  Walk w;
  w.src = s.data + long(srcTop) * s.rowBytes + long(srcLeft) * s.colBytes;
  w.dst = d.data + long(dstTop) * d.rowBytes + long(dstLeft) * d.colBytes;
  w.rows = rows;
  w.cols = cols;
  if (s.mode == 3) return PlaneCopy(s, d, *planes, w);
  // CMYK is copied only to CMYK, as there is no colour conversion here. The plane list is read
  // only for source modes 3 and 4.
  if (s.mode == 4) return d.mode == 4 ? PlaneCopy(s, d, *planes, w) : kPSHostCannot;
  if (s.mode < 0 || s.mode > 2) return kPSHostCannot;
  if (d.mode == 1 && d.colBytes == 1) {
    GrayTable(s, d, w);
    return 0;
  }
  if (d.mode == 3 && d.colBytes == 1) {
    PlanarTable(s, d, w);
    return 0;
  }
  if (d.colBytes == 3 || d.colBytes == 4) {
    InterleavedTable(s, d, w);
    return 0;
  }
  return kPSHostCannot;
}

int32_t CopyPixelsFromRectToRect_CanHandleThisSrcImage(const sEntireImageInfo* image) {
  int32_t const spp = image->samplesPerPixel, bpp = image->bitsPerPixel, bps = image->bitsPerSample;
  bool ok = false;
  switch (image->mode) {
    case 0:
      ok = spp == 1 && bpp == 1;
      break;
    case 1:
      ok = (spp == 1 && (bpp == 2 || bpp == 4) && bpp == bps) || (spp >= 1 && bpp >= 8);
      break;
    case 2:
      // The second form is an index byte plus one more byte per pixel, the layout the 16-bit
      // branches of GrayTable and PlanarTable read.
      ok = (spp == 1 && (bpp == 2 || bpp == 4 || bpp == 8) && bpp == bps) || (spp == 2 && bpp == 16);
      break;
    case 3:
      ok = spp >= 3 && bpp >= 24 && bps == 8;
      break;
    case 4:
      ok = spp >= 4 && bpp >= 32 && bps == 8;
      break;
    default:
      break;
  }
  return ok ? 0 : kPSHostCannot;
}

void DownsampleImageInPlace(sEntireImageInfo* strip, long rows, long cols, float rate) {
  float x = 0.0f;
  // For rates of 1 or more, source row floor(x) is never above output row i, so a row is read
  // before it is overwritten. At rate 2.5 the rows used are 0, 2, 5 and 7. Running out of source
  // rows ends the loop early.
  for (long i = 0; i < rows && x < float(strip->height); ++i, x += rate) {
    long const from = long(std::floor(x));
    const unsigned char* src = strip->data + from * strip->rowBytes;
    unsigned char* dst = strip->data + i * strip->rowBytes;
    switch (strip->colBytes) {
      case 4:
        ScaleDown_ARGB_Row(strip->width, cols, src, dst, rate);
        break;
      case 3:
        ScaleDown_RGB_Row(strip->width, cols, src, dst, rate);
        break;
      case 1:
        ScaleDown_Gray_Row(strip->width, cols, src, dst, rate);
        break;
      default:
        break;
    }
  }
}

// Widths count pixels, not bytes; the template argument supplies the pixel size, so pixel 5 starts
// at byte 20 here.
void ScaleDown_ARGB_Row(long srcWidth, long dstWidth, const unsigned char* src, unsigned char* dst,
                        float rate) {
  ScaleRow<4>(srcWidth, dstWidth, src, dst, rate);
}
void ScaleDown_RGB_Row(long srcWidth, long dstWidth, const unsigned char* src, unsigned char* dst,
                       float rate) {
  ScaleRow<3>(srcWidth, dstWidth, src, dst, rate);
}
// A row of 10, 20, 30, 40 at rate 2 becomes 15, 35.
void ScaleDown_Gray_Row(long srcWidth, long dstWidth, const unsigned char* src, unsigned char* dst,
                        float rate) {
  ScaleRow<1>(srcWidth, dstWidth, src, dst, rate);
}
