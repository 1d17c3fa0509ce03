/*
 * Row-level arithmetic for resampling, on one row at a time and without keeping state between
 * calls. A box reduction shrinks each source row horizontally, adds whole rows into running sums,
 * splits a row that crosses an output boundary, and finally scales the sums to output values.
 * Interpolation uses position lists, four-tap cubic passes (horizontal first, then vertical over
 * four filtered rows) and two-by-two blends. The variants differ in number type, rounding and
 * limits, so the steps of one kind belong together.
 */
#include "transform/ResizeRows.h"

#include <algorithm>
#include <cmath>

#include "picture/hooks/PictureHooks.h"
#include "transform/CubicTables.h"

// Positions are 16.16 in 64 bits, since a 32-bit one would overflow from column 32768 on. For src
// 3 and dst 5 the step is 0x8000, giving 0, 0x8000, 0x10000, 0x18000, 0x20000. One output gets
// position 0.
std::vector<int64_t> fixed_positions(int src, int dst) {
  std::vector<int64_t> at(static_cast<size_t>(dst));
  const int32_t step = dst > 1 ? FixRatio(src - 1, dst - 1) : 0;
  int64_t x = 0;
  for (auto& p : at) {
    p = x;
    x += step;
  }
  return at;
}

short deliver_row(resize_put put, void* putContext, uint32_t* row, bool abortable) {
  // The row is handed over before the abort test, so a cancelled run has still delivered this row.
  // A stop from put wins over a cancel, and the host is asked only when abortable.
  if (put(putContext, row) == 1) return kResizeStopped;
  if (abortable && host_test_abort()) return kResizeCancelled;
  return 0;
}

namespace {

// The covered span [s, e) of each output, with the source pixel at each end and its fraction.
template <typename Out>
void BoxSpans(int srcWidth, int dstWidth, int32_t sx, Out out) {
  // With sx = 0x18000 (1.5 pixels) output 0 covers 0 to 1.5: a = 0, b = 1, fb = 0x8000. Output 1
  // covers 1.5 to 3: a = 1, fa = 0x8000, b = 3, fb = 0.
  int64_t s = 0;
  for (int i = 0; i < dstWidth; ++i) {
    const int64_t e = s + sx;
    // Indices are capped at srcWidth, not srcWidth - 1. The routines that use these spans read
    // that element even when its weight is 0, so a source row needs one readable element after its
    // last pixel.
    const int a = int(std::min<int64_t>(s >> 16, srcWidth)), b = int(std::min<int64_t>(e >> 16, srcWidth));
    out(i, a, b, int32_t(s & 0xFFFF), int32_t(e & 0xFFFF));
    s = e;
  }
}

}  // namespace

void downsample(int32_t const* p, int srcWidth, int dstWidth, int32_t sx, int32_t kx, int32_t* out) {
  if (srcWidth == dstWidth) {
    std::copy(p, p + dstWidth, out);
    return;
  }
  BoxSpans(srcWidth, dstWidth, sx, [&](int i, int a, int b, int32_t fa, int32_t fb) {
    // The span lies within a single pixel, whose value is already the mean, so neither weights nor
    // kx apply.
    if (a == b) {
      out[i] = p[a];
      return;
    }
    // Formed in 64 bits: beyond about 128 : 1 the sum would not fit 32.
    int64_t inner = 0;
    for (int k = a + 1; k < b; ++k) inner += p[k];
    // For pixels 90, 30, 60, sx = 0x18000 and kx = 0xAAAB, output 0 is 65535 * 90 + 32768 * 30,
    // which rounds to t = 105, and scaling by kx gives 70, the mean (90 + 15) / 1.5.
    const int64_t sum = int64_t(0xFFFF - fa) * p[a] + 65536 * inner + int64_t(fb) * p[b];
    const int64_t t = (sum + 0x8000) >> 16;
    out[i] = int32_t((t * kx + 0x8000) >> 16);
  });
}

namespace {

// Whole words at once, in lanes of one 64-bit number: bytes 0 and 2 of a word in one number's two
// 32-bit lanes and bytes 1 and 3 in another's, or all four in 16-bit lanes (0, 2, 1, 3 from the
// bottom) for sums of up to 257 words. Every step below keeps each lane below its limit, so no
// carry crosses into the next lane.
constexpr uint64_t kLow16 = 0x0000FFFF0000FFFFu;
// For w = 0x44332211, Lanes02 holds 0x11 and 0x33, Lanes13 holds 0x22 and 0x44, and Lanes16 gives
// 0x0044002200330011.
uint64_t Lanes02(uint32_t w) { return (w & 0xFFu) | (uint64_t(w & 0xFF0000u) << 16); }
uint64_t Lanes13(uint32_t w) { return ((w >> 8) & 0xFFu) | (uint64_t(w & 0xFF000000u) << 8); }
uint64_t Lanes16(uint32_t w) { return (w & 0x00FF00FFu) | (uint64_t(w & 0xFF00FF00u) << 24); }

}  // namespace

// Spans depend only on the widths and sx, so a caller can compute them once and pass them for
// every row of a plane.
std::vector<BoxSpan> box_spans(int srcWidth, int dstWidth, int32_t sx) {
  std::vector<BoxSpan> spans(static_cast<size_t>(dstWidth));
  BoxSpans(srcWidth, dstWidth, sx, [&](int i, int a, int b, int32_t fa, int32_t fb) {
    spans[size_t(i)] = BoxSpan{a, b, fa, fb};
  });
  return spans;
}

void downsample_bytes(uint32_t const* words, int srcWidth, int dstWidth, int32_t sx, int32_t kx,
                      int32_t* const out[4]) {
  // The temporary vector lives until the call returns, so its pointer stays valid throughout.
  downsample_bytes(words, box_spans(srcWidth, dstWidth, sx).data(), dstWidth, kx, out);
}

void downsample_bytes(uint32_t const* words, BoxSpan const* spans, int dstWidth, int32_t kx,
                      int32_t* const out[4]) {
  for (int i = 0; i < dstWidth; ++i) {
    const int a = spans[i].a, b = spans[i].b;
    const int32_t fa = spans[i].fa, fb = spans[i].fb;
    const uint32_t first = words[a];
    if (a == b) {
      // out[0] receives the top byte and out[3] the lowest, the same order as the assignments at
      // the end of the loop.
      for (int field = 0; field < 4; ++field) out[field][i] = int32_t((first >> (24 - 8 * field)) & 255);
      continue;
    }
    // The inner words' sums, 32-bit lanes.
    uint64_t inner02 = 0, inner13 = 0;
    for (int k = a + 1; k < b;) {
      // A batch of 256 words adds up to at most 256 * 255 = 65280 per lane, which fits 16 bits.
      // Each batch is then moved into the wider lanes before the next one starts.
      const int stop = std::min(b, k + 256);
      uint64_t sums = 0;
      for (; k < stop; ++k) sums += Lanes16(words[k]);
      inner02 += (sums & 0xFFFF) | ((sums & 0xFFFF0000u) << 16);
      inner13 += ((sums >> 32) & 0xFFFF) | ((sums >> 48) << 32);
    }
    // As downsample: t = (ends + 65536 inner + 0x8000) >> 16 = inner + ((ends + 0x8000) >> 16),
    // ends below 2^25; then (t kx + 0x8000) >> 16, t kx below 2^27 for any reduction.
    const auto field = [&](uint64_t first, uint64_t last, uint64_t inner) {
      const uint64_t ends = first * uint64_t(0xFFFF - fa) + last * uint64_t(fb);
      // The shift drops the low half of the upper lane into bits 16-31 of the lower one; the mask
      // removes it.
      const uint64_t t = inner + (((ends + 0x0000800000008000u) >> 16) & kLow16);
      return ((t * uint64_t(kx) + 0x0000800000008000u) >> 16) & kLow16;
    };
    const uint32_t last = words[b];
    const uint64_t r02 = field(Lanes02(first), Lanes02(last), inner02);
    const uint64_t r13 = field(Lanes13(first), Lanes13(last), inner13);
    out[0][i] = int32_t(r13 >> 32);  // byte 3
    out[1][i] = int32_t(r02 >> 32);  // byte 2
    out[2][i] = int32_t(r13 & 0xFFFF);
    out[3][i] = int32_t(r02 & 0xFFFF);
  }
}

void addsums(int32_t* sums, int32_t const* work, int count) {
  for (int i = 0; i < count; ++i) sums[i] += work[i];
}

// Moves the share fb / 65536 of a row into sums and leaves the rest in work, ready for the next
// output row. Subtracting the rounded share keeps the total exact: 101 with fb = 0x8000 splits
// into 50 and 51.
void subtosums(int32_t* sums, int32_t* work, int count, int32_t fb) {
  for (int i = 0; i < count; ++i) {
    const int32_t part = int32_t((int64_t(work[i]) * fb) >> 16);
    sums[i] += part;
    work[i] -= part;
  }
}

// Rounds to nearest with ky as a 16.16 factor. The cap stops accumulated rounding from producing
// 256, which would not fit a byte.
void scalesums(int32_t const* sums, int count, int32_t ky, int32_t* out) {
  for (int i = 0; i < count; ++i)
    out[i] = int32_t(std::min<int64_t>((int64_t(sums[i]) * ky + 0x8000) >> 16, 255));
}

// Same method as downsample, but weights and factor are cut to 12 fractional bits, so one is 4096
// and a half is 2048. Values 1000 and 400 over 1.5 pixels with kx = 0xAAAB give t = 1200 and 2730
// * 1200, rounded, is 800.
void downsample16(int32_t const* p, int srcWidth, int dstWidth, int32_t sx, int32_t kx, int32_t* out) {
  if (srcWidth == dstWidth) {
    std::copy(p, p + dstWidth, out);
    return;
  }
  BoxSpans(srcWidth, dstWidth, sx, [&](int i, int a, int b, int32_t fa, int32_t fb) {
    if (a == b) {
      out[i] = p[a];
      return;
    }
    int64_t inner = 0;
    for (int k = a + 1; k < b; ++k) inner += p[k];
    const int64_t sum = int64_t((0xFFFF - fa) >> 4) * p[a] + 4096 * inner + int64_t(fb >> 4) * p[b];
    const int64_t t = (sum + 2048) >> 12;
    out[i] = int32_t((int64_t(kx >> 4) * t + 2048) >> 12);
  });
}

void addsums32(int32_t* sums, int32_t const* work, int count) { addsums(sums, work, count); }

void subtosums32(int32_t* sums, int32_t* work, int count, int32_t fb) {
  for (int i = 0; i < count; ++i) {
    // Dividing by 65535 lets fb = 0xFFFF move the whole value, where the shift in subtosums would
    // leave a remainder. Truncation is toward zero, so negative values split like positive ones.
    const auto part = int32_t(std::trunc(double(work[i]) * fb / 65535.0));
    sums[i] += part;
    work[i] -= part;
  }
}

void scalesums16(int32_t const* sums, int count, int32_t ky, int32_t* out) {
  for (int i = 0; i < count; ++i)
    out[i] = int32_t(std::min<int64_t>((int64_t(ky) * sums[i] + 0x8000) >> 16, 1023));
}

namespace {

template <typename Value, typename Real, typename Out>
void DownsampleLinear(Value const* p, int srcWidth, int dstWidth, Out* out) {
  // k is outputs per source pixel and span its inverse, the source length of one output. r is what
  // remains of pixel i, and need what the current output still lacks.
  const Real k = Real(dstWidth) / Real(srcWidth), span = Real(1) / k;
  Real r = 1, need = span, acc = 0;
  int i = 0;
  for (int o = 0; o < dstWidth;) {
    const int next = std::min(i + 1, srcWidth);
    // A partly used pixel is blended with its successor. For 90, 30, 60 reduced to 2, output 0 is
    // (90 + 30 * 0.5) / 1.5 = 70; the other half of pixel 1 then counts as 45, and output 1 is
    // (22.5 + 60) / 1.5 = 55.
    const Real v = Real(p[std::min(i, srcWidth)]) * r + Real(p[next]) * (1 - r);
    // Once i reaches srcWidth the other branch must run, even if rounding leaves need above r;
    // that branch alone advances o, so the loop ends. The index is capped at srcWidth, so one
    // element past the row is read here too.
    if (need > r && i < srcWidth) {
      acc += v * r;
      need -= r;
      r = 1;
      ++i;
    } else {
      out[o++] = Out((acc + v * need) * k);
      r -= need;
      acc = 0;
      need = span;
    }
  }
}

}  // namespace

void downsample32(uint32_t const* p, int srcWidth, int dstWidth, int64_t* out) {
  // The integers are signed words; the linear walk reads them as such.
  DownsampleLinear<int32_t, double, int64_t>(reinterpret_cast<int32_t const*>(p), srcWidth, dstWidth, out);
}

void subtosums32(int64_t* sums, int64_t* work, int count, int32_t fb) {
  for (int i = 0; i < count; ++i) {
    const auto part = int64_t(std::trunc(double(work[i]) * fb / 65535.0));
    sums[i] += part;
    work[i] -= part;
  }
}

void scalesums32(int64_t const* sums, int count, int32_t ky, int32_t min, int32_t max, uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    // Clamping happens in double, before the conversion, so a sum beyond 32 bits is limited and
    // not wrapped.
    const double v = std::trunc(double(sums[i]) * ky / 65535.0);
    out[i] = uint32_t(int32_t(std::clamp(v, double(min), double(max))));
  }
}

void downsamplefloat(float const* p, int srcWidth, int dstWidth, float* out) {
  DownsampleLinear<float, float, float>(p, srcWidth, dstWidth, out);
}

void addsumsfloat(float* sums, float const* work, int count) {
  for (int i = 0; i < count; ++i) sums[i] += work[i];
}

void subtosumsfloat(float* sums, float* work, int count, float fb) {
  for (int i = 0; i < count; ++i) {
    const float part = fb * work[i];
    sums[i] += part;
    work[i] -= part;
  }
}

void scalesumsfloat(float const* sums, int count, float scale, float min, float max, float* out) {
  // The nesting of min and max turns a NaN into min.
  for (int i = 0; i < count; ++i) out[i] = std::min(max, std::max(min, sums[i] * scale));
}

// Component 0 is in bits 20-29, component 1 in bits 10-19 and component 2 in bits 0-9.
void load_dye_component(uint32_t const* words, int count, int component, int32_t* values) {
  const int shift = 20 - 10 * component;
  for (int i = 0; i < count; ++i) values[i] = int32_t((words[i] >> shift) & 1023);
}

void store_dye_component(int32_t const* values, int count, int component, uint32_t* words) {
  const int shift = 20 - 10 * component;
  for (int i = 0; i < count; ++i) {
    const auto v = uint32_t(std::clamp(values[i], 0, 1023));
    // Replaces only this component's ten bits; the other components and bits 30-31 keep what the
    // word held.
    words[i] = (words[i] & ~(1023u << shift)) | (v << shift);
  }
}

namespace {

// Each tap is clamped to the row, which repeats the edge pixels: in a row of 5, tap -1 reads
// pixels 0, 0, 1, 2 and tap 3 reads 3, 4, 4, 4. Sum sets the arithmetic, so it must hold a weight
// times a full-range value.
template <typename Value, typename Sum>
Sum Taps(Value const* p, int srcWidth, int tap, CubicPhase const& w) {
  Sum sum = 0;
  for (int k = 0; k < 4; ++k) sum += Sum(w[size_t(k)]) * Sum(p[std::clamp(tap + k, 0, srcWidth - 1)]);
  return sum;
}

}  // namespace

void cubic_inter_horizontal(int32_t const* p, int srcWidth, int const* taps, uint8_t const* phases, int count,
                            int32_t* out) {
  // Shifting by only 8 keeps extra precision for the vertical pass. Its results are therefore not
  // pixel values until cubic_inter_vertical has removed the remaining 18 bits.
  for (int i = 0; i < count; ++i)
    out[i] = Taps<int32_t, int32_t>(p, srcWidth, taps[i], cubic_table[phases[i]]) >> 8;
}

void cubic_inter_vertical(int32_t const* const rows[4], uint8_t phase, int count, int32_t top, int32_t* out) {
  CubicPhase const& w = cubic_table[phase];
  for (int i = 0; i < count; ++i) {
    const int64_t sum = int64_t(w[0]) * rows[0][i] + int64_t(w[1]) * rows[1][i] + int64_t(w[2]) * rows[2][i] +
                        int64_t(w[3]) * rows[3][i];
    // The shifts of 8 and 18 remove 26 bits, 13 for each pass, and 0x20000 is half of the last
    // unit. With weights adding up to 8192, a flat 200 becomes 6400 after the horizontal pass and
    // 200 again here. The clamp catches cubic overshoot on both sides.
    out[i] = int32_t(std::clamp<int64_t>((sum + 0x20000) >> 18, 0, top));
  }
}

void cubic_inter_horizontal16(int32_t const* p, int srcWidth, int const* taps, uint8_t const* phases,
                              int count, int32_t* out) {
  cubic_inter_horizontal(p, srcWidth, taps, phases, count, out);
}

void cubic_inter_vertical16(int32_t const* const rows[4], uint8_t phase, int count, int32_t* out) {
  cubic_inter_vertical(rows, phase, count, 1023, out);
}

void cubic_inter_horizontal32(uint32_t const* p, int srcWidth, int const* taps, uint8_t const* phases,
                              int count, int32_t* out) {
  for (int i = 0; i < count; ++i)
    out[i] =
        int32_t(std::trunc(Taps<uint32_t, double>(p, srcWidth, taps[i], cubic_table[phases[i]]) / 8192.0));
}

void cubic_inter_vertical32(int32_t const* const rows[4], uint8_t phase, int count, int32_t min, int32_t max,
                            uint32_t* out) {
  CubicPhase const& w = cubic_table[phase];
  for (int i = 0; i < count; ++i) {
    double v = (double(w[0]) * rows[0][i] + double(w[1]) * rows[1][i] + double(w[2]) * rows[2][i] +
                double(w[3]) * rows[3][i]) /
               8192.0;
    v = std::clamp(v, double(min), double(max));
    out[i] = uint32_t(std::clamp(v, 0.0, 4294967295.0));
  }
}

// Phases index the 4096-entry table, and its float weights are used as they are, with no scale to
// divide out afterwards.
void cubic_inter_horizontalfloat(float const* p, int srcWidth, int const* taps, int const* phases, int count,
                                 float* out) {
  for (int i = 0; i < count; ++i) {
    CubicWeights const& w = cubic_4x4_table[phases[i]];
    float sum = 0;
    for (int k = 0; k < 4; ++k) sum += w[size_t(k)] * p[std::clamp(taps[i] + k, 0, srcWidth - 1)];
    out[i] = sum;
  }
}

void cubic_inter_verticalfloat(float const* const rows[4], int phase, int count, float min, float max,
                               float* out) {
  CubicWeights const& w = cubic_4x4_table[phase];
  for (int i = 0; i < count; ++i) {
    const float v = w[0] * rows[0][i] + w[1] * rows[1][i] + w[2] * rows[2][i] + w[3] * rows[3][i];
    out[i] = std::min(max, std::max(min, v));
  }
}

int32_t byte4intp(int32_t aTop, int32_t bTop, int32_t aBottom, int32_t bBottom, int32_t fx, int32_t fy) {
  // Blends along both rows first, then between them. pixelintp and dyesintp run every field
  // through this same order.
  return lerp16(lerp16(aTop, bTop, fx), lerp16(aBottom, bBottom, fx), fy);
}

uint32_t pixelintp(uint32_t aTop, uint32_t bTop, uint32_t aBottom, uint32_t bBottom, int32_t fx, int32_t fy) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto f = [shift](uint32_t w) { return int32_t((w >> shift) & 255); };
    // The mask confines each result to its own byte, so it cannot disturb its neighbours in the
    // word.
    out |= uint32_t(byte4intp(f(aTop), f(bTop), f(aBottom), f(bBottom), fx, fy) & 255) << shift;
  }
  return out;
}

uint32_t dyesintp(uint32_t aTop, uint32_t bTop, uint32_t aBottom, uint32_t bBottom, int32_t fx, int32_t fy) {
  uint32_t out = 0;
  // Steps through the three 10-bit fields; bits 30-31 of the result stay 0.
  for (int shift = 0; shift <= 20; shift += 10) {
    const auto f = [shift](uint32_t w) { return int32_t((w >> shift) & 1023); };
    out |= uint32_t(byte4intp(f(aTop), f(bTop), f(aBottom), f(bBottom), fx, fy) & 1023) << shift;
  }
  return out;
}

int32_t longintp(uint32_t aTop, uint32_t bTop, uint32_t aBottom, uint32_t bBottom, int32_t fx, int32_t fy) {
  // Each row's blend is cut to a whole number before the vertical one. With fractions of 0x8000,
  // 10 and 20 above give 15, 30 and 32 below give 31, and the result is 23.
  const double t = std::trunc(double(int32_t(aTop)) + double(int32_t(bTop - aTop)) * fx / 65535.0);
  const double u = std::trunc(double(int32_t(aBottom)) + double(int32_t(bBottom - aBottom)) * fx / 65535.0);
  return int32_t(std::trunc(t + (u - t) * fy / 65535.0));
}

float floatintp(float aTop, float bTop, float aBottom, float bBottom, float fx, float fy) {
  const float t = aTop + (bTop - aTop) * fx, u = aBottom + (bBottom - aBottom) * fx;
  return t + (u - t) * fy;
}
