/*
 * Limits pixels to what a television signal can carry by turning R, G and B into one luma and two
 * chroma amplitudes through lookup tables and comparing these with two limits. A pixel over a
 * limit has its three channels multiplied by one common factor, so their proportions stay. The
 * functions share one static state: the tables must be allocated, then built for a system, before
 * rows are limited, and building again switches the system.
 */
#include "effects/tonal/VideoLegalTables.h"

#include <array>
#include <cmath>
#include <memory>
#include <new>

#include "raster/math/FixedMath.h"

namespace {

constexpr int kTables = 9;

struct SystemConstants {
  double pedestal, gamma;
  std::array<double, kTables> coefficients;  // luma R G B, first chroma R G B, second chroma R G B
};

constexpr SystemConstants kNtsc{
    7.5, 2.2, {0.2989, 0.5866, 0.1144, 0.5959, -0.2741, -0.3218, 0.2113, -0.5227, 0.3113}};
constexpr SystemConstants kPal{
    0.0, 2.8, {0.2989, 0.5866, 0.1144, -0.1473, -0.2891, 0.4364, 0.6149, -0.5145, -0.1004}};

struct VideoLegalState {
  std::unique_ptr<int16_t[]> block;  // nine tables of 256 entries; 8192 is full white
  int16_t* ctab[kTables] = {};
  Fixed16 fix_gamma = 0;
  int16_t ichroma_lim = 0;
  int32_t ichroma_lim_squared = 0;
  int16_t icompos_lim = 0;
};

VideoLegalState& State() {
  static VideoLegalState state;
  return state;
}

// 16 x sqrt(n) rounded for n = 64 .. 255: the square root of a top byte scaled to 8 bits.
constexpr std::array<uint8_t, 192> kRootEstimates = [] {
  std::array<uint8_t, 192> e{};
  for (int n = 64; n < 256; ++n) {
    // Integer root of 256 n, rounded: r such that (r - 0.5)^2 <= 256 n < (r + 0.5)^2.
    int r = 0;
    while ((2 * (r + 1) - 1) * (2 * (r + 1) - 1) <= 4 * 256 * n) ++r;
    // The largest entry, for n = 255, is 255, since the root of 65280 lies just under 255.5; so
    // the result fits a byte.
    e[size_t(n - 64)] = uint8_t(r);
  }
  return e;
}();

}  // namespace

short sqrt32(long x) {
  if (x <= 0) return 0;
  uint32_t v = uint32_t(x);
  int k = 0;
  // Shifting by two bits at a time halves the root once per step, which k counts. It stops with a
  // top byte of 64 to 255, the range of the estimate table. For x = 100, k is 12, the entry is
  // 160, and 160 * 256 >> 12 gives 10.
  while (!(v & 0xC0000000u)) {
    v <<= 2;
    ++k;
  }
  const long r0 = (long(kRootEstimates[(v >> 24) - 64]) * 256) >> k;
  if (r0 == 0) return 0;
  return short(r0 - ((r0 * r0 - x) / 2) / r0);
}

bool init_video_legal_tables() {
  VideoLegalState& s = State();
  // Freed before the new allocation, so a failure leaves no block and the other functions then do
  // nothing.
  s.block.reset();
  for (int16_t*& t : s.ctab) t = nullptr;
  s.block.reset(new (std::nothrow) int16_t[kTables * 256]);
  if (!s.block) return false;
  for (int k = 0; k < kTables; ++k) s.ctab[k] = s.block.get() + 256 * k;
  return true;
}

bool video_legal_tables_ready() { return State().block != nullptr; }

void build_video_legal_tables(short system) {
  VideoLegalState& s = State();
  if (!s.block) return;
  const SystemConstants& c = system == kVideoPal ? kPal : kNtsc;
  for (int v = 0; v < 256; ++v) {
    const double g = std::pow(v / 255.0, 1.0 / c.gamma) * 8192.0;
    for (int k = 0; k < kTables; ++k) s.ctab[k][v] = int16_t(g * c.coefficients[size_t(k)]);
  }
  s.fix_gamma = Fixed16(c.gamma * 65536.0 + 0.5);
  // Both limits share the tables' scale, where 8192 spans pedestal to white. NTSC gives 4428 for
  // chroma and 9963 for luma plus chroma; PAL gives 4096 and 9830.
  s.ichroma_lim = int16_t(409600.0 / (100.0 - c.pedestal));
  s.ichroma_lim_squared = int32_t(s.ichroma_lim) * s.ichroma_lim;
  s.icompos_lim = int16_t((120.0 - c.pedestal) * 8192.0 / (100.0 - c.pedestal));
}

void enforce_video_legal_colors(const uint32_t* source, uint32_t* destination, short count) {
  const VideoLegalState& s = State();
  if (!s.block || !source || !destination) return;
  int16_t* const* t = s.ctab;
  for (short i = 0; i < count; ++i) {
    const uint32_t p = source[i];
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    const int16_t y = int16_t(t[0][r] + t[1][g] + t[2][b]);
    const int16_t a = int16_t(t[3][r] + t[4][g] + t[5][b]);
    const int16_t bb = int16_t(t[6][r] + t[7][g] + t[8][b]);
    const int32_t c2 = int32_t(a) * a + int32_t(bb) * bb;
    const int32_t d = int32_t(s.icompos_lim) - y;
    int16_t n = 0, m = 0;
    bool legal = false;
    // d is the room luma leaves for chroma. When it is at least the chroma limit, that limit
    // decides, otherwise the sum does. Comparing squares spares legal pixels the root.
    if (int64_t(d) * d >= s.ichroma_lim_squared) {
      legal = c2 <= s.ichroma_lim_squared;
      if (!legal) {
        n = sqrt32(c2);
        m = s.ichroma_lim;
      }
    } else {
      legal = int64_t(c2) <= int64_t(d) * d;
      if (!legal) {
        n = int16_t(y + sqrt32(c2));
        m = s.icompos_lim;
      }
    }
    if (!legal && n > m) {
      const Fixed16 f = FixRatio(m, n);
      // The ratio applies to gamma-corrected amplitudes, so it is raised to gamma before it scales
      // linear values. NTSC yellow (255, 255, 0) has luma 7253 and chroma 3668; their sum 10921
      // against 9963 gives 0.912, and to the power 2.2 this turns 255 into 208.
      const int32_t scale = FixedPower(f, s.fix_gamma);
      destination[i] = (p & 0xFF000000u) | uint32_t((int64_t(r) * scale + 32768) >> 16) << 16 |
                       uint32_t((int64_t(g) * scale + 32768) >> 16) << 8 |
                       uint32_t((int64_t(b) * scale + 32768) >> 16);
    } else {
      destination[i] = p;
    }
  }
}

void dispose_video_legal_tables() {
  VideoLegalState& s = State();
  s.block.reset();
  for (int16_t*& t : s.ctab) t = nullptr;
}
