/*
 * Blends a row of pixels, or a single colour, into a destination row under a method number, an
 * opacity and, except in the overlay form, per-pixel coverage. Each public composite procedure
 * returns early when there is nothing to do, wraps its inputs in a weight type and a source type,
 * and handles normal and dissolve itself. Other methods go to apply_method, which, difference
 * aside, picks a target; apply_target then asks it for a colour and mixes that in by the weight.
 * Dissolve draws from a shared random stream, so its results depend on the order of calls.
 */
#include "raster/combine/ScanComposite.h"

#include <iterator>

#include "raster/combine/BlendChannels.h"
#include "raster/colour/ColourMix.h"
#include "raster/colour/ColourModel.h"
#include "raster/RandomStreams.h"

namespace {

// Full opacity and full 32-bit coverage. Byte coverage widened by 257 stops at 65535, one short of
// this, so the byte procedures test for 255 instead.
constexpr int32_t kFull = 0x10000;

// --- Weights ------------------------------------------------------------------

struct Cov32 {
  const int32_t* c;
  int32_t op;
  // The shifts before the product keep it inside 31 bits: full by full is 32768 * 8192 = 2^28, and
  // >> 12 brings back 0x10000. Half by half gives 0x4000. The dropped low bits mean that an
  // opacity below 8 weighs 0 under any cover.
  int32_t weight(int i) const { return ((c[i] >> 1) * (op >> 3)) >> 12; }
};

struct Cov8 {
  const unsigned char* c;
  int32_t op;
  // Cover 255 widens to 65535 and halves to 32767, so at full opacity it weighs 65534 and never
  // reaches kFull.
  int32_t weight(int i) const {
    return int32_t((((uint32_t(c[i]) * 257u) >> 1) * (uint32_t(op) >> 3)) >> 12);
  }
};

struct NoCov {
  int32_t op;
  // The opacity passes through with no bits dropped, so full opacity weighs exactly 0x10000.
  int32_t weight(int) const { return op; }
};

// --- Sources -------------------------------------------------------------------

struct RunSrc {
  // Read at compile time by apply_target to choose between one prep per call and one per pixel.
  static constexpr bool kFlat = false;
  const CPixel* s;
  uint32_t at(int i) const { return s[i].v; }
};

struct FlatSrc {
  static constexpr bool kFlat = true;
  uint32_t c;
  uint32_t at(int) const { return c; }
};

// --- Targets -------------------------------------------------------------------
// Each target kind has prep(S), computed once per call for a flat colour and per
// pixel for a source run, and target(D, prep, T) -> false when D stays.

// A separable blend: the channel formula on red, green and blue, the source's top byte.
template <int (*Channel)(int, int)>
struct PerChannel {
  uint32_t prep(uint32_t s) const { return s; }
  bool target(uint32_t d, uint32_t s, uint32_t& t) const {
    t = (s & 0xFF000000u) | blend_rgb(d, s, [](int dc, int sc) { return Channel(dc, sc); });
    return true;
  }
};

// The scan methods' own channel formulas: their divisions truncate, multiply is over 256, and
// overlay and hard light use 511 in their upper branch (so a middle grey of 128 passes the other
// channel through unchanged). The layer combine procedures divide by 255 exactly instead.
int scan_multiply(int d, int s) { return (d * s) >> 8; }
// The truncated quotient is subtracted, so the result rounds up: 128 on 128 takes 16129 / 255 = 63
// from 255 and gives 192.
int scan_screen(int d, int s) { return 255 - (255 - d) * (255 - s) / 255; }
int scan_hard_light(int base, int top) {
  // The branches meet closely at the middle: base 100 gives 99 under top 127 and 100 under top
  // 128.
  return top <= 127 ? 2 * base * top / 255 : 255 - (255 - base) * (511 - 2 * top) / 255;
}
// Hard light with the roles swapped, so the destination's channel picks the branch.
int scan_overlay(int d, int s) { return scan_hard_light(s, d); }
int scan_soft_light(int d, int s) {
  // A source of 128 adds nothing. The extremes move D by about a quarter of its range: s = 0 takes
  // 255 down to 191, s = 255 lifts 0 to 63.
  return s <= 127 ? d - (128 - s) * d / 510 : d + (s - 128) * (255 - d) / 510;
}

struct SourceWhole {  // T is S
  uint32_t prep(uint32_t s) const { return s; }
  bool target(uint32_t, uint32_t s, uint32_t& t) const {
    t = s;
    return true;
  }
};

struct LumaOver {  // S only where D is darker
  struct Info {
    uint32_t s;
    int32_t luma;
  };
  Info prep(uint32_t s) const { return {s, luma(s)}; }
  bool target(uint32_t d, const Info& s, uint32_t& t) const {
    // The test is strict, so a destination of equal luma stays as it is.
    if (!(luma(d) < s.luma)) return false;  // source_brighter with the source's luma taken once
    t = s.s;
    return true;
  }
};

struct Reverse {
  uint32_t prep(uint32_t s) const { return s; }
  bool target(uint32_t d, uint32_t, uint32_t& t) const {
    t = reverse_colour(d);
    return true;
  }
};

// Packed HSV (double precision): the parts of S named by s_mask, the rest of D;
// shift_hue puts S's lightness in the hue place first.
struct HsvTarget {
  uint32_t s_mask;
  bool shift_hue;
  uint32_t prep(uint32_t s) const {
    uint32_t hsv = RGBToHSV(CPixel{s});
    return shift_hue ? lightness_as_hue(hsv) : hsv;
  }
  bool target(uint32_t d, uint32_t hs, uint32_t& t) const {
    t = hsv2rgb(CPixel{take_components(RGBToHSV(CPixel{d}), hs, s_mask)}).v;
    return true;
  }
};

// Packed HSB (integer): the parts of S named by s_mask, the rest of D.
struct HsbTarget {
  uint32_t s_mask;
  // Set only for the saturation method: a grey source then leaves D alone instead of draining its
  // colour.
  bool grey_source_stays;
  struct Info {
    uint32_t hsb;
    bool grey;
  };
  Info prep(uint32_t s) const {
    uint32_t hsb = rgb2hsb(CPixel{s});
    return {hsb, grey_in_hue_model(hsb)};
  }
  bool target(uint32_t d, const Info& s, uint32_t& t) const {
    if (grey_source_stays && s.grey) return false;
    t = hsb2rgb(CPixel{take_components(rgb2hsb(CPixel{d}), s.hsb, s_mask)}).v;
    return true;
  }
};

template <class Src, class W, class Target>
void apply_target(CPixel* dst, Src src, W wt, int n, const Target& tg) {
  if constexpr (Src::kFlat) {
    const auto info = tg.prep(src.c);
    for (int i = 0; i < n; ++i) {
      int32_t w = wt.weight(i);
      uint32_t t;
      // The weight is tested first, so uncovered pixels skip the conversion. The target sets t
      // only when it returns true, and mix must not be reached otherwise.
      if (w > 0 && tg.target(dst[i].v, info, t)) dst[i] = mix(dst[i], CPixel{t}, w);
    }
  } else {
    for (int i = 0; i < n; ++i) {
      int32_t w = wt.weight(i);
      uint32_t t;
      // prep sits behind the weight test as well, so a source pixel is read and converted only
      // where it is covered.
      if (w > 0 && tg.target(dst[i].v, tg.prep(src.at(i)), t)) dst[i] = mix(dst[i], CPixel{t}, w);
    }
  }
}

// Difference: each channel of D becomes |d - s'| with s' = s scaled by the weight.
template <class Src, class W>
void apply_difference(CPixel* dst, Src src, W wt, int n) {
  for (int i = 0; i < n; ++i) {
    int32_t w = wt.weight(i);
    // A zero weight would scale the source to 0, so skipping the pixel saves work and also passes
    // over negative weights.
    if (w <= 0) continue;
    const uint32_t d = dst[i].v;
    dst[i].v = (d & 0xFF000000u) | blend_rgb(d, src.at(i), [w](int dc, int sc) {
                 // Rounded to nearest over 65536: s = 200 at weight 0x4000 becomes 50, and at
                 // 0x10000 it stays 200. The largest sum, 255 * 65536 + 32768, fits easily in 32
                 // bits.
                 return difference_channel(dc, int((uint32_t(sc) * uint32_t(w) + 32768u) >> 16));
               });
  }
}

// Dissolve: one draw per pixel, covered or not; a covered pixel is replaced
// when its weight reaches the draw. Uncovered pixels never change.
template <class Src, class W>
void apply_dissolve(CPixel* dst, Src src, W wt, int n, bool keep_dst_top) {
  for (int i = 0; i < n; ++i) {
    // The draw comes before the weight test so that the stream moves on once per pixel whatever
    // the coverage; drawing only for covered pixels would change the pattern of all that follow.
    eng_rnd();
    int32_t r = (eng_rnd_seed() >> 12) & 0xFFFF;
    int32_t w = wt.weight(i);
    // r lies in 0..65535, so a weight of 0x10000 always takes the source. The separate test for w
    // <= 0 is needed because a draw of 0 would otherwise let a zero weight through.
    if (w <= 0 || w < r) continue;
    uint32_t s = src.at(i);
    dst[i].v = keep_dst_top ? (dst[i].v & 0xFF000000u) | (s & 0x00FFFFFFu) : s;
  }
}

// The methods that only differ in their target, and the tail shared by all
// procedures. Returns false for methods the caller handles itself.
template <class Src, class W>
bool apply_method(short method, CPixel* dst, Src src, W wt, int n) {
  // Callers ignore the result, so a method without a case here leaves the row untouched unless the
  // caller dealt with it beforehand.
  switch (method) {
    case kScanColorize:
      apply_target(dst, src, wt, n, HsvTarget{kColorizeFromSource, false});
      return true;
    case kScanReverse:
      apply_target(dst, src, wt, n, Reverse{});
      return true;
    case kScanLumaOver:
      apply_target(dst, src, wt, n, LumaOver{});
      return true;
    case kScanShiftHue:
      apply_target(dst, src, wt, n, HsvTarget{kShiftHueFromSource, true});
      return true;
    case kScanMultiply:
      apply_target(dst, src, wt, n, PerChannel<scan_multiply>{});
      return true;
    case kScanScreen:
      apply_target(dst, src, wt, n, PerChannel<scan_screen>{});
      return true;
    case kScanOverlay:
      apply_target(dst, src, wt, n, PerChannel<scan_overlay>{});
      return true;
    case kScanSoftLight:
      apply_target(dst, src, wt, n, PerChannel<scan_soft_light>{});
      return true;
    case kScanHardLight:
      apply_target(dst, src, wt, n, PerChannel<scan_hard_light>{});
      return true;
    case kScanDarken:
      apply_target(dst, src, wt, n, PerChannel<darken_channel>{});
      return true;
    case kScanLighten:
      apply_target(dst, src, wt, n, PerChannel<lighten_channel>{});
      return true;
    case kScanDifference:
      apply_difference(dst, src, wt, n);
      return true;
    case kScanHue:
      apply_target(dst, src, wt, n, HsbTarget{kHueFromSource, false});
      return true;
    case kScanSaturation:
      apply_target(dst, src, wt, n, HsbTarget{kSaturationFromSource, true});
      return true;
    case kScanColor:
      apply_target(dst, src, wt, n, HsbTarget{kColorFromSource, false});
      return true;
    case kScanLuminosity:
      apply_target(dst, src, wt, n, HsbTarget{kLuminosityFromSource, false});
      return true;
    default:
      return false;
  }
}

// Runs before any pixel is read. For dissolve it also means that a call with nothing to do takes
// no draws from the random stream.
inline bool call_does_nothing(short method, int32_t opacity, short count) {
  return opacity == 0 || method < 0 || method >= kScanMethodCount || count <= 0;
}

// Full-opacity normal method of composite_flat_color, which does not use mix.
void flat_full_opacity(CPixel* dst, CPixel color, const int32_t* coverage, int n) {
  // Black has its own loop with different rounding: it subtracts a truncated product, so results
  // round up, while the general loop below rounds down. A channel of 255 at coverage 65535 ends at
  // 1 here and at 0 there, so merging the loops would change pixels.
  if (color.Equal(kPixelBlack)) {
    for (int i = 0; i < n; ++i) {
      int32_t c = coverage[i];
      if (c > 0xFFFF) {
        // Full coverage clears the top byte too, whereas partial coverage keeps the destination's.
        dst[i].v = 0;
      } else if (c >= 0) {
        // c is at most 65535 here, so the half is at most 32767 and fits the 16-bit cast.
        int32_t h = int16_t(c >> 1);
        uint32_t d = dst[i].v, out = d & 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
          int32_t dc = int32_t((d >> shift) & 0xFF);
          out |= uint32_t(dc - ((dc * h) >> 15)) << shift;
        }
        dst[i].v = out;
      }
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    int32_t c = coverage[i];
    if (c <= 0) continue;
    if (c > 0xFFFF) {
      // Takes the colour's top byte as well; the partial blend below keeps the destination's.
      dst[i] = color;
      continue;
    }
    int32_t h = c >> 1;
    uint32_t d = dst[i].v, out = d & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      int32_t dc = int32_t((d >> shift) & 0xFF), cc = int32_t((color.v >> shift) & 0xFF);
      // The difference may be negative, and its right shift rounds downwards. From 100 towards 200
      // at coverage 0x8000, h is 16384 and the step is 50, giving 150.
      out |= uint32_t(dc + (((cc - dc) * h) >> 15)) << shift;
    }
    dst[i].v = out;
  }
}

}  // namespace

namespace {

// Only the scan column is used. A row's place in the table, not its number, becomes the index, so
// the rows must stay in layer method order.
#define COMPOSITE_METHOD(number, family, scan_role, scan, key) kScan##scan,
constexpr ScanMethod kScanOfMethod[] = {
#include "raster/combine/CompositeMethodTable.def"
};
#undef COMPOSITE_METHOD

}  // namespace

short scan_method_for_layer_method(short layer_method) {
  constexpr short kMethods = short(std::size(kScanOfMethod));
  // A layer method outside the table falls back to normal rather than being refused.
  return layer_method >= 0 && layer_method < kMethods ? kScanOfMethod[layer_method] : kScanNormal;
}

void composite_scan(short method, int32_t opacity, CPixel* dst, const CPixel* src, const int32_t* coverage,
                    short count) {
  if (call_does_nothing(method, opacity, count)) return;
  const Cov32 wt{coverage, opacity};
  const RunSrc s{src};
  if (method == kScanNormal) {
    if (opacity == kFull) {
      for (int i = 0; i < count; ++i) {
        int32_t c = coverage[i];
        // Coverage is used directly instead of through weight(), which would drop its lowest bit.
        // Full coverage copies the whole pixel, top byte included.
        if (c >= kFull) dst[i] = src[i];
        else if (c > 0) dst[i] = mix(dst[i], src[i], c);
      }
    } else {
      for (int i = 0; i < count; ++i) dst[i] = mix(dst[i], src[i], wt.weight(i));
    }
    return;
  }
  if (method == kScanDissolve) return apply_dissolve(dst, s, wt, count, false);
  apply_method(method, dst, s, wt, count);
}

void composite_scan8(short method, int32_t opacity, CPixel* dst, const CPixel* src,
                     const unsigned char* coverage, short count) {
  if (call_does_nothing(method, opacity, count)) return;
  const Cov8 wt{coverage, opacity};
  const RunSrc s{src};
  if (method == kScanNormal) {
    for (int i = 0; i < count; ++i) {
      unsigned c = coverage[i];
      if (c == 0) continue;
      // At full opacity, 255 copies the pixel outright because its widened weight, 65535, is short
      // of full. Lower cover is widened without the loss in weight(): 128 becomes 32896.
      if (opacity != kFull) dst[i] = mix(dst[i], src[i], wt.weight(i));
      else if (c == 255) dst[i] = src[i];
      else dst[i] = mix(dst[i], src[i], int32_t(c * 257));
    }
    return;
  }
  if (method == kScanDissolve) return apply_dissolve(dst, s, wt, count, false);
  apply_method(method, dst, s, wt, count);
}

void composite_flat_color(short method, int32_t opacity, CPixel* dst, CPixel color, const int32_t* coverage,
                          short count) {
  if (call_does_nothing(method, opacity, count)) return;
  const Cov32 wt{coverage, opacity};
  const FlatSrc s{color.v};
  if (method == kScanNormal) {
    // This path has its own rounding, so its results need not match those of mix at nearly full
    // opacity.
    if (opacity == kFull) return flat_full_opacity(dst, color, coverage, count);
    for (int i = 0; i < count; ++i) dst[i] = mix(dst[i], color, wt.weight(i));
    return;
  }
  if (method == kScanDissolve) return apply_dissolve(dst, s, wt, count, false);
  apply_method(method, dst, s, wt, count);
}

void composite_flat_color8(short method, int32_t opacity, CPixel* dst, CPixel color,
                           const unsigned char* coverage, short count) {
  if (call_does_nothing(method, opacity, count)) return;
  const Cov8 wt{coverage, opacity};
  const FlatSrc s{color.v};
  if (method == kScanNormal) {
    for (int i = 0; i < count; ++i) {
      unsigned c = coverage[i];
      if (c == 0) continue;
      // Unlike composite_flat_color, full cover here replaces only the RGB and keeps the
      // destination's top byte.
      if (opacity != kFull) dst[i] = mix(dst[i], color, wt.weight(i));
      else if (c == 255) dst[i].v = (dst[i].v & 0xFF000000u) | (color.v & 0x00FFFFFFu);
      else dst[i] = mix(dst[i], color, int32_t(c * 257));
    }
    return;
  }
  // The only caller that keeps the destination's top byte in dissolve, in line with its normal
  // method above.
  if (method == kScanDissolve) return apply_dissolve(dst, s, wt, count, true);
  apply_method(method, dst, s, wt, count);
}

void composite_overlay_flat_color(short method, int32_t opacity, CPixel* dst, CPixel color, short count) {
  if (call_does_nothing(method, opacity, count)) return;
  const NoCov wt{opacity};
  const FlatSrc s{color.v};
  if (method == kScanNormal) {
    for (int i = 0; i < count; ++i) dst[i] = opacity == kFull ? color : mix(dst[i], color, opacity);
    return;
  }
  if (method == kScanDissolve) return apply_dissolve(dst, s, wt, count, false);
  // Must come before apply_method, which has a difference case of its own that would scale the
  // colour again for each pixel.
  if (method == kScanDifference) {
    // The weight is the same for every pixel: scale the colour once.
    uint32_t scaled = 0;
    // Same rounding as apply_difference, so both give the same pixels for the same weight. The top
    // byte of scaled stays 0, and the loop below keeps the destination's.
    for (int shift = 0; shift <= 16; shift += 8)
      scaled |= ((((color.v >> shift) & 0xFF) * uint32_t(opacity) + 32768u) >> 16) << shift;
    for (int i = 0; i < count; ++i) {
      const uint32_t d = dst[i].v;
      dst[i].v = (d & 0xFF000000u) | blend_rgb(d, scaled, difference_channel);
    }
    return;
  }
  apply_method(method, dst, s, wt, count);
}
