/*
 * Pushes the current `bdef` out to the palette controls by category number, with one kind of call
 * for the value shown and another for enabling. reset_interface drives the pass: it refreshes the
 * globals first, because many sliders are shown from globals and not from the brush, then goes
 * through the expression pop-ups, the dab type controls, the member tables and the panels. Palette
 * updating is held stopped for most of the pass. A control left out here keeps the look the
 * previous variant gave it.
 */
#include "brushlibrary/settings/BrushControlsRefresh.h"

#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/settings/BrushDabTypeSettings.h"
#include "brushlibrary/settings/BrushExpressionSettings.h"
#include "brushlibrary/settings/BrushImpastoSettings.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/settings/BrushSettings.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/settings/BrushWaterSettings.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/records/DigitalWet.h"

namespace {

void show_fixed(short category, long value) { palette_update_fixed(category, value, false); }
void enable(bool on, short category) { palette_enable_category(on, category, false); }

// When a property's expression and its direction are usable for a brush.
struct ExpressionRule {
  short parameter;  // of the property's pop-up
  bool (*usable)(const BrushDefinition& d);
};
bool image_hose(const BrushDefinition& d) { return d.stroke_type == kStrokeImageHose; }
bool draws_depth(const BrushDefinition& d) { return (d.z_drawing_mask & 0x2) != 0; }
// Rows are keyed by the pop-up's parameter number. show_expressions dereferences the looked-up
// pop-up without a test, so a number listed here must have one.
constexpr ExpressionRule kExpressionRules[] = {
    {19, [](const BrushDefinition&) { return true; }},
    {20, [](const BrushDefinition& d) { return d.uses_jitter(); }},
    {22, [](const BrushDefinition&) { return true; }},
    {21, [](const BrushDefinition& d) { return d.uses_grain(); }},
    {23, [](const BrushDefinition& d) { return !image_hose(d) && !d.is_computed_brush(); }},
    {24, [](const BrushDefinition& d) { return d.uses_angle_variance() || d.uses_head_rotation(); }},
    {47, [](const BrushDefinition& d) { return d.uses_resat(); }},
    {48, [](const BrushDefinition& d) { return !image_hose(d) && !d.is_digital_oil_brush(); }},
    {82, [](const BrushDefinition& d) { return d.uses_feature_size(); }},
    {83, [](const BrushDefinition& d) { return d.uses_airbrush_controls(); }},
    {114, draws_depth},
    {135, [](const BrushDefinition& d) { return d.is_liquid_ink_brush() || d.is_eraser(); }},
};

// The pop-ups show their kinds, the invert boxes their bits, each pair enabled as its property
// is usable; a direction slider needs the Angle kind too.
void show_expressions(const BrushDefinition& d) {
  constexpr std::int8_t kAngle = 3;
  for (const ExpressionRule& r : kExpressionRules) {
    const BrushExpressionPopup& p = *brush_expression_popup(r.parameter);
    const bool usable = r.usable(d);
    palette_update_short(p.popup_category, expression_popup_value(p), false);
    enable(usable, p.popup_category);
    // The invert box has the category right after its pop-up's, so the two numbers must stay
    // adjacent.
    enable(usable, short(p.popup_category + 1));
    // The bleed direction does not ask for the digital oil tool, as the bleed pop-up does.
    const bool direction = p.parameter == 48 ? !image_hose(d) : usable;
    // `field` points to the brush member that holds the kind. A usable property of kind 3 gets its
    // direction slider; with another kind the slider is disabled although the pop-up stays
    // enabled.
    enable(direction && d.*p.field == kAngle, p.direction_category);
  }
  const bool hose = image_hose(d);
  // The three rank pop-ups work only for an image hose. They share one direction slider, so it is
  // settled once after the loop.
  for (short rank : {52, 53, 54}) {
    const BrushExpressionPopup& p = *brush_expression_popup(rank);
    palette_update_short(p.popup_category, expression_popup_value(p), false);
    enable(hose, p.popup_category);
    enable(hose, short(p.popup_category + 1));
  }
  enable_disable_rank_direction_slider(false);
}

// Members with these parameters are passed over in reset_interface when the brush is not wet.
constexpr short kWaterParameters[] = {142, 143, 144, 145, 146, 147, 148, 149, 150, 167};
bool is_water_member(short parameter) {
  for (short p : kWaterParameters)
    if (p == parameter) return true;
  return false;
}

// The water, well, airbrush, impasto, liquid ink, wet paint and oil panels.
void show_panels(const BrushDefinition& d, bool wet) {
  const bool computed = d.is_computed_brush(), hose = image_hose(d);
  // Taken from the method category and not from `d`, so that global must already match the brush.
  const bool m2 = methods_category == kEraserMethod;
  const bool oil = d.is_digital_oil_brush(), depth = draws_depth(d);
  const bool ink = d.is_liquid_ink_brush() || d.is_eraser();
  enable(d.uses_resat() && !m2, 79);
  enable(!hose && !m2 && !oil, 14);
  show_fixed(44, global_resat_taper);
  enable(!computed && !hose && !m2, 44);
  enable(!computed && !hose && !m2, 335);
  // Multi-colour loading only for a brush the engine loads through its pixel well.
  const auto pixel_well = variant_switch_hooks().use_pixel_well;
  // The hook is tested before it is called, and it is reached only when the cheaper conditions
  // hold; without a hook the control is disabled.
  enable(!computed && !hose && !m2 && pixel_well && pixel_well(), 404);
  if (wet) {
    palette_update_void(356, false);
    wind_direction_update_proc(false);
  }
  // Called for a dry brush too, since that is what disables the wet controls while their values
  // are left alone.
  palette_enable_wet_controls(wet, false);
  for (short c : {85, 58, 48, 57}) enable(d.uses_airbrush_controls(), c);
  palette_update_short(216, draw_to_valueproc(), false);
  palette_update_short(215, depth_method_valueproc(), false);
  palette_update_bool(217, (d.z_drawing_mask & kDrawInvert) != 0, false);
  palette_update_bool(218, (d.z_drawing_mask & kDrawSubtract) != 0, false);
  for (short c : {162, 163, 218, 214}) enable(depth, c);
  // These four also need a brush other than digital oil. An oil brush that draws depth thus has
  // 218 enabled by the line above and 217 disabled here.
  for (short c : {215, 217, 219, 220}) enable(depth && !oil, c);
  palette_update_short(52, get_liquid_ink_type_value(), false);
  // `ink` takes in erasers as well, the same test as the rule for parameter 135.
  for (short c : {83, 89, 59, 52, 56, 78, 77, 16, 18, 17}) enable(ink, c);
  show_fixed(354, global_post_diffuse);
  show_fixed(355, global_wet_fringe);
  for (short c : {354, 355}) enable(d.is_digital_wet_brush(), c);
  for (short c = 66; c <= 74; ++c) enable(oil, c);
}

}  // namespace

void reset_interface() {
  // The earlier stop state is kept and put back below, so a caller that had already stopped
  // updates still finds them stopped afterwards.
  const bool kept = palette_swap_stop_update(true);
  // Has to come before the show_fixed calls, which read globals such as global_opacity and would
  // otherwise show the previous variant's values.
  update_brush_globals();
  const BrushDefinition& d = bdef;
  const bool hose = image_hose(d);
  show_expressions(d);

  palette_update_void(kBrushPreviewCategory, false);
  if (auto ghost = variant_switch_hooks().invalidate_brush_ghost) ghost();
  // Only the multi and rake stroke types have this control.
  enable(d.stroke_type == 1 || d.stroke_type == 2, 7);
  show_dab_type_controls();
  // The previous variant may have left the button enabled.
  enable(false, kBuildButtonCategory);

  // Size and angle.
  show_fixed(80, pdw_max_radius_log);
  show_fixed(81, global_min_radius_fraction);
  enable(!d.is_palette_knife_brush(), 81);
  show_fixed(82, global_radius_log);
  enable(d.dab_type != 1 && !d.is_computed_brush() && !hose, 82);
  for (short category : {10, 11, 13, 12}) enable(d.uses_angle_variance(), category);

  // Every member slider and check box shows its value; the water panel only for a wet brush,
  // so that another brush leaves it showing what it showed.
  const bool wet = d.wet != 0 || d.is_water_color_brush();
  for (const BrushSliderMember& m : brush_slider_members()) {
    if (!wet && is_water_member(m.parameter)) continue;
    // A member with a float field, or one flagged as having no field, is shown from its global.
    // What remains is read through `short_field`, so a new member of that sort must have it set.
    if (m.float_field || (m.setter_extras & kXNoField)) show_fixed(m.category, *m.global);
    else palette_update_short(m.category, d.*m.short_field, false);
  }
  for (const BrushCheckMember& m : brush_check_members()) {
    if (!wet && is_water_member(m.parameter)) continue;
    // The first pointer that is set decides: a byte field as it stands, then a count, where 3
    // shows as checked and 0 as unchecked, and last a bit of the behavior flags.
    const bool on = m.byte_field    ? d.*m.byte_field
                    : m.count_field ? d.*m.count_field != 0
                                    : (d.behavior_flags & m.bit) != 0;
    palette_update_bool(m.category, on, false);
  }
  // Computed brushes lose these two controls, with the liquid ink bristle brush as the exception.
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
  enable(!hose, 111);

  enable(d.uses_feature_size(), 47);
  enable(!d.is_digital_oil_brush(), 24);
  enable(!d.is_digital_oil_brush(), 241);
  // `wet` is handed on so that the panels and the member loops above follow the same decision.
  show_panels(d, wet);
  palette_swap_stop_update(kept);

  show_fixed(15, global_boost);
  enable(d.is_computed_brush(), 15);
  palette_update_short(442, d.is_deformable_brush() ? 1 : 0, false);
  // The whole deformable group hangs on use_deformable_media, while the value shown in 442 comes
  // from is_deformable_brush; the two tests are separate.
  for (short category = 442; category <= 449; ++category) enable(d.use_deformable_media(), category);
}
