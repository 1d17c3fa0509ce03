/*
 * Chooses the procedure that combines a run of source pixels into the destination. A method number
 * is looked up in a table to give a family, and the family with the item and background mask modes
 * picks the procedure. The setup calls store the choice, the opacity and an optional position
 * setter in static members of IRIPCombine. The procedures read the opacity from there when they
 * run, so setup has to come first and a later setup replaces the earlier one.
 */
#include "raster/CombineSetup.h"

namespace {

// Negative, so it cannot be mistaken for a family, since families index the member table.
constexpr int kNoFamily = -1;

// Method number -> family, and the key by which the framework's merge-mode
// data source names the method (none for most). The normal method (0, and its
// twin 8) switches to the max family at full opacity.
struct MethodRow {
  int family;
  const char* key;
};
// The row's position is the method number, so rows must not be reordered or dropped. Methods may
// share a family: 4 and 11 both multiply, but only 11 can be found by key.
constexpr MethodRow kMethods[kCompositeMethodCount] = {
    {kFamily_opacity, "alg_opacity"},        // 0 normal
    {kFamily_dye, "alg_dye_absorption"},     // 1
    {kFamily_colorize, nullptr},             // 2
    {kFamily_rev, nullptr},                  // 3
    {kFamily_mul, nullptr},                  // 4
    {kFamily_zb, nullptr},                   // 5
    {kFamily_psc, nullptr},                  // 6
    {kNoFamily, nullptr},                    // 7
    {kFamily_opacity, nullptr},              // 8
    {kFamily_dissolve, "alg_dissolve"},      // 9
    {kNoFamily, nullptr},                    // 10
    {kFamily_mul, "alg_multiply"},           // 11
    {kFamily_screen, "alg_screen"},          // 12
    {kFamily_overlay, "alg_overlay"},        // 13
    {kFamily_soft_light, "alg_soft_light"},  // 14
    {kFamily_hard_light, "alg_hard_light"},  // 15
    {kNoFamily, nullptr},                    // 16
    {kFamily_darken, "alg_darken"},          // 17
    {kFamily_lighten, "alg_lighten"},        // 18
    {kFamily_difference, "alg_difference"},  // 19
    {kNoFamily, nullptr},                    // 20
    {kFamily_hue, nullptr},                  // 21
    {kFamily_saturation, nullptr},           // 22
    {kFamily_color, nullptr},                // 23
    {kFamily_luminosity, nullptr},           // 24
    {kFamily_gelcover, nullptr},             // 25
};

// Replaces a method without a family by the normal one: method 7 at opacity 65535 ends up in the
// max family.
CompositeFamily family_or_normal(short method, unsigned short opacity) {
  CompositeFamily family;
  if (!RIP_composite_method_family(method, opacity, &family)) {
    RIP_composite_method_family(kCompositeMethodNormal, opacity, &family);
  }
  return family;
}

}  // namespace

// Returns false and leaves *family unwritten for a number outside the table or a row without a
// family.
bool RIP_composite_method_family(short method, unsigned short opacity, CompositeFamily* family) {
  if (method < 0 || method >= kCompositeMethodCount || kMethods[method].family == kNoFamily) return false;
  int f = kMethods[method].family;
  // At 65535 scaling a weight by the opacity changes nothing, so the max family, which omits that
  // step, gives the same colours. At 65534 the opacity family is still used.
  if (f == kFamily_opacity && opacity == 65535) f = kFamily_max;
  *family = CompositeFamily(f);
  return true;
}

const char* RIP_composite_method_key(short method) {
  return method >= 0 && method < kCompositeMethodCount ? kMethods[method].key : nullptr;
}

// Rows without a key are skipped before the comparison, because a null pointer must not be turned
// into a string_view. Returns -1 when no row matches.
short RIP_composite_method_for_key(std::string_view key) {
  for (short m = 0; m < kCompositeMethodCount; ++m)
    if (kMethods[m].key && key == kMethods[m].key) return m;
  return -1;
}

// The cases are tested in order of precedence: zero opacity, then the mask view, then the method's
// own family.
CombineSelection RIP_select_combine(unsigned short opacity, bool view_mask, short method, bool item_mask,
                                    bool item_inverted, bool background_mask, bool background_inverted,
                                    bool alpha) {
  // A procedure that does nothing is returned rather than null, so the result can be called
  // without a test.
  if (opacity == 0) return {RIP_fc_zero_opacity, nullptr};
  if (view_mask && !alpha) {
    return {opacity == 65535 ? RIP_fc_max_viewmask_flat : RIP_fc_viewmask_flat, nullptr};
  }
  const CompositeFamily family = family_or_normal(method, opacity);
  // Dissolve draws its random values from a running position, so it alone needs the run's
  // coordinates set; the other families get null here.
  auto* coords = family == kFamily_dissolve ? SetDissolvePosition : nullptr;
  const BackgroundMaskMode background =
      !background_mask ? kBackgroundFlat : (background_inverted ? kBackgroundInv : kBackgroundNorm);
  const ItemMaskMode item = !item_mask ? kItemUnmask : (item_inverted ? kItemInvMask : kItemMask);
  // The alpha members serve just this pairing, a non-inverted item mask over a flat background.
  // Other alpha requests go on to the ordinary members below.
  if (alpha && item == kItemMask && background == kBackgroundFlat) {
    // max has no alpha member: the opacity one serves every opacity.
    return {RIP_fc_alpha_member(family == kFamily_max ? kFamily_opacity : family), coords};
  }
  return {RIP_fc_member(family, item, background), coords};
}

CombineSelection RIP_select_shape_combine(unsigned short opacity, short method) {
  if (opacity == 0) return {RIP_fc_zero_opacity, nullptr};
  // Shapes have no gel cover of their own; the method is treated as normal before the family is
  // looked up.
  if (method == kCompositeMethodGelCover) method = kCompositeMethodNormal;
  return {RIP_fc_member(family_or_normal(method, opacity), kItemMask, kBackgroundFlat), nullptr};
}

// Shared by all combines in the process: a procedure reads the opacity at the start of its run,
// not when it is chosen.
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
  // May be null, so test it before calling.
  set_combine_coords = chosen.coords;
}

void IRIPCombine::float_combine_setup_shapes(unsigned short opacity, short method) {
  const CombineSelection chosen = RIP_select_shape_combine(opacity, method);
  float_combine_opacity = opacity;
  float_combine_proc = chosen.proc;
  set_combine_coords = chosen.coords;
}
