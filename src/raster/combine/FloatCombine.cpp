// The mask-keeping combine procedures: every family x item mode x background
// mode, generated from one loop. Each procedure turns the source's and the
// destination's mask bytes and the combine opacity into a 16-bit weight, works
// out the family's colour and blends the destination towards it; the
// destination's top byte is kept.
//
// The weights and the ÷255 blends are exact and rounded, so an opaque source at
// full opacity weighs 65535 and white multiplied by white stays white.
//
// Beside the fast procedures: the same families built for the plain instruction
// set only, and a general combine that works pixel by pixel with every mode
// decided at run time; the lookup gives either when forced, so tests can hold
// the fast procedures to the general ones.

#include <algorithm>
#include <type_traits>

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

// round(x / 65535) for x up to 65535 * 65535.
inline uint32_t div65535(uint32_t x) {
  const uint32_t t = x + 32768u;
  return (t + (t >> 16)) >> 16;
}

// A product of two mask bytes (0..65025) on the 0..65535 scale, rounded.
inline uint32_t scale_byte_product(uint32_t f) { return (f * 257u + 127u) / 255u; }

// ---- weights ---------------------------------------------------------------

template <ItemMaskMode Item, BackgroundMaskMode Background, bool WithOpacity>
[[gnu::always_inline]] inline uint32_t weight(uint32_t ts, uint32_t td, uint32_t op) {
  const uint32_t cover = Item == kItemMask ? 255u - ts : (Item == kItemInvMask ? ts : 255u);
  uint32_t w;
  if constexpr (Background == kBackgroundFlat) {
    if constexpr (Item == kItemUnmask) return WithOpacity ? op : 65535u;
    w = cover * 257u;
  } else {
    const uint32_t factor = Background == kBackgroundNorm ? td : 255u - td;
    w = Item == kItemUnmask ? factor * 257u : scale_byte_product(cover * factor);
  }
  if constexpr (WithOpacity) w = div65535(w * op);
  return w;
}

// ---- family formulas ------------------------------------------------------------
// Each family gives apply(context, d, s, w) -> the new RGB (top byte 0), from the
// shared formulas in BlendChannels.h. Families that blend towards a colour give
// colour(d, s) and use blend_towards. The fast and the general combine both call
// these; they differ only in how they reach the weight and walk the run.

template <class F>
[[gnu::always_inline]] inline pixel_word blend_towards(pixel_word d, pixel_word s, uint32_t w) {
  return RIP_mix_colors(d, F::colour(d, s), uint16_t(w));
}

[[gnu::always_inline]] inline pixel_word hsb_blend(pixel_word d, pixel_word s, uint32_t source_parts) {
  return rgb_of_hsb(take_components(hsb_of(d), hsb_of(s), source_parts));
}

// Context: what a family reads once per run (the dye tables); empty for most.
struct Base {
  struct Context {};
  static Context context() { return {}; }
  static constexpr bool kWithOpacity = true;
  static constexpr bool kKeepsUnderClearMaskFlat = false;  // mask/flat: Ts = 255 leaves d untouched
  static constexpr bool kGreyTestInvMaskInv = true;
  static constexpr bool kDrawsByPosition = false;  // dissolve: a draw from each pixel's position
  [[gnu::always_inline]] static bool leaves(pixel_word, pixel_word) { return false; }
  [[gnu::always_inline]] static LaneInts leaves_lanes(LaneWords) { return LaneInts{}; }
};

// Whether the family leaves the destination pixel as it is, in these mask modes.
template <class F>
[[gnu::always_inline]] inline bool keeps_destination(ItemMaskMode item, BackgroundMaskMode background,
                                                     pixel_word d, pixel_word s) {
  if (F::kKeepsUnderClearMaskFlat && item == kItemMask && background == kBackgroundFlat && (s >> 24) == 255)
    return true;
  // saturation's invmask/inv member blends towards a grey source like any other colour.
  if (!F::kGreyTestInvMaskInv && item == kItemInvMask && background == kBackgroundInv) return false;
  return F::leaves(d, s);
}

template <class F>
struct Blend : Base {
  [[gnu::always_inline]] static pixel_word apply(const Base::Context&, pixel_word d, pixel_word s,
                                                 uint32_t w) {
    return blend_towards<F>(d, s, w);
  }
};

// A separable family: the channel blend applied to red, green and blue.
template <int (*Channel)(int, int)>
struct SeparableBlend : Blend<SeparableBlend<Channel>> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return blend_rgb(
        d, s, [](int dc, int sc) __attribute__((always_inline)) { return Channel(dc, sc); });
  }
};

struct opacity_f : Blend<opacity_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word, pixel_word s) { return s; }
};
struct max_f : opacity_f {
  static constexpr bool kWithOpacity = false;
};
struct TableMix : Base {
  using Context = ColourMixTables;
  static Context context() { return RIP_colour_mix_tables(); }
};
struct dye_f : TableMix {
  static constexpr bool kKeepsUnderClearMaskFlat = true;
  [[gnu::always_inline]] static pixel_word apply(const Context& t, pixel_word d, pixel_word s, uint32_t w) {
    return RIP_colormix1_on(t, d, s, uint16_t(w));
  }
};
struct gelcover_f : TableMix {
  [[gnu::always_inline]] static pixel_word apply(const Context& t, pixel_word d, pixel_word s, uint32_t w) {
    return colormix_gelcover_on(t, d, s, uint16_t(w));
  }
};
struct colorize_f : Blend<colorize_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return RIP_hsv2rgb(take_components(RIP_rgb2hsv(d), RIP_rgb2hsv(s), kColorizeFromSource));
  }
};
struct psc_f : Blend<psc_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return RIP_hsv2rgb(
        take_components(RIP_rgb2hsv(d), lightness_as_hue(RIP_rgb2hsv(s)), kShiftHueFromSource));
  }
};
struct rev_f : Blend<rev_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word) { return reverse_colour(d); }
};
struct zb_f : Blend<zb_f> {
  [[gnu::always_inline]] static bool leaves(pixel_word d, pixel_word s) { return !source_brighter(d, s); }
  [[gnu::always_inline]] static pixel_word colour(pixel_word, pixel_word s) { return s; }
};
struct mul_f : SeparableBlend<multiply_channel> {};
struct screen_f : SeparableBlend<screen_channel> {};
struct overlay_f : SeparableBlend<overlay_channel> {};
struct hard_light_f : SeparableBlend<hard_light_channel> {};
struct soft_light_f : SeparableBlend<soft_light_channel> {};
struct darken_f : SeparableBlend<darken_channel> {};
struct lighten_f : SeparableBlend<lighten_channel> {};
// The source scaled by the weight, then the absolute difference.
struct difference_f : Base {
  [[gnu::always_inline]] static pixel_word apply(const Context&, pixel_word d, pixel_word s, uint32_t w) {
    return blend_rgb(
        d, s, [w](int dc, int sc) __attribute__((always_inline)) {
          return difference_channel(dc, int(div65535(uint32_t(sc) * w)));
        });
  }
};
struct hue_f : Blend<hue_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return hsb_blend(d, s, kHueFromSource);
  }
  [[gnu::always_inline]] static LaneWords colour_lanes(LaneWords d, LaneWords s) {
    return hsb_blend_lanes<kHueFromSource>(d, s);
  }
};
struct saturation_f : Blend<saturation_f> {
  static constexpr bool kGreyTestInvMaskInv = false;
  [[gnu::always_inline]] static bool leaves(pixel_word, pixel_word s) { return grey_colour(s); }
  [[gnu::always_inline]] static LaneInts leaves_lanes(LaneWords s) {
    const LaneWords g = (s >> 8) & 0xFFu;
    return ((s >> 16) & 0xFFu) == g && g == (s & 0xFFu);
  }
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return hsb_blend(d, s, kSaturationFromSource);
  }
  [[gnu::always_inline]] static LaneWords colour_lanes(LaneWords d, LaneWords s) {
    return hsb_blend_lanes<kSaturationFromSource>(d, s);
  }
};
struct color_f : Blend<color_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return hsb_blend(d, s, kColorFromSource);
  }
  [[gnu::always_inline]] static LaneWords colour_lanes(LaneWords d, LaneWords s) {
    return hsb_blend_lanes<kColorFromSource>(d, s);
  }
};
struct luminosity_f : Blend<luminosity_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return hsb_blend(d, s, kLuminosityFromSource);
  }
  [[gnu::always_inline]] static LaneWords colour_lanes(LaneWords d, LaneWords s) {
    return hsb_blend_lanes<kLuminosityFromSource>(d, s);
  }
};
// Whole source pixels at random, with the weight as the probability; a full
// weight always takes the source. The general combine draws through the
// pattern's running position, the fast loop from each pixel's own.
struct dissolve_f : Base {
  static constexpr bool kDrawsByPosition = true;
  [[gnu::always_inline]] static pixel_word apply_drawn(pixel_word d, pixel_word s, uint32_t w, uint32_t v) {
    return (w > v || w == 65535u ? s : d) & 0x00FFFFFF;
  }
  [[gnu::always_inline]] static pixel_word apply(const Context&, pixel_word d, pixel_word s, uint32_t w) {
    return apply_drawn(d, s, w, GetDissolveValue());
  }
};

// ---- the fast loop ----------------------------------------------------------

// Families whose colour has an eight-lane form.
template <class F>
constexpr bool kHasColourLanes = requires(LaneWords x) {
  F::colour_lanes(x, x);
};

template <class F, ItemMaskMode Item, BackgroundMaskMode Background>
[[gnu::always_inline]] inline void combine_run(pixel_word* __restrict dst, const pixel_word* __restrict src,
                                               short count) {
  if constexpr (!F::kWithOpacity && Item == kItemUnmask && Background == kBackgroundFlat) {
    // Full weight everywhere: the source's colour, the destination's mask.
    for (int i = 0; i < count; ++i) dst[i] = (dst[i] & 0xFF000000) | (src[i] & 0x00FFFFFF);
    return;
  }
  int i = 0;
  if constexpr (std::is_same_v<F, max_f> && Item == kItemMask && Background == kBackgroundFlat) {
    // Normal at full opacity: an opaque source weighs 65535, which takes its
    // colour outright, so eight opaque source pixels are copied under the
    // destination's mask bytes; others blend by their cover.
    for (; i + kLanes <= count; i += kLanes) {
      const LaneWords s = load_lanes(src + i), d = load_lanes(dst + i);
      const LaneWords top = d & 0xFF000000u;
      store_lanes(dst + i, all_opaque(src + i) ? top | s : top | mix_lanes(d, s, (255u - (s >> 24)) * 257u));
    }
  }
  const uint32_t op = IRIPCombine::float_combine_opacity;
  if constexpr (kHasColourLanes<F> && Background == kBackgroundFlat) {
    // The hue methods eight pixels a step: the weight of weight<> lane by lane.
    for (; i + kLanes <= count; i += kLanes) {
      const LaneWords s = load_lanes(src + i), d = load_lanes(dst + i);
      LaneWords w = LaneWords{} + (Item == kItemUnmask ? (F::kWithOpacity ? op : 65535u) : 0u);
      if constexpr (Item != kItemUnmask) {
        w = (Item == kItemMask ? 255u - (s >> 24) : s >> 24) * 257u;
        if constexpr (F::kWithOpacity) {
          const LaneWords t = w * op + 32768u;  // div65535, rounded
          w = (t + (t >> 16)) >> 16;
        }
      }
      const LaneWords out = (d & 0xFF000000u) | mix_lanes(d, F::colour_lanes(d, s), w);
      store_lanes(dst + i, F::leaves_lanes(s) ? d : out);
    }
  }
  const typename F::Context context = F::context();
  const int32_t x0 = DissolveSeedX, y0 = DissolveSeedY;
  for (; i < count; ++i) {
    const pixel_word s = src[i];
    const pixel_word d = dst[i];
    const uint32_t w = weight<Item, Background, F::kWithOpacity>(s >> 24, d >> 24, op);
    if (keeps_destination<F>(Item, Background, d, s)) continue;
    if constexpr (F::kDrawsByPosition) {
      dst[i] = (d & 0xFF000000) | F::apply_drawn(d, s, w, dissolve_draw(x0 + i, y0));
    } else {
      dst[i] = (d & 0xFF000000) | F::apply(context, d, s, w);
    }
  }
  if constexpr (F::kDrawsByPosition) {
    if (count > 0) DissolveSeedX = x0 + count;
  }
}

// The same loop built for the plain instruction set only, for the forced scalar form.
template <class F, ItemMaskMode Item, BackgroundMaskMode Background>
void scalar_run(pixel_word* dst, pixel_word* src, short count) {
  combine_run<F, Item, Background>(dst, src, count);
}

// ---- the general combine ---------------------------------------------------------
// One pixel at a time, every mode at run time through one weight expression.

template <class F>
[[gnu::noinline]] pixel_word general_pixel(const typename F::Context& context, ItemMaskMode item,
                                           BackgroundMaskMode background, pixel_word d, pixel_word s,
                                           uint32_t op) {
  const uint32_t w = RIP_fc_general_weight(item, background, F::kWithOpacity, s >> 24, d >> 24, op);
  if (keeps_destination<F>(item, background, d, s)) return d;
  return (d & 0xFF000000) | F::apply(context, d, s, w);
}

template <class F, ItemMaskMode Item, BackgroundMaskMode Background>
void general_run(pixel_word* dst, pixel_word* src, short count) {
  const uint32_t op = IRIPCombine::float_combine_opacity;
  const typename F::Context context = F::context();
  for (int i = 0; i < count; ++i) dst[i] = general_pixel<F>(context, Item, Background, dst[i], src[i], op);
}

bool force_scalar = false;
bool force_general = false;

}  // namespace

uint32_t RIP_fc_general_weight(ItemMaskMode item, BackgroundMaskMode background, bool with_opacity,
                               uint32_t source_top, uint32_t dest_top, uint32_t opacity) {
  const uint32_t cover = item == kItemMask ? 255 - source_top : (item == kItemInvMask ? source_top : 255);
  const uint32_t under =
      background == kBackgroundNorm ? dest_top : (background == kBackgroundInv ? 255 - dest_top : 255);
  // cover x under / 255² on the 0..65535 scale, rounded; then x opacity / 65535, rounded.
  const uint32_t w = (cover * under * 257 + 127) / 255;
  return with_opacity ? (w * opacity + 32767) / 65535 : w;
}

void set_force_scalar_combine(bool force) { force_scalar = force; }
void set_force_general_combine(bool force) { force_general = force; }
bool general_combine_forced() { return force_general; }

// ---- the named procedures ----------------------------------------------------

#define JOT_FC_MEMBER(f, item, background, ItemMode, BackgroundMode)                                     \
  JOT_FC_CLONES void RIP_fc_##f##_##item##_##background(pixel_word* dst, pixel_word* src, short count) { \
    combine_run<f##_f, ItemMode, BackgroundMode>(dst, src, count);                                       \
  }
#define COMPOSITE_FAMILY(f, alpha)                               \
  JOT_FC_MEMBER(f, mask, flat, kItemMask, kBackgroundFlat)       \
  JOT_FC_MEMBER(f, mask, norm, kItemMask, kBackgroundNorm)       \
  JOT_FC_MEMBER(f, mask, inv, kItemMask, kBackgroundInv)         \
  JOT_FC_MEMBER(f, invmask, flat, kItemInvMask, kBackgroundFlat) \
  JOT_FC_MEMBER(f, invmask, norm, kItemInvMask, kBackgroundNorm) \
  JOT_FC_MEMBER(f, invmask, inv, kItemInvMask, kBackgroundInv)   \
  JOT_FC_MEMBER(f, unmask, flat, kItemUnmask, kBackgroundFlat)   \
  JOT_FC_MEMBER(f, unmask, norm, kItemUnmask, kBackgroundNorm)   \
  JOT_FC_MEMBER(f, unmask, inv, kItemUnmask, kBackgroundInv)
#include "raster/combine/CompositeFamilies.def"
#undef COMPOSITE_FAMILY
#undef JOT_FC_MEMBER

void RIP_fc_viewmask_flat(pixel_word* dst, pixel_word* src, short count) {
  const unsigned short op = IRIPCombine::float_combine_opacity;
  for (int i = 0; i < count; ++i) {
    const pixel_word d = dst[i];
    dst[i] = (d & 0xFF000000) | RIP_mix_colors(d, (src[i] >> 24) * 0x010101u, op);
  }
}

void RIP_fc_max_viewmask_flat(pixel_word* dst, pixel_word* src, short count) {
  for (int i = 0; i < count; ++i) dst[i] = (dst[i] & 0xFF000000) | (src[i] >> 24) * 0x010101u;
}

void RIP_fc_zero_opacity(pixel_word*, pixel_word*, short) {}

// ---- the member tables ---------------------------------------------------------

namespace {

using MemberTable = FloatCombineProc[kCompositeFamilyCount][3][3];

#define COMPOSITE_FAMILY(f, alpha)                                                   \
  {{RIP_fc_##f##_mask_flat, RIP_fc_##f##_mask_norm, RIP_fc_##f##_mask_inv},          \
   {RIP_fc_##f##_invmask_flat, RIP_fc_##f##_invmask_norm, RIP_fc_##f##_invmask_inv}, \
   {RIP_fc_##f##_unmask_flat, RIP_fc_##f##_unmask_norm, RIP_fc_##f##_unmask_inv}},
constexpr MemberTable kMembers = {
#include "raster/combine/CompositeFamilies.def"
};
#undef COMPOSITE_FAMILY

#define JOT_FC_MODES(run, f)                                                              \
  {{run<f##_f, kItemMask, kBackgroundFlat>, run<f##_f, kItemMask, kBackgroundNorm>,       \
    run<f##_f, kItemMask, kBackgroundInv>},                                               \
   {run<f##_f, kItemInvMask, kBackgroundFlat>, run<f##_f, kItemInvMask, kBackgroundNorm>, \
    run<f##_f, kItemInvMask, kBackgroundInv>},                                            \
   {run<f##_f, kItemUnmask, kBackgroundFlat>, run<f##_f, kItemUnmask, kBackgroundNorm>,   \
    run<f##_f, kItemUnmask, kBackgroundInv>}},
#define COMPOSITE_FAMILY(f, alpha) JOT_FC_MODES(scalar_run, f)
constexpr MemberTable kScalarMembers = {
#include "raster/combine/CompositeFamilies.def"
};
#undef COMPOSITE_FAMILY
#define COMPOSITE_FAMILY(f, alpha) JOT_FC_MODES(general_run, f)
constexpr MemberTable kGeneralMembers = {
#include "raster/combine/CompositeFamilies.def"
};
#undef COMPOSITE_FAMILY
#undef JOT_FC_MODES

}  // namespace

FloatCombineProc RIP_fc_member(CompositeFamily family, ItemMaskMode item, BackgroundMaskMode background) {
  const MemberTable& table = force_general ? kGeneralMembers : (force_scalar ? kScalarMembers : kMembers);
  return table[family][item][background];
}

// ---- dissolve ----------------------------------------------------------------

int32_t DissolveSeedX = 1;
int32_t DissolveSeedY = 1;

void SetDissolvePosition(int x, int y) {
  DissolveSeedX = x;
  DissolveSeedY = y;
}

uint16_t GetDissolveValue() {
  const uint16_t v = hash(short(DissolveSeedX), short(DissolveSeedY));
  ++DissolveSeedX;
  return v;
}
