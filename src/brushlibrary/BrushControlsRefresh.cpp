/*
 * Pushes the current variant's settings into the palette controls by category number, and enables
 * controls according to the dab and stroke type. Values come partly from bdef and partly from
 * globals, so update_brush_globals runs before any of them is shown. Most updates run with the
 * stop-update state switched on.
 */
#include "brushlibrary/BrushControlsRefresh.h"

#include "brushlibrary/BrushBuildTest.h"
#include "brushlibrary/BrushSettings.h"
#include "brushlibrary/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/BrushVariantFile.h"
#include "brushlibrary/VariantSwitch.h"
#include "picture/hooks/PaletteHooks.h"

namespace {

void show_fixed(short category, long value) { palette_update_fixed(category, value, false); }
void enable(bool on, short category) { palette_enable_category(on, category, false); }

}  // namespace

void reset_interface() {
  // The previous state is kept and later put back, not just cleared, so a caller that had already
  // set it finds it still set.
  const bool kept = palette_swap_stop_update(true);
  update_brush_globals();
  const BrushDefinition& d = bdef;
  const bool image_hose = d.stroke_type == kStrokeImageHose;

  palette_update_void(kBrushPreviewCategory, false);
  // The hook is optional and may be unset.
  if (auto ghost = variant_switch_hooks().invalidate_brush_ghost) ghost();
  enable(d.stroke_type == 1 || d.stroke_type == 2, 7);
  enable(false, kBuildButtonCategory);

  // Size and angle.
  show_fixed(80, pdw_max_radius_log);
  show_fixed(81, global_min_radius_fraction);
  enable(!d.is_palette_knife_brush(), 81);
  show_fixed(82, global_radius_log);
  enable(d.dab_type != 1 && !d.is_computed_brush() && !image_hose, 82);
  for (short category : {10, 11, 13, 12}) enable(d.uses_angle_variance(), category);

  // Every member slider and check box shows its value.
  for (const BrushSliderMember& m : brush_slider_members()) {
    // Float members show the global they point to; the others read their short field straight from
    // the definition.
    if (m.float_field) show_fixed(m.category, *m.global);
    else palette_update_short(m.category, d.*m.short_field, false);
  }
  for (const BrushCheckMember& m : brush_check_members()) {
    // A member is either a field of its own or, when byte_field is null, one bit of
    // behavior_flags: flags 0x28 with bit 0x8 show as on.
    const bool on = m.byte_field ? d.*m.byte_field : (d.behavior_flags & m.bit) != 0;
    palette_update_bool(m.category, on, false);
  }
  enable(!d.is_computed_brush() || d.is_liquid_ink_bristle_brush(), 154);
  enable(!d.is_computed_brush() || d.is_liquid_ink_bristle_brush(), 153);
  enable(!d.is_digital_oil_brush(), 113);
  enable(d.uses_jitter(), 152);
  enable(d.uses_grain(), 50);

  // Opacity, grain and colour.
  show_fixed(75, global_opacity);
  show_fixed(49, global_grain);
  enable(d.uses_grain(), 49);
  palette_update_short(336, d.clone_sample ? 1 : 0, false);
  show_fixed(149, global_h_jitter);
  show_fixed(150, global_s_jitter);
  show_fixed(151, global_v_jitter);
  show_color_variability_type(d.color_variability_type);
  enable(!image_hose, 111);

  enable(d.uses_feature_size(), 47);
  enable(!d.is_digital_oil_brush(), 24);
  enable(!d.is_digital_oil_brush(), 241);
  // The categories below, 15 and 442 to 449, are therefore updated under the caller's own state.
  palette_swap_stop_update(kept);

  show_fixed(15, global_boost);
  enable(d.is_computed_brush(), 15);
  // The value comes from a behavior flag, but the loop below enables by dab type, so 442 can hold
  // 1 while disabled.
  palette_update_short(442, d.is_deformable_brush() ? 1 : 0, false);
  for (short category = 442; category <= 449; ++category) enable(d.use_deformable_media(), category);
}
