/*
 * Changes the dab type, stroke type, source and tip profile of `bdef` and brings palettes, menus
 * and recorded scripts along. The two type setters write the brush first, take a Traits snapshot
 * of it, and run a rule table over the snapshot to enable or disable control categories. Both also
 * go through standard_build_test, and a dab type that fails there is put back. The script handlers
 * at the end reuse the same setters. `bdef` is shared by all of them, so a nested call sees what
 * its caller has already written.
 */
#include "brushlibrary/settings/BrushDabTypeSettings.h"

#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/settings/BrushImpastoSettings.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/RenderedBrushUpdate.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/tokens/ShortParameter.h"

namespace {

// The kParam numbers identify script tokens and the kCat numbers identify palette controls. They
// are separate numberings: the dab type is parameter 57 and category 155, while category 57 is an
// airbrush control.
constexpr short kParamDabType = 57, kParamStrokeType = 58, kParamSource = 107, kParamTip = 32;
constexpr short kParamOilTip = 178, kParamDeformable = 179, kParamMulti = 17, kParamRakeModel = 37;
constexpr short kCatDabType = 155, kCatSource = 84, kCatStrokeType = 316, kCatProfile = 87;
constexpr short kCatOilProfile = 407, kCatDeformable = 442, kCatJitterStrokes = 7;
constexpr short kAngleExpression = 3;  // an animator driven by the stroke's direction
constexpr short kStrokeSingle = 0, kStrokeMulti = 1, kStrokeRake = 2;

// How many set_dab_type calls are running inside one another. It keeps a failed return to the old
// type from trying to return yet again.
short set_dab_type_counter = 0;

// What the controls' enabling asks of `bdef`, worked out once per change.
struct Traits {
  // The flags are fixed when traits_of runs, but `d` points at the live brush, so the animator
  // kinds that rules read through it are current. Take a new Traits after a change that could
  // alter a flag.
  bool C, LB, CB, AC, FT, RS, AV, HR, J, GR, LE, DF, DM, DO, IH, M2, DW, knife, DD;
  int dab;
  const BrushDefinition* d;
  bool angle(std::int8_t kind) const { return kind == kAngleExpression; }
};

Traits traits_of(const BrushDefinition& d) {
  Traits t{};
  t.d = &d;
  t.dab = d.dab_type;
  t.C = d.is_computed_brush();
  t.LB = d.is_liquid_ink_bristle_brush();
  t.CB = d.is_computed_bristle_brush();
  t.AC = d.uses_airbrush_controls();
  t.FT = d.uses_feature_size();
  // Comes from the global method category, not from the brush, so two calls with the same brush
  // can differ. It must be set before the next line, which uses it.
  t.M2 = methods_category == kEraserMethod;
  t.RS = d.uses_resat() && !t.M2;
  t.AV = d.uses_angle_variance();
  t.HR = d.uses_head_rotation();
  t.J = d.uses_jitter();
  t.GR = d.uses_grain();
  // One flag for liquid ink brushes and erasers, because the ink controls serve both.
  t.LE = d.is_liquid_ink_brush() || d.is_eraser();
  t.DF = d.is_deformable_brush();
  t.DM = d.use_deformable_media();
  t.DO = d.is_digital_oil_brush();
  t.IH = d.stroke_type == kStrokeImageHose;
  t.DW = d.is_digital_wet_brush();
  t.knife = d.is_palette_knife_brush();
  // The same depth bit that decides the impasto controls in reset_interface.
  t.DD = (d.z_drawing_mask & 0x2) != 0;
  return t;
}

// One row enables or disables a run of neighbouring categories. The range takes in both ends, so
// first and last are equal for a single control.
struct CategoryRule {
  short first, last;  // a range of categories under one rule
  bool (*enabled)(const Traits& t);
};

// The controls a dab type offers.
constexpr CategoryRule kDabTypeRules[] = {
    {81, 81, [](const Traits& t) { return !t.knife; }},
    {82, 82, [](const Traits& t) { return t.dab != 1 && !t.C; }},
    {47, 47, [](const Traits& t) { return t.FT; }},
    {84, 84, [](const Traits& t) { return t.dab >= 11 && t.dab <= 13; }},
    {10, 13, [](const Traits& t) { return t.AV; }},
    {156, 157, [](const Traits& t) { return t.AV || t.HR; }},
    {29, 29, [](const Traits& t) { return (t.AV || t.HR) && t.angle(t.d->angle_animator); }},
    {85, 85, [](const Traits& t) { return t.AC; }},
    {57, 58, [](const Traits& t) { return t.AC; }},
    {48, 48, [](const Traits& t) { return t.AC; }},
    {153, 154, [](const Traits& t) { return !t.C || t.LB; }},
    {44, 44, [](const Traits& t) { return !t.C; }},
    {160, 161, [](const Traits& t) { return !t.IH && !t.C; }},
    {31, 31, [](const Traits& t) { return !t.IH && !t.C && t.angle(t.d->graduation_animator); }},
    {164, 165, [](const Traits& t) { return t.FT; }},
    {33, 33, [](const Traits& t) { return t.FT && t.angle(t.d->feature_size_animator); }},
    {166, 167, [](const Traits& t) { return t.AC; }},
    {34, 34, [](const Traits& t) { return t.AC && t.angle(t.d->flow_animator); }},
    {170, 171, [](const Traits& t) { return t.J; }},
    {36, 36, [](const Traits& t) { return t.J && t.angle(t.d->jitter_animator); }},
    {87, 87, [](const Traits& t) { return t.DF || (t.dab != 1 && !t.CB); }},
    {407, 407, [](const Traits& t) { return t.DF || t.DO; }},
    {168, 169, [](const Traits& t) { return t.GR; }},
    {49, 50, [](const Traits& t) { return t.GR; }},
    {35, 35, [](const Traits& t) { return t.GR && t.angle(t.d->grain_animator); }},
    {174, 175, [](const Traits& t) { return t.RS; }},
    {39, 39, [](const Traits& t) { return t.RS && t.angle(t.d->resat_animator); }},
    {178, 179, [](const Traits& t) { return t.LE; }},
    {41, 41, [](const Traits& t) { return t.LE && t.angle(t.d->volume_animator); }},
    {79, 79, [](const Traits& t) { return t.RS; }},
    {152, 152, [](const Traits& t) { return t.J; }},
    {83, 83, [](const Traits& t) { return t.LE; }},
    {89, 89, [](const Traits& t) { return t.LE; }},
    {59, 59, [](const Traits& t) { return t.LE; }},
    {52, 52, [](const Traits& t) { return t.LE; }},
    {56, 56, [](const Traits& t) { return t.LE; }},
    {77, 78, [](const Traits& t) { return t.LE; }},
    {16, 18, [](const Traits& t) { return t.LE; }},
    {24, 24, [](const Traits& t) { return !t.DO; }},
    {113, 113, [](const Traits& t) { return !t.DO; }},
    {241, 241, [](const Traits& t) { return !t.DO; }},
    {14, 14, [](const Traits& t) { return !t.IH && !t.M2 && !t.DO; }},
    {158, 159, [](const Traits& t) { return !t.IH && !t.M2 && !t.DO; }},
    {335, 335, [](const Traits& t) { return !t.C && !t.IH; }},
    {354, 355, [](const Traits& t) { return t.DW; }},
    {162, 163, [](const Traits& t) { return t.DD; }},
    {215, 215, [](const Traits& t) { return t.DD && !t.DO; }},
    {217, 217, [](const Traits& t) { return t.DD && !t.DO; }},
    {219, 220, [](const Traits& t) { return t.DD && !t.DO; }},
    {218, 218, [](const Traits& t) { return t.DD; }},
    {214, 214, [](const Traits& t) { return t.DD; }},
    {66, 74, [](const Traits& t) { return t.DO; }},
    {15, 15, [](const Traits& t) { return t.C; }},
    {442, 449, [](const Traits& t) { return t.DM; }},
};

// The controls a stroke type offers, in the order they are set.
constexpr CategoryRule kStrokeTypeRules[] = {
    {156, 157, [](const Traits& t) { return t.AV || t.DO; }},
    {29, 29, [](const Traits& t) { return (t.AV || t.DO) && t.angle(t.d->angle_animator); }},
    {10, 13, [](const Traits& t) { return t.AV; }},
    {149, 151, [](const Traits& t) { return !t.IH; }},
    {160, 161, [](const Traits& t) { return !t.IH && !t.C; }},
    {31, 31, [](const Traits& t) { return !t.IH && !t.C && t.angle(t.d->graduation_animator); }},
    {158, 159, [](const Traits& t) { return !t.IH && !t.M2 && !t.DO; }},
    {30, 30, [](const Traits& t) { return !t.IH && t.angle(t.d->bleed_animator); }},
    {81, 81, [](const Traits& t) { return !t.knife; }},
    {82, 82, [](const Traits& t) { return t.dab != 1 && !t.C && !t.IH; }},
    {14, 14, [](const Traits& t) { return !t.IH && !t.M2 && !t.DO; }},
    {44, 44, [](const Traits& t) { return !t.C && !t.IH; }},
    {335, 335, [](const Traits& t) { return !t.C && !t.IH; }},
    {111, 111, [](const Traits& t) { return !t.IH; }},
    {174, 175, [](const Traits& t) { return !t.IH && t.dab != 11; }},
    {79, 79, [](const Traits& t) { return !t.IH && t.dab != 11; }},
    {39, 39, [](const Traits& t) { return !t.IH && t.dab != 11 && t.angle(t.d->resat_animator); }},
    {247, 247, [](const Traits& t) { return t.IH; }},
    {249, 249, [](const Traits& t) { return t.IH; }},
    {251, 251, [](const Traits& t) { return t.IH; }},
    {38, 38,
     [](const Traits& t) {
       // The ranks share one direction slider, so it is enabled as soon as one of the three is
       // driven by the angle.
       return t.IH &&
              (t.angle(t.d->rank1_animator) || t.angle(t.d->rank2_animator) || t.angle(t.d->rank3_animator));
     }},
    {442, 449, [](const Traits& t) { return t.DM; }},
};

// Rows run from top to bottom, and if two rows covered the same category the later one would win.
// A row such as 10 to 13 makes four enabling calls. Redrawing is left off.
void apply(std::span<const CategoryRule> rules, const Traits& t) {
  for (const CategoryRule& r : rules)
    for (short c = r.first; c <= r.last; ++c) palette_enable_category(r.enabled(t), c, false);
}

// Items first to last, both included. A menu that is not found is ignored, so callers need not
// know whether it exists.
void enable_items(short menu_id, short first, short last, bool enable) {
  platform::MenuList& menus = platform::MenuList::instance();
  if (menus.waitsToBeListed(menu_id)) return;  // made later, from the brush of then
  platform::Menu* menu = menus.find(menu_id);
  if (!menu) return;
  for (short i = first; i <= last; ++i) {
    if (enable) menu->enableItem(i);
    else menu->disableItem(i);
  }
}

// The groups of the palettes' own enabling procedures.
constexpr short kBristleCategories[] = {5, 6, 8, 9};
// These follow the wetness of the brush and not its dab type, which is why set_dab_type handles
// them apart from its rule table.
constexpr short kWetCategories[] = {90, 76, 45, 46, 28, 20, 51, 356, 357, 27, 25, 26};
void enable_group(std::span<const short> categories, bool enable, bool redraw) {
  for (short c : categories) palette_enable_category(enable, c, redraw);
}
// Callers decide what allows the rake controls; this only carries the answer to the five
// categories.
void enable_rake_controls(bool enable, bool redraw) {
  for (short c = 291; c <= 295; ++c) palette_enable_category(enable, c, redraw);
}

// The three helpers from here on call a hook only if it has been set, and otherwise do nothing.
void ghost() {
  if (auto f = variant_switch_hooks().invalidate_brush_ghost) f();
}
void caution_icon() {
  if (auto f = layer_ops_hooks().display_brush_caution_icon) f();
}
void set_up_object() {
  if (auto f = brush_object_hooks().set_up) f();
}

// Run after `stroke_type` is written, because both steps read it from `bdef`.
void stroke_type_follow_up() {
  update_dab_types_menu();
  palette_enable_category(bdef.stroke_type == kStrokeMulti || bdef.stroke_type == kStrokeRake,
                          kCatJitterStrokes, false);
}

}  // namespace

void update_dab_types_menu() { offer_brush_menu_items(kDabTypesMenu); }

void offer_brush_menu_items(short menu_id) {
  switch (menu_id) {
    case kDabTypesMenu: {
      // Menu items count from 1 and dab types from 0, so item 6 stands for dab type 5. With a
      // stroke type other than single, both groups below are disabled.
      const bool single = bdef.stroke_type == kStrokeSingle;
      enable_items(kDabTypesMenu, 6, 24, single);   // dab types 5 to 23
      enable_items(kDabTypesMenu, 27, 27, single);  // the digital oil tool
      break;
    }
    case kStrokeTypeMenu:
      // A computed brush loses items 2 to 4; item 1 is never touched here. The answer depends on
      // the dab type, so set_dab_type asks for this menu again.
      enable_items(kStrokeTypeMenu, 2, 4, !bdef.is_computed_brush());
      break;
    case kSourceMenu:
      // Which sources a dab type that takes one offers: items first to last enabled, the rest of
      // the six disabled. Other dab types leave the menu as it is.
      if (bdef.dab_type == 11) {
        // Items 1 and 2 are sources 0 and 1. set_dab_type keeps to the same limit when it resets a
        // source above 1 for this type.
        enable_items(kSourceMenu, 1, 2, true);
        enable_items(kSourceMenu, 3, 6, false);
      } else if (bdef.dab_type == 12) {
        // Items 1 to 5 are sources 0 to 4, so source 5 is the one this type cannot take.
        enable_items(kSourceMenu, 1, 5, true);
        enable_items(kSourceMenu, 6, 6, false);
      } else if (bdef.dab_type == 13) {
        enable_items(kSourceMenu, 1, 6, true);
      }
      break;
    case kImpastoDrawToMenu:
      enable_items(kImpastoDrawToMenu, 2, 3, impasto_depth_allowed());
      break;
    default:
      break;
  }
}

// Goes through the four menus whose items depend on the brush; a menu added to the switch above
// belongs in this list too.
void offer_brush_menu_items_to_all() {
  for (short id : {kDabTypesMenu, kStrokeTypeMenu, kSourceMenu, kImpastoDrawToMenu})
    offer_brush_menu_items(id);
}

// Shows the values and menus as `bdef` has them, without building or recording, so reset_interface
// can call it after a variant change.
void show_dab_type_controls() {
  const BrushDefinition& d = bdef;
  palette_update_short(kCatDabType, short(d.dab_type), false);
  update_dab_types_menu();
  palette_update_short(kCatSource, d.brush_source, false);
  // The same range of dab types as the rule for category 84 in kDabTypeRules; a new type that
  // takes a source needs both.
  palette_enable_category(d.dab_type >= 11 && d.dab_type <= 13, kCatSource, false);
  offer_brush_menu_items(kSourceMenu);
  enable_group(kBristleCategories, d.dab_type == 2, false);
  palette_update_short(kCatStrokeType, d.stroke_type, false);
  offer_brush_menu_items(kStrokeTypeMenu);
}

// Records its own parameter. When set_dab_type has to replace a source, the source is therefore
// recorded ahead of the dab type.
void set_brush_source(short source) {
  bdef.brush_source = source;
  palette_update_short(kCatSource, source, false);
  total_method_update();
  rec_short_parameter_change(kParamSource, source);
  caution_icon();
}

// Writes the new type, brings the controls in line with it and then tries to build. If the build
// test answers above 0, the old type is set by a second call, which runs all the same steps and so
// puts the controls back as well.
void set_dab_type(short type) {
  ++set_dab_type_counter;
  // Must be read before the next line overwrites it, as it is what a failed build goes back to.
  const std::int32_t old = bdef.dab_type;
  bdef.dab_type = type;
  // Taken after the new type is stored, since the flags have to describe the brush as it will be.
  const Traits t = traits_of(bdef);
  palette_update_void(kBrushPreviewCategory, false);
  ghost();
  palette_update_short(kCatDabType, type, false);
  offer_brush_menu_items(kStrokeTypeMenu);
  enable_group(kBristleCategories, type == 2, false);
  apply(kDabTypeRules, t);
  // The rake controls need a brush that is not computed as well as the rake stroke type, so a
  // change of dab type alone can switch them.
  enable_rake_controls(bdef.stroke_type == kStrokeRake && !t.C, false);
  enable_group(kWetCategories, bdef.wet != 0 || bdef.is_water_color_brush(), false);
  offer_brush_menu_items(kSourceMenu);
  // The source may be left from another dab type and lie outside what the new one offers. Going to
  // type 11 with source 4 sets source 0; going to type 12 with source 5 sets source 3, while
  // source 4 is kept.
  if (type == 11 && bdef.brush_source > 1) set_brush_source(0);
  if (type == 12 && bdef.brush_source == 5) set_brush_source(3);
  impasto_drawto_popup_check();
  rendered_brush_update();
  total_method_update();
  // Zero and negative answers count as success. A positive one does not, and that includes the 1
  // given while building is held off. The change is recorded only on success.
  if (standard_build_test(true) <= 0) {
    rec_short_parameter_change(kParamDabType, type);
    caution_icon();
  } else if (set_dab_type_counter <= 1) {
    set_dab_type(short(old));
  }
  // Each path must reach this line. An early return above would leave the counter raised, and
  // later failures would no longer go back to the old type.
  --set_dab_type_counter;
}

void set_stroke_type(short type) {
  bdef.stroke_type = type;
  const Traits t = traits_of(bdef);
  // Unlike the dab type, the stroke type stays whatever the build answers, and it is recorded in
  // either case.
  standard_build_test(true);
  rec_short_parameter_change(kParamStrokeType, type);
  palette_update_short(kCatStrokeType, type, true);
  update_dab_types_menu();
  enable_rake_controls(type == kStrokeRake, true);
  palette_enable_category(type == kStrokeMulti || type == kStrokeRake, kCatJitterStrokes, true);
  // The grain controls are set here because kStrokeTypeRules has no rows for them. Category 35 is
  // the grain direction, so it also needs the angle kind.
  for (short c : {168, 35, 169, 50, 49}) {
    const bool on = c == 35 ? t.GR && t.angle(bdef.grain_animator) : t.GR;
    palette_enable_category(on, c, false);
  }
  total_method_update();
  // Works from the snapshot taken at the top, which already holds the new stroke type.
  apply(kStrokeTypeRules, t);
  caution_icon();
}

// --- Profiles

short get_profile_value() {
  // The result is a tip's place counted from 0, with 6 meaning that no tip of this control is in
  // use.
  const BrushDefinition& d = bdef;
  if (!d.is_deformable_brush() && (d.dab_type == 1 || d.is_computed_bristle_brush())) return 6;
  // `profile` counts from 1, so profile 1 gives 0.
  if (!d.is_deformable_brush() && !d.is_digital_oil_brush()) return short(d.profile - 1);
  // Deformable and digital oil brushes use `oil_profile`, one number range for both controls: 1 to
  // 6 belong here and higher ones to the oil control. With 3 this gives 2 and the oil control 6;
  // with 9 this gives 6 and the oil control 2.
  return d.oil_profile > 6 ? 6 : short(d.oil_profile - 1);
}

// The counterpart of get_profile_value: 7 and up map to 0 and up, and 6 again means that nothing
// of this control is in use.
short get_oil_profile_value() {
  const BrushDefinition& d = bdef;
  if (!d.is_deformable_brush() && !d.is_digital_oil_brush()) return 6;
  return d.oil_profile > 6 ? short(d.oil_profile - 7) : 6;
}

namespace {
// The caller has already written the profile. Both controls are refreshed because picking in one
// can clear the other; `oil_first` updates the control the user picked from before its
// counterpart.
void profile_changed(bool oil_first) {
  palette_update_void(kBrushPreviewCategory, false);
  ghost();
  if (oil_first) palette_update_short(kCatOilProfile, get_oil_profile_value(), false);
  palette_update_short(kCatProfile, get_profile_value(), false);
  if (!oil_first) palette_update_short(kCatOilProfile, get_oil_profile_value(), false);
  standard_build_test(true);
  // Comes after the build test, and only a deformable brush has its object set up again for a new
  // profile.
  if (bdef.is_deformable_brush()) set_up_object();
}
}  // namespace

void external_set_profile(short item) {
  // Item 0 becomes profile 1. Both fields take it, so the tip stays the same whichever of them the
  // kind of brush reads.
  bdef.profile = bdef.oil_profile = item + 1;
  profile_changed(false);
}

void external_set_oil_profile(short item) {
  // Item 2 becomes 9, in the range get_oil_profile_value turns back into 2. `profile` keeps its
  // value, so a brush that does not use oil profiles is unaffected.
  bdef.oil_profile = item + 7;
  profile_changed(true);
}

// Takes the profile number itself and not a menu item, so nothing is added. It neither builds nor
// records; proc_tip does both after calling it.
void pdw_new_profile(short value) {
  bdef.profile = bdef.oil_profile = value;
  palette_update_short(kCatProfile, get_profile_value(), false);
}

void pdw_new_oil_profile(short value) {
  // Stored as given, like pdw_new_profile, but without touching `profile`.
  bdef.oil_profile = value;
  palette_update_short(kCatOilProfile, get_oil_profile_value(), false);
}

// --- Switches

void deformable_brush_changeproc(short, bool on) {
  // The flag is changed before anything is shown, since the profile values and the traits below
  // are worked out from the brush.
  if (on) bdef.behavior_flags |= kDeformableBrush;
  else bdef.behavior_flags &= ~kDeformableBrush;
  if (bdef.is_computed_brush()) set_up_object();
  rec_short_parameter_change(kParamDeformable, on ? 1 : 0);
  palette_update_bool(kCatDeformable, on, false);
  // Both values can change with the switch: a brush of dab type 1 shows 6 here while it is not
  // deformable, and a place taken from its oil profile once it is.
  palette_update_short(kCatProfile, get_profile_value(), false);
  palette_update_short(kCatOilProfile, get_oil_profile_value(), false);
  const Traits t = traits_of(bdef);
  // These two conditions repeat the rows for categories 87 and 407 in kDabTypeRules, and the
  // copies have to stay alike.
  palette_enable_category(t.DF || (t.dab != 1 && !t.CB), kCatProfile, false);
  palette_enable_category(t.DF || t.DO, kCatOilProfile, false);
}

void set_multi(short on) {
  // Switching off gives the single stroke type whatever was set before, so it also ends a rake
  // stroke. The rake controls are disabled either way, as neither result is a rake.
  bdef.stroke_type = on ? kStrokeMulti : kStrokeSingle;
  enable_rake_controls(false, false);
  stroke_type_follow_up();
}

void set_bristle_model(short on) {
  // The rake counterpart of set_multi: the two switches share `stroke_type`, so turning one on
  // replaces the other.
  bdef.stroke_type = on ? kStrokeRake : kStrokeSingle;
  palette_update_short(kCatStrokeType, bdef.stroke_type, false);
  stroke_type_follow_up();
  enable_rake_controls(bdef.stroke_type == kStrokeRake, false);
}

// --- Script handlers

namespace {

// The script editor shows a tip as its profile number, 0 to 5; the types and the source as four
// radio buttons, the boxes as check boxes.
short tip_editor(long offset) { return add_sl_short(50, offset, 0, 5); }

// The handlers from here on share one pattern: a constant describes the token, and its last member
// is the step that applies a value. handle_short_parameter does the rest for the mode asked for.
// It is given the handler itself, so a copied handler must pass its own name.
bool proc_dab_type(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"dab_type", kParamDabType, false, -32768, 32767, [](short v) {
                                      set_dab_type(v);
                                      rec_short_parameter_change(kParamDabType, v);
                                      palette_update_short(kCatDabType, v, true);
                                    }};
  return handle_short_parameter(p, proc_dab_type, mode, channel, text,
                                [](long offset) { return add_sl_radio_buttons(45, offset, 4); });
}

bool proc_stroke_type(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"stroke_type", kParamStrokeType, false, -32768, 32767, [](short v) {
                                      set_stroke_type(v);
                                      rec_short_parameter_change(kParamStrokeType, v);
                                    }};
  return handle_short_parameter(p, proc_stroke_type, mode, channel, text,
                                [](long offset) { return add_sl_radio_buttons(41, offset, 4); });
}

bool proc_brush_source(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"brush_source", kParamSource, false, -32768, 32767, [](short v) {
                                      set_brush_source(v);
                                      rec_short_parameter_change(kParamSource, v);
                                      palette_update_short(kCatSource, v, true);
                                    }};
  return handle_short_parameter(p, proc_brush_source, mode, channel, text,
                                [](long offset) { return add_sl_radio_buttons(45, offset, 4); });
}

bool proc_tip(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"brush_tip", kParamTip, false, -32768, 32767, [](short v) {
                                      palette_update_void(kBrushPreviewCategory, false);
                                      // The stored value is a profile number, so it goes to
                                      // pdw_new_profile and not to external_set_profile, which
                                      // would add 1. The profile is written before the build test,
                                      // which looks for a difference in the brush.
                                      pdw_new_profile(v);
                                      standard_build_test(true);
                                      rec_short_parameter_change(kParamTip, v);
                                    }};
  return handle_short_parameter(p, proc_tip, mode, channel, text, tip_editor);
}

bool proc_oil_tip(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"oil_brush_tip", kParamOilTip, false, -32768, 32767, [](short v) {
                                      palette_update_void(kBrushPreviewCategory, false);
                                      pdw_new_oil_profile(v);
                                      standard_build_test(true);
                                      rec_short_parameter_change(kParamOilTip, v);
                                    }};
  return handle_short_parameter(p, proc_oil_tip, mode, channel, text, tip_editor);
}

bool proc_deformable_brush_check_box(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"deformable_brush", kParamDeformable, true, 0, 1, [](short v) {
                                      // The change procedure ignores its first argument, so 0 is
                                      // only a filler.
                                      deformable_brush_changeproc(0, v != 0);
                                      rec_short_parameter_change(kParamDeformable, v);
                                    }};
  return handle_short_parameter(p, proc_deformable_brush_check_box, mode, channel, text,
                                [](long offset) { return add_sl_check_box(12, offset); });
}

bool proc_multi_check_box(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{"multiple_bristles", kParamMulti, true, 0, 1, [](short v) {
                                      set_multi(v);
                                      rec_short_parameter_change(kParamMulti, v);
                                    }};
  return handle_short_parameter(p, proc_multi_check_box, mode, channel, text,
                                [](long offset) { return add_sl_check_box(17, offset); });
}

bool proc_new_brush_model_check_box(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter p{
      "new_brush_model", kParamRakeModel, true, 0, 1, [](short v) { set_bristle_model(v); }};
  return handle_short_parameter(p, proc_new_brush_model_check_box, mode, channel, text,
                                [](long offset) { return add_sl_check_box(16, offset); });
}

// The handlers are local to this file and are reached only through this table, so a new one has to
// be listed here.
constexpr script_handler kHandlers[] = {proc_dab_type,        proc_stroke_type,
                                        proc_brush_source,    proc_tip,
                                        proc_oil_tip,         proc_deformable_brush_check_box,
                                        proc_multi_check_box, proc_new_brush_model_check_box};

}  // namespace

// The span points at a constant table that lives as long as the program, so callers may keep it.
std::span<const script_handler> brush_dab_type_script_handlers() { return kHandlers; }
