#include "raster/CombineSetup.h"

namespace {

constexpr int kNoFamily = -1;

// Method number -> family. The normal method (0, and its twin 8) switches to
// the max family at full opacity.
constexpr int kMethodFamily[kCompositeMethodCount] = {
    kFamily_opacity,    // 0 normal
    kFamily_dye,        // 1
    kFamily_colorize,   // 2
    kFamily_rev,        // 3
    kFamily_mul,        // 4
    kFamily_zb,         // 5
    kFamily_psc,        // 6
    kNoFamily,          // 7
    kFamily_opacity,    // 8
    kFamily_dissolve,   // 9
    kNoFamily,          // 10
    kFamily_mul,        // 11
    kFamily_screen,     // 12
    kFamily_overlay,    // 13
    kFamily_soft_light, // 14
    kFamily_hard_light, // 15
    kNoFamily,          // 16
    kFamily_darken,     // 17
    kFamily_lighten,    // 18
    kFamily_difference, // 19
    kNoFamily,          // 20
    kFamily_hue,        // 21
    kFamily_saturation, // 22
    kFamily_color,      // 23
    kFamily_luminosity, // 24
    kFamily_gelcover,   // 25
};

CompositeFamily family_or_normal(short method, unsigned short opacity) {
  CompositeFamily family;
  if (!RIP_composite_method_family(method, opacity, &family)) {
    RIP_composite_method_family(kCompositeMethodNormal, opacity, &family);
  }
  return family;
}

}  // namespace

bool RIP_composite_method_family(short method, unsigned short opacity, CompositeFamily* family) {
  if (method < 0 || method >= kCompositeMethodCount || kMethodFamily[method] == kNoFamily) return false;
  int f = kMethodFamily[method];
  if (f == kFamily_opacity && opacity == 65535) f = kFamily_max;
  *family = CompositeFamily(f);
  return true;
}

CombineSelection RIP_select_combine(unsigned short opacity, bool view_mask, short method, bool item_mask,
                                    bool item_inverted, bool background_mask, bool background_inverted,
                                    bool alpha) {
  if (opacity == 0) return {RIP_fc_zero_opacity, nullptr};
  if (view_mask && !alpha) {
    return {opacity == 65535 ? RIP_fc_max_viewmask_flat : RIP_fc_viewmask_flat, nullptr};
  }
  const CompositeFamily family = family_or_normal(method, opacity);
  auto* coords = family == kFamily_dissolve ? SetDissolvePosition : nullptr;
  const BackgroundMaskMode background =
      !background_mask ? kBackgroundFlat : (background_inverted ? kBackgroundInv : kBackgroundNorm);
  const ItemMaskMode item = !item_mask ? kItemUnmask : (item_inverted ? kItemInvMask : kItemMask);
  if (alpha && item == kItemMask && background == kBackgroundFlat) {
    // max has no alpha member: the opacity one serves every opacity.
    return {RIP_fc_alpha_member(family == kFamily_max ? kFamily_opacity : family), coords};
  }
  return {RIP_fc_member(family, item, background), coords};
}

CombineSelection RIP_select_shape_combine(unsigned short opacity, short method) {
  if (opacity == 0) return {RIP_fc_zero_opacity, nullptr};
  if (method == kCompositeMethodGelCover) method = kCompositeMethodNormal;
  return {RIP_fc_member(family_or_normal(method, opacity), kItemMask, kBackgroundFlat), nullptr};
}

unsigned short IRIPCombine::float_combine_opacity = 0;
FloatCombineProc IRIPCombine::float_combine_proc = nullptr;
void (*IRIPCombine::set_combine_coords)(int, int) = nullptr;

void IRIPCombine::float_combine_setup(unsigned short opacity, bool view_mask, short method, bool item_mask,
                                      bool item_inverted, bool background_mask, bool background_inverted,
                                      bool alpha) {
  const CombineSelection chosen = RIP_select_combine(opacity, view_mask, method, item_mask, item_inverted,
                                                     background_mask, background_inverted, alpha);
  float_combine_opacity = opacity;
  float_combine_proc = chosen.proc;
  set_combine_coords = chosen.coords;
}

void IRIPCombine::float_combine_setup_shapes(unsigned short opacity, short method) {
  const CombineSelection chosen = RIP_select_shape_combine(opacity, method);
  float_combine_opacity = opacity;
  float_combine_proc = chosen.proc;
  set_combine_coords = chosen.coords;
}
