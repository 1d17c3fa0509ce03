/*
 * Turns a chosen colour and two slider values into 4096-entry lookup tables, then weighs or
 * adjusts single colours through them. Colour-range widths go from range_widths through
 * calc_scc_tables into three weight tables that scc_weight multiplies; local_sat and local_val go
 * through the change procedures into two transfer tables that adjust_hsv_pixel reads. Each set has
 * its own allocation and disposal. The functions that fill tables do nothing to a missing one, but
 * the per-pixel ones index without a test, so allocation and filling must come first.
 */
#include "effects/tonal/HsvTables.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/StrengthSources.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/CanvasRecords.h"
#include "raster/colour/ColourModel.h"
#include "raster/math/FixedMath.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

// These names are references into the shared effects state, not copies: allocating, freeing or
// setting a slider through them changes what every reader of that state sees.
int32_t*& hue_mul_table = effects::effects_state().tonal.hue_mul_table;
int32_t*& sat_mul_table = effects::effects_state().tonal.sat_mul_table;
int32_t*& val_mul_table = effects::effects_state().tonal.val_mul_table;
uint16_t*& sat_gamma_table = effects::effects_state().tonal.sat_gamma_table;
uint16_t*& val_gamma_table = effects::effects_state().tonal.val_gamma_table;
bool& sat_unity_transfer = effects::effects_state().tonal.sat_unity_transfer;
bool& val_unity_transfer = effects::effects_state().tonal.val_unity_transfer;
long& local_sat = effects::effects_state().tonal.local_sat;
long& local_val = effects::effects_state().tonal.local_val;

namespace {

constexpr long kOne = 65536;

template <typename T>
void Free(T*& table) {
  // Deleting null does nothing and the pointer is cleared, so disposal may run twice or after an
  // allocation that only partly succeeded.
  delete[] table;
  table = nullptr;
}

// The sample point of level k, close to k / 4095 in 16.16.
long Sample(int k) { return (long(k) * 262204) >> 14; }

// One colour-range table: weights by the distance of each index from `centre`.
void FillRange(int32_t* table, short centre, short width, short band, bool wraps) {
  for (int i = 0; i < kHsvLevels; ++i) {
    short d = short(i - centre);
    if (wraps) {
      // Hue is a circle, so the distance takes the short way round, -2047 to 2048. With centre
      // 4000, index 10 gives -3990, which masks to 106 steps ahead.
      d = short((i - centre) & 0xFFF);
      if (d >= 2049) d = short(d - 4096);
    }
    // Weights are full nearer than inner, zero beyond outer and fall smoothly between. With width
    // 100 and band 20 these are 80 and 120.
    const short outer = short(width + band), inner = short(width - band);
    if (d > outer || d < -outer) {
      table[i] = 0;
    } else if (d < inner && d > short(band - width)) {
      table[i] = int32_t(kOne);
    } else if (band == 0) {
      // This case must come before the ratio below, whose denominator would be zero.
      table[i] = int32_t(kOne);  // on the boundary of a range with no soft band: inside
    } else {
      // n counts from 0 at the inner edge to 2 * band at the outer one, on either side of the
      // centre. In the example above, distance 100 gives n = 20, a ratio of one half and a weight
      // of 32768.
      const short n = d > 0 ? short(d - inner) : short(short(band - width) - d);
      table[i] = int32_t(feather_function(FixRatio(n, short(2 * band))));
    }
  }
}

// The power curve of a slider value: entry k = (x_k ^ e) on the 12-bit scale, rounded.
void PowerCurve(uint16_t* table, long value) {
  const int32_t e = FixExp(int32_t(-value));
  // Both ends are set outright, so 0 and 4095 map to themselves whatever the power rounds to; the
  // last sample point itself lies just under 1.0.
  table[0] = 0;
  for (int k = 1; k < kHsvLevels - 1; ++k) {
    const double p = double(FixedPower(int32_t(Sample(k)), e));
    table[k] = uint16_t((long(std::trunc(p * 4095.0)) + 32768) >> 16);
  }
  table[kHsvLevels - 1] = kHsvLevels - 1;
}

void Identity(uint16_t* table) { std::iota(table, table + kHsvLevels, uint16_t(0)); }

}  // namespace

bool alloc_scc_tables() {
  // Freeing first keeps a second call from leaking the earlier tables. The new ones hold no
  // defined values until calc_scc_tables fills them.
  dispose_scc_tables();
  hue_mul_table = new (std::nothrow) int32_t[kHsvLevels];
  sat_mul_table = new (std::nothrow) int32_t[kHsvLevels];
  val_mul_table = new (std::nothrow) int32_t[kHsvLevels];
  if (hue_mul_table && sat_mul_table && val_mul_table) return true;
  dispose_scc_tables();
  return false;
}

void dispose_scc_tables() {
  Free(hue_mul_table);
  Free(sat_mul_table);
  Free(val_mul_table);
}

bool alloc_gamma_tables() {
  dispose_gamma_tables();
  sat_gamma_table = new (std::nothrow) uint16_t[kHsvLevels];
  val_gamma_table = new (std::nothrow) uint16_t[kHsvLevels];
  if (!sat_gamma_table || !val_gamma_table) {
    dispose_gamma_tables();
    return false;
  }
  // Unlike the colour-range tables, these can be used straight after allocation, since both start
  // as the identity with their flags set.
  set_sat_unity_transfer();
  set_val_unity_transfer();
  return true;
}

void dispose_gamma_tables() {
  Free(sat_gamma_table);
  Free(val_gamma_table);
}

long feather_function(long t) {
  // The products are formed in double because 65536 * 65536 does not fit 32 bits. For t = 32768, a
  // is 16384 and b is 8192, giving 32768, the midpoint.
  const long a = long(std::trunc(double(t) * double(t) / 65536.0));
  const long b = long(std::trunc(double(t) * double(a) / 65536.0));
  return 2 * b - 3 * a + kOne;
}

void range_widths(long feather, long edge, short* width, short* band) {
  *width = short(int32_t(feather * 4095) >> 16);
  // The band is a share of the width, so an edge of at most 1.0 keeps it no wider than the width
  // and the centre at full weight. Feather 65536 with edge 32768 gives width 4095 and band 2047.
  const long part = long(std::trunc(double(feather) * double(edge) / 65536.0));
  *band = short(int32_t(part * 4095) >> 16);
}

void calc_scc_tables(uint32_t colour, short hue_width, short hue_band, short sat_width, short sat_band,
                     short val_width, short val_band) {
  if (!hue_mul_table || !sat_mul_table || !val_mul_table) return;
  short hsv[3] = {0, 0, 0};
  rgb2hsv2(colour & 0x00FFFFFFu, hsv);
  FillRange(hue_mul_table, hsv[0], hue_width, hue_band, true);
  FillRange(sat_mul_table, hsv[1], sat_width, sat_band, false);
  FillRange(val_mul_table, hsv[2], val_width, val_band, false);
}

long scc_weight(const short* hsv) {
  // Each product is scaled back to 16.16 and truncated before the next, so one zero weight makes
  // the whole zero and three full weights stay 65536. Weights of 32768, 32768 and 65536 give
  // 16384.
  const long hs = long(
      std::trunc(double(hue_mul_table[hsv[0] & 0xFFF]) * double(sat_mul_table[hsv[1] & 0xFFF]) / 65536.0));
  return long(std::trunc(double(hs) * double(val_mul_table[hsv[2] & 0xFFF]) / 65536.0));
}

void set_sat_unity_transfer() {
  if (sat_gamma_table) Identity(sat_gamma_table);
  sat_unity_transfer = true;
}

void set_val_unity_transfer() {
  if (val_gamma_table) Identity(val_gamma_table);
  val_unity_transfer = true;
}

void val_changeproc() {
  if (!val_gamma_table) return;
  // A zero slider takes the exact identity and raises the flag instead of computing a curve. Any
  // other value, of either sign, goes through the power curve.
  if (local_val == 0) return set_val_unity_transfer();
  val_unity_transfer = false;
  PowerCurve(val_gamma_table, local_val);
}

void sat_changeproc() {
  if (!sat_gamma_table) return;
  if (local_sat == 0) return set_sat_unity_transfer();
  sat_unity_transfer = false;
  if (local_sat > 0) return PowerCurve(sat_gamma_table, local_sat);
  // Lowering is linear, down to grey at the slider's minimum.
  // Below the slider's range (a script may go there) the factor stays at grey.
  const double f =
      std::max(0.0, std::trunc(double(local_sat + kHsvSliderLimit) / double(kHsvSliderLimit) * 65536.0));
  sat_gamma_table[0] = 0;
  for (int k = 1; k < kHsvLevels - 1; ++k) {
    const double scaled = std::trunc(double(Sample(k)) * 4095.0);
    // Scales the sample by f and rounds to 12 bits. At half the slider's minimum, -45416, f is
    // 32768 and entry 2048 becomes 1024.
    sat_gamma_table[k] = uint16_t((long(std::trunc(scaled * f / 65536.0)) + 32768) >> 16);
  }
  sat_gamma_table[kHsvLevels - 1] = uint16_t((long(std::trunc(f * 4095.0)) + 32768) >> 16);
}

long hue_setting(double turns) {
  const long h = long(std::trunc(turns * 65536.0 + 0.5));
  // The cap keeps a full turn from becoming 65536, which would wrap to no shift in the 16-bit cast
  // of the pixel rule.
  return h > 65535 ? 65535 : h;
}

uint32_t adjust_hsv_pixel(uint32_t pixel, long hue, int strength) {
  short hsv[3] = {0, 0, 0};
  rgb2hsv2(pixel & 0x00FFFFFFu, hsv);
  const int h = hsv[0] & 0xFFF, s = hsv[1] & 0xFFF, v = hsv[2] & 0xFFF;
  if (strength < 0) {
    // The cast turns a negative shift into its way round the circle, and dropping four bits brings
    // 16 bits to 12. A shift of -16384 becomes 49152, then 3072, the same as 1024 steps back.
    hsv[0] = short((h + ((uint16_t(hue) & 0xFFF0) >> 4)) & 0xFFF);
    hsv[1] = short(sat_gamma_table[s]);
    hsv[2] = short(val_gamma_table[v]);
  } else {
    const long hl = (long(strength) * hue + 127) / 255;
    // Scales 0..255 to 0..65535 as the weight of the table's change. At strength 128 the weight is
    // 32896, so a table change of 1000 adds 501.
    const int32_t w = strength * 257;
    hsv[0] = short((h + ((uint16_t(hl) & 0xFFF0) >> 4)) & 0xFFF);
    hsv[1] = short(s + ((int32_t(sat_gamma_table[s] - s) * w) >> 16));
    hsv[2] = short(v + ((int32_t(val_gamma_table[v] - v) * w) >> 16));
  }
  return (pixel & 0xFF000000u) | (hsv2rgb2(hsv) & 0x00FFFFFFu);
}

namespace {

// Adjust Colors' pop-up: every fallback is Uniform.
constexpr effects::SourceMenu kAdjustColorsSources{
    {effects::StrengthSource::Uniform, effects::StrengthSource::Paper, effects::StrengthSource::Image,
     effects::StrengthSource::Clone},
    4,
    1,
    1};

}  // namespace

short normalise_strength_source(short source) {
  return effects::normalise_source(kAdjustColorsSources, source);
}

bool strength_source_usable(short source) { return effects::source_usable(kAdjustColorsSources, source); }

void strength_row(short source, picture* target, short row, short column, short count, const uint32_t* pixels,
                  uint8_t* out) {
  effects::source_row(kAdjustColorsSources, source, target, row, column, count, pixels, out);
}
