/*
 * Resolves a layer's settings in two steps: the method number picks a family from a table expanded
 * from the .def list, then the family and mask modes pick one procedure. The selection functions
 * are free of state and only return their choice. The set-up methods store that choice in static
 * members shared by every instance, so each set-up replaces the previous one and has to run before
 * the pixels it governs are combined.
 */
#include "raster/combine/CombineSetup.h"

namespace {

// Method number -> family, and the key by which the framework's merge-mode
// data source names the method (none for most). The normal method (0, and its
// twin 8) switches to the max family at full opacity.
constexpr int kFamily_none = -1;
// Lookups index by position; number serves only the compile-time order check. A null key marks a
// method without a name.
struct MethodRow {
  short number;
  int family;
  const char* key;
};
constexpr MethodRow kMethods[] = {
#define COMPOSITE_METHOD(number, family, scan_role, scan, key) {number, kFamily_##family, key},
#include "raster/combine/CompositeMethodTable.def"
#undef COMPOSITE_METHOD
};

constexpr bool rows_numbered_in_order() {
  for (short m = 0; m < kCompositeMethodCount; ++m)
    if (kMethods[m].number != m) return false;
  return true;
}
static_assert(rows_numbered_in_order(), "the method table lists every number from 0, in order");
// Ties the header's hand-written method numbers to their rows, so a moved row stops the build.
static_assert(kMethods[kCompositeMethodNormal].family == kFamily_opacity);
static_assert(kMethods[kCompositeMethodDissolve].family == kFamily_dissolve);
static_assert(kMethods[kCompositeMethodGelCover].family == kFamily_gelcover);

// The second lookup's result can be ignored: the normal row is asserted to be of the opacity
// family, so family is always set. An unknown method at 65535 thus yields max.
CompositeFamily family_or_normal(short method, unsigned short opacity) {
  CompositeFamily family;
  if (!RIP_composite_method_family(method, opacity, &family)) {
    RIP_composite_method_family(kCompositeMethodNormal, opacity, &family);
  }
  return family;
}

}  // namespace

bool RIP_composite_method_family(short method, unsigned short opacity, CompositeFamily* family) {
  // The range test must precede the indexing; on false, *family is left untouched.
  if (method < 0 || method >= kCompositeMethodCount || kMethods[method].family == kFamily_none) return false;
  int f = kMethods[method].family;
  if (f == kFamily_opacity && opacity == 65535) f = kFamily_max;
  *family = CompositeFamily(f);
  return true;
}

const char* RIP_composite_method_key(short method) {
  return method >= 0 && method < kCompositeMethodCount ? kMethods[method].key : nullptr;
}

short RIP_composite_method_for_key(std::string_view key) {
  for (short m = 0; m < kCompositeMethodCount; ++m)
    if (kMethods[m].key && key == kMethods[m].key) return m;
  return -1;
}

CombineSelection RIP_select_combine(unsigned short opacity, bool view_mask, short method, bool item_mask,
                                    bool item_inverted, bool background_mask, bool background_inverted,
                                    bool alpha) {
  if (opacity == 0) return {RIP_fc_zero_opacity, nullptr};
  // With alpha requested, view_mask is ignored and the method decides as usual.
  if (view_mask && !alpha) {
    return {opacity == 65535 ? RIP_fc_max_viewmask_flat : RIP_fc_viewmask_flat, nullptr};
  }
  const CompositeFamily family = family_or_normal(method, opacity);
  auto* coords = family == kFamily_dissolve ? SetDissolvePosition : nullptr;
  const BackgroundMaskMode background =
      !background_mask ? kBackgroundFlat : (background_inverted ? kBackgroundInv : kBackgroundNorm);
  const ItemMaskMode item = !item_mask ? kItemUnmask : (item_inverted ? kItemInvMask : kItemMask);
  // Other mask combinations fall through to the mask-keeping procedures even when alpha is set.
  if (alpha && item == kItemMask && background == kBackgroundFlat) {
    // max has no alpha member: the opacity one serves every opacity.
    return {RIP_fc_alpha_member(family == kFamily_max ? kFamily_opacity : family), coords};
  }
  return {RIP_fc_member(family, item, background), coords};
}

CombineSelection RIP_select_shape_combine(unsigned short opacity, short method) {
  if (opacity == 0) return {RIP_fc_zero_opacity, nullptr};
  // Replaced before the lookup, so gel cover at 65535 becomes max like the normal method.
  if (method == kCompositeMethodGelCover) method = kCompositeMethodNormal;
  return {RIP_fc_member(family_or_normal(method, opacity), kItemMask, kBackgroundFlat), nullptr};
}

unsigned short IRIPCombine::float_combine_opacity = 0;
// Null until the first set-up runs.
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
  // Always null here, which clears a hook left by an earlier dissolve layer.
  set_combine_coords = chosen.coords;
}
