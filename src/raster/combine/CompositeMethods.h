// The combine procedures: one per composite-method family and mask mode.
// Each combines src[0..count-1] onto dst[0..count-1] in place; a count of 0 or
// less does nothing. The mask-keeping procedures leave every destination top
// byte as it was; the *_mask_flat_alpha ones compute a new transparency.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

using FloatCombineProc = void (*)(pixel_word* dst, pixel_word* src, short count);

#define JOT_FC_ALPHA_DECL(f) void RIP_fc_##f##_mask_flat_alpha(pixel_word* dst, pixel_word* src, short count);
#define JOT_FC_ALPHA_DECL_OVER(f) JOT_FC_ALPHA_DECL(f)
#define JOT_FC_ALPHA_DECL_OWN(f) JOT_FC_ALPHA_DECL(f)
#define JOT_FC_ALPHA_DECL_NONE(f)
#define COMPOSITE_FAMILY(f, alpha)                                               \
  void RIP_fc_##f##_mask_flat(pixel_word* dst, pixel_word* src, short count);    \
  void RIP_fc_##f##_mask_norm(pixel_word* dst, pixel_word* src, short count);    \
  void RIP_fc_##f##_mask_inv(pixel_word* dst, pixel_word* src, short count);     \
  void RIP_fc_##f##_invmask_flat(pixel_word* dst, pixel_word* src, short count); \
  void RIP_fc_##f##_invmask_norm(pixel_word* dst, pixel_word* src, short count); \
  void RIP_fc_##f##_invmask_inv(pixel_word* dst, pixel_word* src, short count);  \
  void RIP_fc_##f##_unmask_flat(pixel_word* dst, pixel_word* src, short count);  \
  void RIP_fc_##f##_unmask_norm(pixel_word* dst, pixel_word* src, short count);  \
  void RIP_fc_##f##_unmask_inv(pixel_word* dst, pixel_word* src, short count);   \
  JOT_FC_ALPHA_DECL_##alpha(f)
#include "raster/combine/CompositeFamilies.def"
#undef COMPOSITE_FAMILY
#undef JOT_FC_ALPHA_DECL
#undef JOT_FC_ALPHA_DECL_OVER
#undef JOT_FC_ALPHA_DECL_OWN
#undef JOT_FC_ALPHA_DECL_NONE

// Show the source's mask as grey instead of its colour; do nothing.
void RIP_fc_viewmask_flat(pixel_word* dst, pixel_word* src, short count);
void RIP_fc_max_viewmask_flat(pixel_word* dst, pixel_word* src, short count);
void RIP_fc_zero_opacity(pixel_word* dst, pixel_word* src, short count);

// The gel-cover pixel of the alpha-computing procedure at the combine opacity.
pixel_word colormix_gelcover_alpha(pixel_word d, pixel_word s);

// Dissolve pattern: a fixed hash of the pixel position, so redrawing a run
// gives the same pixels. Every dissolve procedure advances DissolveSeedX by
// one per pixel; the fast ones draw a pixel's value from its position (the run's
// start plus its index) and move the position on once a run.
extern int32_t DissolveSeedX;
extern int32_t DissolveSeedY;
void SetDissolvePosition(int x, int y);
uint16_t GetDissolveValue();

// The mixing steps of the hash on a packed position, for one word (Words =
// uint32_t, Ints = int32_t) or for vector lanes alike; the shifts by 10 and 6
// are arithmetic.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"  // inlined always: no vector crosses a call
template <class Words, class Ints>
[[gnu::always_inline]] inline Words dissolve_mix(Words k) {
  k += ~(k << 15);
  k ^= Words(Ints(k) >> 10);
  k *= 9u;
  k ^= Words(Ints(k) >> 6);
  k += ~(k << 11);
  return (k ^ (k >> 16)) & 0xFFFFu;
}
#pragma GCC diagnostic pop

[[gnu::always_inline]] inline uint16_t hash(short x, short y) {
  return uint16_t(dissolve_mix<uint32_t, int32_t>((uint32_t(uint16_t(x)) << 16) + uint32_t(int32_t(y))));
}

// The pattern's value at a position as the dissolve procedures read it.
[[gnu::always_inline]] inline uint16_t dissolve_draw(int32_t x, int32_t y) {
  return hash(short(x), short(y));
}

// The family index of every procedure family, in the .def order.
enum CompositeFamily : int {
#define COMPOSITE_FAMILY(f, alpha) kFamily_##f,
#include "raster/combine/CompositeFamilies.def"
#undef COMPOSITE_FAMILY
  kCompositeFamilyCount
};

// Item and background mask modes as the procedure names spell them.
enum ItemMaskMode : int { kItemMask, kItemInvMask, kItemUnmask };
enum BackgroundMaskMode : int { kBackgroundFlat, kBackgroundNorm, kBackgroundInv };

// The mask-keeping procedure of a family for one item and background mode.
FloatCombineProc RIP_fc_member(CompositeFamily family, ItemMaskMode item, BackgroundMaskMode background);
// The alpha-computing procedure of a family (none for max).
FloatCombineProc RIP_fc_alpha_member(CompositeFamily family);

// Which procedures the two lookups above give. Normally the fast ones (built
// for AVX2 as well, picked at load time where the processor has it). Forcing
// the scalar form gives the fast procedures built for the plain instruction
// set; forcing the general combine gives procedures that work pixel by pixel
// through the same family formulas with no shortcut, which the fast ones must
// match exactly. The general combine wins when both are forced.
void set_force_scalar_combine(bool force);
void set_force_general_combine(bool force);

bool general_combine_forced();

// The weight (0..65535) that the mask modes give a source pixel over a
// destination pixel, from their top bytes: the layer's cover (1 - Ts, Ts or 1)
// times the background's (Td, 1 - Td or 1), times the opacity when the family
// applies it; exact and rounded. The general combine's own reckoning.
uint32_t RIP_fc_general_weight(ItemMaskMode item, BackgroundMaskMode background, bool with_opacity,
                               uint32_t source_top, uint32_t dest_top, uint32_t opacity);
