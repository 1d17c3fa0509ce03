// The mask-keeping combine procedures: every family x item mode x background
// mode, generated from one loop. Each procedure turns the source's and the
// destination's mask bytes and the combine opacity into a 16-bit weight, works
// out the family's colour and blends the destination towards it; the
// destination's top byte is kept.
//
// The weights and the ÷255 blends are exact and rounded, so an opaque source at
// full opacity weighs 65535 and white multiplied by white stays white.

#include <algorithm>

#include "raster/BlendChannels.h"
#include "raster/ColourRoutines.h"
#include "raster/CombineSetup.h"
#include "raster/CompositeMethods.h"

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

// ---- family colours ----------------------------------------------------------
// Each family gives apply(context, d, s, w) -> the new RGB (top byte 0). Families that
// blend towards a colour give colour(d, s) and use blend_towards.

template <class F>
[[gnu::always_inline]] inline pixel_word blend_towards(pixel_word d, pixel_word s, uint32_t w) {
  return RIP_mix_colors(d, F::colour(d, s), uint16_t(w));
}

template <class PerChannel>
[[gnu::always_inline]] inline pixel_word per_channel(pixel_word d, pixel_word s, PerChannel fn) {
  pixel_word out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    out |= pixel_word(fn(int((d >> shift) & 0xFF), int((s >> shift) & 0xFF))) << shift;
  }
  return out;
}

[[gnu::always_inline]] inline int luma(pixel_word c) {
  return 30 * int((c >> 16) & 0xFF) + 59 * int((c >> 8) & 0xFF) + 11 * int(c & 0xFF);
}

// Context: what a family reads once per run (the dye tables); empty for most.
struct Base {
  struct Context {};
  static Context context() { return {}; }
  static constexpr bool kWithOpacity = true;
  static constexpr bool kKeepsUnderClearMaskFlat = false;  // mask/flat: Ts = 255 leaves d untouched
  static constexpr bool kGreyTestInvMaskInv = true;
  [[gnu::always_inline]] static bool leaves(pixel_word, pixel_word) { return false; }
};

template <class F>
struct Blend : Base {
  [[gnu::always_inline]] static pixel_word apply(const Base::Context&, pixel_word d, pixel_word s,
                                                 uint32_t w) {
    return blend_towards<F>(d, s, w);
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
    return RIP_hsv2rgb((RIP_rgb2hsv(d) & 0x0000FFFF) | (RIP_rgb2hsv(s) & 0xFFFF0000));
  }
};
struct psc_f : Blend<psc_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return RIP_hsv2rgb((RIP_rgb2hsv(d) & 0x00FFFFFF) | ((RIP_rgb2hsv(s) & 0x0000FF00) << 16));
  }
};
struct rev_f : Blend<rev_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word) { return ~d & 0x00FFFFFF; }
};
struct mul_f : Blend<mul_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return per_channel(
        d, s, [](int dc, int sc) __attribute__((always_inline)) { return multiply_channel(dc, sc); });
  }
};
struct zb_f : Blend<zb_f> {
  [[gnu::always_inline]] static bool leaves(pixel_word d, pixel_word s) { return !(luma(d) < luma(s)); }
  [[gnu::always_inline]] static pixel_word colour(pixel_word, pixel_word s) { return s; }
};
struct screen_f : Blend<screen_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return per_channel(
        d, s, [](int dc, int sc) __attribute__((always_inline)) { return screen_channel(dc, sc); });
  }
};
struct overlay_f : Blend<overlay_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return per_channel(
        d, s, [](int dc, int sc) __attribute__((always_inline)) { return hard_light_channel(sc, dc); });
  }
};
struct hard_light_f : Blend<hard_light_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return per_channel(
        d, s, [](int dc, int sc) __attribute__((always_inline)) { return hard_light_channel(dc, sc); });
  }
};
struct soft_light_f : Blend<soft_light_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return per_channel(
        d, s, [](int dc, int sc) __attribute__((always_inline)) { return soft_light_channel(dc, sc); });
  }
};
struct darken_f : Blend<darken_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return per_channel(
        d, s, [](int dc, int sc) __attribute__((always_inline)) { return std::min(dc, sc); });
  }
};
struct lighten_f : Blend<lighten_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return per_channel(
        d, s, [](int dc, int sc) __attribute__((always_inline)) { return std::max(dc, sc); });
  }
};
// The source scaled by the weight, then the absolute difference.
struct difference_f : Base {
  [[gnu::always_inline]] static pixel_word apply(const Context&, pixel_word d, pixel_word s, uint32_t w) {
    return per_channel(
        d, s, [w](int dc, int sc) __attribute__((always_inline)) {
          const int t = int(div65535(uint32_t(sc) * w));
          return dc > t ? dc - t : t - dc;
        });
  }
};
struct hue_f : Blend<hue_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return RIP_hsb2rgb((RIP_rgb2hsb(d) & 0x00FFFFFF) | (RIP_rgb2hsb(s) & 0xFF000000));
  }
};
struct saturation_f : Blend<saturation_f> {
  static constexpr bool kGreyTestInvMaskInv = false;
  [[gnu::always_inline]] static bool leaves(pixel_word, pixel_word s) {
    return (RIP_rgb2hsb(s) & 0x00FF0000) == 0;
  }
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return RIP_hsb2rgb((RIP_rgb2hsb(d) & 0xFF00FFFF) | (RIP_rgb2hsb(s) & 0x00FF0000));
  }
};
struct color_f : Blend<color_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return RIP_hsb2rgb((RIP_rgb2hsb(d) & 0x0000FFFF) | (RIP_rgb2hsb(s) & 0xFFFF0000));
  }
};
struct luminosity_f : Blend<luminosity_f> {
  [[gnu::always_inline]] static pixel_word colour(pixel_word d, pixel_word s) {
    return RIP_hsb2rgb((RIP_rgb2hsb(d) & 0xFFFF00FF) | (RIP_rgb2hsb(s) & 0x0000FF00));
  }
};
// Whole source pixels at random, with the weight as the probability; a full
// weight always takes the source.
struct dissolve_f : Base {
  [[gnu::always_inline]] static pixel_word apply(const Context&, pixel_word d, pixel_word s, uint32_t w) {
    const uint32_t v = GetDissolveValue();
    return (w > v || w == 65535u ? s : d) & 0x00FFFFFF;
  }
};

// ---- the loop ----------------------------------------------------------------

template <class F, ItemMaskMode Item, BackgroundMaskMode Background>
[[gnu::always_inline]] inline void combine_run(pixel_word* __restrict dst, const pixel_word* __restrict src,
                                               short count) {
  const uint32_t op = IRIPCombine::float_combine_opacity;
  const typename F::Context context = F::context();
  constexpr bool kSkipClear =
      F::kKeepsUnderClearMaskFlat && Item == kItemMask && Background == kBackgroundFlat;
  // saturation's invmask/inv member blends towards a grey source like any other colour.
  constexpr bool kTestLeaves =
      F::kGreyTestInvMaskInv || !(Item == kItemInvMask && Background == kBackgroundInv);
  for (int i = 0; i < count; ++i) {
    const pixel_word s = src[i];
    const pixel_word d = dst[i];
    const uint32_t w = weight<Item, Background, F::kWithOpacity>(s >> 24, d >> 24, op);
    if constexpr (kSkipClear) {
      if ((s >> 24) == 255) continue;
    }
    if constexpr (kTestLeaves) {
      if (F::leaves(d, s)) continue;
    }
    dst[i] = (d & 0xFF000000) | F::apply(context, d, s, w);
  }
}

// The opaque copy of the max family: the source's colour, the destination's mask.
void copy_colour(pixel_word* __restrict dst, const pixel_word* __restrict src, short count) {
  for (int i = 0; i < count; ++i) dst[i] = (dst[i] & 0xFF000000) | (src[i] & 0x00FFFFFF);
}

}  // namespace

// ---- the named procedures ----------------------------------------------------

// Each procedure is also built for AVX2, picked at load time where the
// processor has it: the integer loops then run eight pixels at a time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define JOT_FC_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define JOT_FC_CLONES
#endif

#define JOT_FC_MEMBER(f, item, background, ItemMode, BackgroundMode)                                     \
  JOT_FC_CLONES void RIP_fc_##f##_##item##_##background(pixel_word* dst, pixel_word* src, short count) { \
    combine_run<f##_f, ItemMode, BackgroundMode>(dst, src, count);                                       \
  }
#define JOT_FC_FAMILY(f)                                         \
  JOT_FC_MEMBER(f, mask, flat, kItemMask, kBackgroundFlat)       \
  JOT_FC_MEMBER(f, mask, norm, kItemMask, kBackgroundNorm)       \
  JOT_FC_MEMBER(f, mask, inv, kItemMask, kBackgroundInv)         \
  JOT_FC_MEMBER(f, invmask, flat, kItemInvMask, kBackgroundFlat) \
  JOT_FC_MEMBER(f, invmask, norm, kItemInvMask, kBackgroundNorm) \
  JOT_FC_MEMBER(f, invmask, inv, kItemInvMask, kBackgroundInv)   \
  JOT_FC_MEMBER(f, unmask, norm, kItemUnmask, kBackgroundNorm)   \
  JOT_FC_MEMBER(f, unmask, inv, kItemUnmask, kBackgroundInv)
#define JOT_FC_UNMASK_FLAT(f) JOT_FC_MEMBER(f, unmask, flat, kItemUnmask, kBackgroundFlat)

#define COMPOSITE_FAMILY(f, kind) JOT_FC_FAMILY(f)
#include "raster/CompositeFamilies.def"
#undef COMPOSITE_FAMILY

// unmask/flat of every family but max (the one family without an alpha member), which copies.
#define COMPOSITE_FAMILY(f, kind) JOT_FC_UNMASK_FLAT_##kind(f)
#define JOT_FC_UNMASK_FLAT_ALPHA(f) JOT_FC_UNMASK_FLAT(f)
#define JOT_FC_UNMASK_FLAT_NO_ALPHA(f)
#include "raster/CompositeFamilies.def"
#undef COMPOSITE_FAMILY

void RIP_fc_max_unmask_flat(pixel_word* dst, pixel_word* src, short count) { copy_colour(dst, src, count); }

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

// ---- the member table --------------------------------------------------------

namespace {

#define COMPOSITE_FAMILY(f, kind)                                                    \
  {{RIP_fc_##f##_mask_flat, RIP_fc_##f##_mask_norm, RIP_fc_##f##_mask_inv},          \
   {RIP_fc_##f##_invmask_flat, RIP_fc_##f##_invmask_norm, RIP_fc_##f##_invmask_inv}, \
   {RIP_fc_##f##_unmask_flat, RIP_fc_##f##_unmask_norm, RIP_fc_##f##_unmask_inv}},
constexpr FloatCombineProc kMembers[kCompositeFamilyCount][3][3] = {
#include "raster/CompositeFamilies.def"
};
#undef COMPOSITE_FAMILY

}  // namespace

FloatCombineProc RIP_fc_member(CompositeFamily family, ItemMaskMode item, BackgroundMaskMode background) {
  return kMembers[family][item][background];
}

// ---- dissolve ----------------------------------------------------------------

int32_t DissolveSeedX = 1;
int32_t DissolveSeedY = 1;

void SetDissolvePosition(int x, int y) {
  DissolveSeedX = x;
  DissolveSeedY = y;
}

uint16_t hash(short x, short y) {
  uint32_t k = (uint32_t(uint16_t(x)) << 16) + uint32_t(int32_t(y));
  k += ~(k << 15);
  k ^= uint32_t(int32_t(k) >> 10);
  k *= 9u;
  k ^= uint32_t(int32_t(k) >> 6);
  k += ~(k << 11);
  return uint16_t((k ^ (k >> 16)) & 0xFFFF);
}

uint16_t GetDissolveValue() {
  const uint16_t v = hash(short(DissolveSeedX), short(DissolveSeedY));
  ++DissolveSeedX;
  return v;
}
