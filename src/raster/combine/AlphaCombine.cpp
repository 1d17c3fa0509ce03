// The alpha-computing combine procedures: the source over the destination in
// premultiplied single precision, replacing the whole destination pixel, its
// transparency included. Used when layers are merged into a layer that has
// transparency of its own; the blends are the usual separable and
// non-separable compositing formulas, the program's own methods (rev, zb,
// dissolve, dye, gel cover and the hue methods' colours) as written below.
//
// Full opacity (65535) scales the source by exactly 1.

#include <algorithm>
#include <cmath>

#include "raster/combine/BlendChannels.h"
#include "raster/colour/ColourRoutines.h"
#include "raster/combine/CombineSetup.h"
#include "raster/combine/CombineTargets.h"
#include "raster/combine/CompositeMethods.h"
#include "raster/combine/FloatLanes.h"
#include "raster/combine/HueLanes.h"

// The eight-lane helpers are all inlined: no vector crosses a call between the
// AVX2 and the plain builds, so GCC's note about the vector ABI does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

inline float opacity_factor() { return float(IRIPCombine::float_combine_opacity) / 65535.0f; }

struct Premultiplied {
  float a, c[3];  // c: red, green, blue
};

inline Premultiplied premultiplied(pixel_word p) {
  Premultiplied v;
  RIP_premultiply_alpha(p, v.a, v.c[0], v.c[1], v.c[2]);
  return v;
}

// ---- separable blends: co from (cs, cb, as, ab) ------------------------------
// Written once for a float and for eight lanes (FloatLanes.h) alike; inlined
// always, as lanes cross no call between the AVX2 and the plain builds.

struct opacity_a {
  template <class V>
  [[gnu::always_inline]] static V blend(V cs, V cb, V as, V) {
    return cs + (1 - as) * cb;
  }
};
struct mul_a {
  template <class V>
  [[gnu::always_inline]] static V blend(V cs, V cb, V as, V ab) {
    return cs * cb + cs * (1 - ab) + cb * (1 - as);
  }
};
struct screen_a {
  template <class V>
  [[gnu::always_inline]] static V blend(V cs, V cb, V, V) {
    return cs + cb - cs * cb;
  }
};
struct rev_a {
  template <class V>
  [[gnu::always_inline]] static V blend(V cs, V cb, V as, V ab) {
    return cb + as * ab - 2 * as * cb + cs * (1 - ab);
  }
};
struct darken_a {
  template <class V>
  [[gnu::always_inline]] static V blend(V cs, V cb, V as, V ab) {
    return as * cb > ab * cs ? cs + (1 - as) * cb : cb + (1 - ab) * cs;
  }
};
struct lighten_a {
  template <class V>
  [[gnu::always_inline]] static V blend(V cs, V cb, V as, V ab) {
    return ab * cs > as * cb ? cs + (1 - as) * cb : cb + (1 - ab) * cs;
  }
};
struct difference_a {
  template <class V>
  [[gnu::always_inline]] static V blend(V cs, V cb, V as, V ab) {
    return cs + cb - 2 * lesser(cs * ab, cb * as);
  }
};
// Hard light decided by the source; overlay is the same decided by the destination.
template <class V, class Upper>
[[gnu::always_inline]] inline V hard_light_blend(V cs, V cb, V as, V ab, Upper upper) {
  const V rest = cs * (1 - ab) + cb * (1 - as);
  return upper ? 2 * cs * cb + rest : as * ab - 2 * (ab - cb) * (as - cs) + rest;
}
struct overlay_a {
  template <class V>
  [[gnu::always_inline]] static V blend(V cs, V cb, V as, V ab) {
    return hard_light_blend(cs, cb, as, ab, ab > 2 * cb);
  }
};
struct hard_light_a {
  template <class V>
  [[gnu::always_inline]] static V blend(V cs, V cb, V as, V ab) {
    return hard_light_blend(cs, cb, as, ab, as > 2 * cs);
  }
};
struct soft_light_a {
  static float blend(float cs, float cb, float as, float ab) {
    if (ab == 0) return cs;  // nothing below: the blend terms vanish
    const float m = cb / ab;
    // A dark source (as > 2cs) darkens: f is negative there.
    if (as > 2 * cs) {
      const float f = (1 - m) * (2 * cs - as);
      return cb * (1 - as) + cs * (1 - ab) + (as + f) * cb;
    }
    if (ab >= 8 * cb) {
      const float f = (1 - m) * (2 * cs - as) * (3 - 8 * m);
      return cb * (1 - as) + cs * (1 - ab) + (as + f) * cb;
    }
    const double root = std::sqrt(double(m));
    return float(double(as) * cb + (2.0 * cs - as) * (root * ab - cb) + double(cs) * (1 - ab) +
                 double(cb) * (1 - as));
  }
};

// ---- non-separable blends: a blend colour from the two integer pixels --------

inline pixel_word hsb(pixel_word c) { return hsb_of(c & 0x00FFFFFF); }
inline pixel_word hsv(pixel_word c) { return RIP_rgb2hsv(c & 0x00FFFFFF); }

template <uint32_t SourceParts>
struct HsbBlend {
  static pixel_word colour(pixel_word d, pixel_word s) {
    return rgb_of_hsb(take_components(hsb(d), hsb(s), SourceParts));
  }
  [[gnu::always_inline]] static LaneWords colour_lanes(LaneWords d, LaneWords s) {
    return hsb_blend_lanes<SourceParts>(d & 0x00FFFFFFu, s & 0x00FFFFFFu);
  }
};
struct hue_a : HsbBlend<kHueFromSource> {};
struct saturation_a : HsbBlend<kSaturationFromSource> {};
struct color_a : HsbBlend<kColorFromSource> {};
struct luminosity_a : HsbBlend<kLuminosityFromSource> {};
struct colorize_a {
  static pixel_word colour(pixel_word d, pixel_word s) {
    return RIP_hsv2rgb(take_components(hsv(d), hsv(s), kColorizeFromSource));
  }
};
struct psc_a {
  static pixel_word colour(pixel_word d, pixel_word s) {
    return RIP_hsv2rgb(take_components(hsv(d), lightness_as_hue(hsv(s)), kShiftHueFromSource));
  }
};

template <class F>
concept SeparableBlend = requires(float x) {
  F::blend(x, x, x, x);
};

template <class F>
inline pixel_word source_over(pixel_word d, pixel_word s, float op) {
  Premultiplied src = premultiplied(s);
  const Premultiplied dst = premultiplied(d);
  RIP_ApplyOpacity(op, src.a, src.c[0], src.c[1], src.c[2]);
  const float as = src.a, ab = dst.a;
  float out[3];
  if constexpr (SeparableBlend<F>) {
    for (int i = 0; i < 3; ++i) out[i] = F::blend(src.c[i], dst.c[i], as, ab);
  } else {
    const pixel_word blend = F::colour(d, s);
    const float b[3] = {float((blend >> 16) & 0xFF) * kInv255, float((blend >> 8) & 0xFF) * kInv255,
                        float(blend & 0xFF) * kInv255};
    for (int i = 0; i < 3; ++i) out[i] = as * ab * b[i] + src.c[i] * (1 - ab) + dst.c[i] * (1 - as);
  }
  const float ao = as + ab - as * ab;
  return RIP_unpremultiply_alpha(ao, out[0], out[1], out[2]);
}

// Blends written for eight lanes as well as for one float.
template <class F>
concept LaneSeparableBlend = requires(LaneFloats x) {
  F::blend(x, x, x, x);
};

// source_over for eight pixels, lane for lane the same arithmetic; a
// non-separable family's blend colours in eight lanes where it has them, else
// pixel by pixel. Unscaled skips multiplying by an opacity of exactly 1, which
// changes nothing.
template <class F, bool Scaled = true>
[[gnu::always_inline]] inline LaneWords source_over_lanes(LaneWords d, LaneWords s, float op) {
  PremultipliedLanes src = premultiplied_lanes(s);
  const PremultipliedLanes dst = premultiplied_lanes(d);
  if constexpr (Scaled) apply_opacity_lanes(op, src);
  const LaneFloats as = src.a, ab = dst.a;
  LaneFloats out[3];
  if constexpr (LaneSeparableBlend<F>) {
    for (int i = 0; i < 3; ++i) out[i] = F::blend(src.c[i], dst.c[i], as, ab);
  } else {
    LaneWords blend;
    if constexpr (requires { F::colour_lanes(d, s); }) {
      blend = F::colour_lanes(d, s);
    } else {
      for (int k = 0; k < kLanes; ++k) blend[k] = F::colour(d[k], s[k]);
    }
    for (int i = 0; i < 3; ++i) {
      const LaneFloats b = lane_channel(blend, 16 - 8 * i) * kInv255;
      out[i] = as * ab * b + src.c[i] * (1 - ab) + dst.c[i] * (1 - as);
    }
  }
  return unpremultiplied_lanes(as + ab - as * ab, out);
}

// Families whose blend has no eight-lane form run pixel by pixel.
template <class F>
constexpr bool kRunsInLanes = LaneSeparableBlend<F> || !SeparableBlend<F>;

// The whole steps of eight of a run; gives where the tail starts.
template <class F, bool Scaled>
[[gnu::always_inline]] inline int over_lanes(pixel_word* dst, const pixel_word* src, int count, float op) {
  int i = 0;
  for (; i + kLanes <= count; i += kLanes)
    store_lanes(dst + i, source_over_lanes<F, Scaled>(load_lanes(dst + i), load_lanes(src + i), op));
  return i;
}

template <class F>
[[gnu::always_inline]] inline void over_run(pixel_word* dst, const pixel_word* src, short count) {
  const float op = opacity_factor();
  int i = 0;
  if constexpr (kRunsInLanes<F>)
    i = op == 1.0f ? over_lanes<F, false>(dst, src, count, op) : over_lanes<F, true>(dst, src, count, op);
  for (; i < count; ++i) dst[i] = source_over<F>(dst[i], src[i], op);
}

// The brighter pixel (by luma) goes on top. The opacity is the layer's, so it
// weakens the source wherever it lies: a brighter destination is not dimmed.
pixel_word zb_over(pixel_word d, pixel_word s, float op) {
  const bool source_on_top = source_brighter(d, s);
  Premultiplied source = premultiplied(s);
  RIP_ApplyOpacity(op, source.a, source.c[0], source.c[1], source.c[2]);
  const Premultiplied dest = premultiplied(d);
  const Premultiplied& top = source_on_top ? source : dest;
  const Premultiplied& below = source_on_top ? dest : source;
  float out[3];
  for (int i = 0; i < 3; ++i) out[i] = top.c[i] + (1 - top.a) * below.c[i];
  return RIP_unpremultiply_alpha(top.a + below.a - top.a * below.a, out[0], out[1], out[2]);
}

// A float index into the density table: truncated, 0 when not finite, kept inside.
inline unsigned char density_of(const ColourMixTables& t, float x) {
  if (!std::isfinite(x)) return RIP_density_at(t, 0);
  return RIP_density_at(t, long(std::clamp(x, -32768.0f, 32767.0f)));
}

inline pixel_word top_byte_of(float alpha) {
  const float t = alpha * -255.0f + 255.0f;
  if (!(t > 0.0f)) return 0;
  return t >= 255.0f ? 255u : pixel_word(t);
}

// What the two table mixes read of a pixel pair: the integer channels and the
// alphas, the source's scaled by the opacity.
struct TableMixInputs {
  short dc[3], sc[3];
  float ab, as;
};

TableMixInputs table_mix_inputs(pixel_word d, pixel_word s, float op) {
  TableMixInputs in;
  short td, ts;
  RIP_getARGB(d, td, in.dc[0], in.dc[1], in.dc[2]);
  RIP_getARGB(s, ts, in.sc[0], in.sc[1], in.sc[2]);
  in.ab = 1.0f + float(td) * kNegInv255;
  in.as = (1.0f + float(ts) * kNegInv255) * op;
  return in;
}

pixel_word dye_over(pixel_word d, pixel_word s, float op, const ColourMixTables& t) {
  const auto [dc, sc, ab, as] = table_mix_inputs(d, s, op);
  const float ao = ab + as - ab * as;
  const float k = (1.0f / ao) * 1024.0f;
  pixel_word out = top_byte_of(ao) << 24;
  for (int i = 0; i < 3; ++i) {
    // Absorptions layer where both paints are, each alone elsewhere; the
    // shared part uses the plain absorptions (the alphas weigh it once).
    const float b = float(t.absorption[dc[i]]) * (1.0f / 1024.0f);
    const float a = float(t.absorption[sc[i]]) * (1.0f / 1024.0f);
    const float x = ((a + b) * (as * ab) + b * ab * (1 - as) + a * as * (1 - ab)) * k;
    out |= pixel_word(density_of(t, x)) << (16 - 8 * i);
  }
  return out;
}

// An index into the absorption table from a channel value in float: to the
// nearest step (single precision lands just below whole values), 0 when not finite.
inline short absorption_of(const ColourMixTables& t, float y) {
  if (!std::isfinite(y)) return RIP_absorption_at(t, 0);
  return RIP_absorption_at(t, std::lround(std::clamp(y, -32768.0f, 32767.0f)));
}

}  // namespace

namespace {

pixel_word gelcover_over(pixel_word d, pixel_word s, float op, const ColourMixTables& t) {
  const auto [dc, sc, ab, as] = table_mix_inputs(d, s, op);
  // Cover by the square of the source's alpha...
  const float p = as * as;
  const float q = 1 - p;
  const float ac = ab + p - ab * p;
  // ...then dye with the rest.
  const float g = as - p;
  const float af = g + ac - ac * g;
  const float k = (1.0f / af) * 1024.0f;
  pixel_word out = top_byte_of(af) << 24;
  for (int i = 0; i < 3; ++i) {
    const float y = (float(sc[i]) * kInv255 * p + float(dc[i]) * kInv255 * ab * q) * (255.0f / ac);
    const float cc = float(absorption_of(t, y)) * (1.0f / 1024.0f);
    const float gg = float(t.absorption[sc[i]]) * (1.0f / 1024.0f);
    const float x = ((cc + gg) * (ac * g) + cc * ac * (1 - g) + gg * g * (1 - ac)) * k;
    out |= pixel_word(density_of(t, x)) << (16 - 8 * i);
  }
  return out;
}

}  // namespace

pixel_word colormix_gelcover_alpha(pixel_word d, pixel_word s) {
  return gelcover_over(d, s, opacity_factor(), RIP_colour_mix_tables());
}

// The families whose alpha member is the plain source-over with their blend.
#define COMPOSITE_FAMILY(f, alpha) JOT_FC_ALPHA_DEFINE_##alpha(f)
#define JOT_FC_ALPHA_DEFINE_OVER(f)                                                                \
  JOT_FC_CLONES void RIP_fc_##f##_mask_flat_alpha(pixel_word* dst, pixel_word* src, short count) { \
    over_run<f##_a>(dst, src, count);                                                              \
  }
#define JOT_FC_ALPHA_DEFINE_OWN(f)
#define JOT_FC_ALPHA_DEFINE_NONE(f)
#include "raster/combine/CompositeFamilies.def"
#undef COMPOSITE_FAMILY
#undef JOT_FC_ALPHA_DEFINE_OVER
#undef JOT_FC_ALPHA_DEFINE_OWN
#undef JOT_FC_ALPHA_DEFINE_NONE

void RIP_fc_zb_mask_flat_alpha(pixel_word* dst, pixel_word* src, short count) {
  const float op = opacity_factor();
  for (int i = 0; i < count; ++i) dst[i] = zb_over(dst[i], src[i], op);
}

// Combined by the opacity formula where the source's weight reaches the drawn
// value. The weight is the mask-keeping procedures' own, exact and rounded, so an
// opaque source at full opacity is always taken.
// Each pixel's draw comes from its position; eight at a time, every lane is
// combined and the drawn ones kept.
JOT_FC_CLONES void RIP_fc_dissolve_mask_flat_alpha(pixel_word* dst, pixel_word* src, short count) {
  const uint32_t op = IRIPCombine::float_combine_opacity;
  const float factor = opacity_factor();
  const int32_t x0 = DissolveSeedX, y0 = DissolveSeedY;
  int i = 0;
  const LaneInts steps = {0, 1, 2, 3, 4, 5, 6, 7};
  for (; i + kLanes <= count; i += kLanes) {
    const LaneWords s = load_lanes(src + i), d = load_lanes(dst + i);
    // hash(short(x), short(y)) for the eight positions x0 + i + k.
    const LaneWords xs = LaneWords(x0 + i + steps) & 0xFFFFu;
    const LaneWords v = dissolve_mix<LaneWords, LaneInts>((xs << 16) + uint32_t(int32_t(short(y0))));
    // The mask-keeping weight, exact and rounded; the constant divisor multiplies out.
    const LaneWords w = ((255u - (s >> 24)) * 257u * op + 32767u) / 65535u;
    store_lanes(dst + i, w >= v ? source_over_lanes<opacity_a>(d, s, factor) : d);
  }
  for (; i < count; ++i) {
    const uint32_t v = dissolve_draw(x0 + i, y0);
    const uint32_t w = ((255u - (src[i] >> 24)) * 257u * op + 32767u) / 65535u;
    if (w >= v) dst[i] = source_over<opacity_a>(dst[i], src[i], factor);
  }
  if (count > 0) DissolveSeedX = x0 + count;
}

void RIP_fc_dye_mask_flat_alpha(pixel_word* dst, pixel_word* src, short count) {
  const float op = opacity_factor();
  const ColourMixTables t = RIP_colour_mix_tables();
  for (int i = 0; i < count; ++i) dst[i] = dye_over(dst[i], src[i], op, t);
}

void RIP_fc_gelcover_mask_flat_alpha(pixel_word* dst, pixel_word* src, short count) {
  const float op = opacity_factor();
  const ColourMixTables t = RIP_colour_mix_tables();
  for (int i = 0; i < count; ++i) dst[i] = gelcover_over(dst[i], src[i], op, t);
}

// ---- the general alpha combine and the member tables ---------------------------

namespace {

// One pixel through its family's formula, the family decided at run time.
[[gnu::noinline]] pixel_word general_alpha_pixel(CompositeFamily family, pixel_word d, pixel_word s) {
  const float op = opacity_factor();
  switch (family) {
#define COMPOSITE_FAMILY(f, alpha) JOT_FC_GENERAL_CASE_##alpha(f)
#define JOT_FC_GENERAL_CASE_OVER(f) \
  case kFamily_##f:                 \
    return source_over<f##_a>(d, s, op);
#define JOT_FC_GENERAL_CASE_OWN(f)
#define JOT_FC_GENERAL_CASE_NONE(f)
#include "raster/combine/CompositeFamilies.def"
#undef COMPOSITE_FAMILY
#undef JOT_FC_GENERAL_CASE_OVER
#undef JOT_FC_GENERAL_CASE_OWN
#undef JOT_FC_GENERAL_CASE_NONE
    case kFamily_zb:
      return zb_over(d, s, op);
    case kFamily_dye:
      return dye_over(d, s, op, RIP_colour_mix_tables());
    case kFamily_gelcover:
      return gelcover_over(d, s, op, RIP_colour_mix_tables());
    case kFamily_dissolve: {
      const uint32_t v = GetDissolveValue();
      const uint32_t w = RIP_fc_general_weight(kItemMask, kBackgroundFlat, true, s >> 24, d >> 24,
                                               IRIPCombine::float_combine_opacity);
      return w >= v ? source_over<opacity_a>(d, s, op) : d;
    }
    default:
      return d;
  }
}

template <CompositeFamily Family>
void general_alpha_run(pixel_word* dst, pixel_word* src, short count) {
  for (int i = 0; i < count; ++i) dst[i] = general_alpha_pixel(Family, dst[i], src[i]);
}

constexpr FloatCombineProc kNoAlphaMember = nullptr;
#define JOT_FC_ALPHA_ENTRY_OVER(f) RIP_fc_##f##_mask_flat_alpha
#define JOT_FC_ALPHA_ENTRY_OWN(f) RIP_fc_##f##_mask_flat_alpha
#define JOT_FC_ALPHA_ENTRY_NONE(f) kNoAlphaMember
#define COMPOSITE_FAMILY(f, alpha) JOT_FC_ALPHA_ENTRY_##alpha(f),
constexpr FloatCombineProc kAlphaMembers[kCompositeFamilyCount] = {
#include "raster/combine/CompositeFamilies.def"
};
#undef COMPOSITE_FAMILY
#define JOT_FC_GENERAL_ENTRY(f) general_alpha_run<kFamily_##f>
#define COMPOSITE_FAMILY(f, alpha) JOT_FC_GENERAL_ENTRY_##alpha(f),
#define JOT_FC_GENERAL_ENTRY_OVER(f) JOT_FC_GENERAL_ENTRY(f)
#define JOT_FC_GENERAL_ENTRY_OWN(f) JOT_FC_GENERAL_ENTRY(f)
#define JOT_FC_GENERAL_ENTRY_NONE(f) kNoAlphaMember
constexpr FloatCombineProc kGeneralAlphaMembers[kCompositeFamilyCount] = {
#include "raster/combine/CompositeFamilies.def"
};
#undef COMPOSITE_FAMILY

}  // namespace

FloatCombineProc RIP_fc_alpha_member(CompositeFamily family) {
  return (general_combine_forced() ? kGeneralAlphaMembers : kAlphaMembers)[family];
}
