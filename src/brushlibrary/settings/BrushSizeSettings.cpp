/*
 * Keeps the size, opacity, grain and colour variability of the current brush in step between the
 * 16.16 control globals, the float fields of `bdef`, the palettes and the script recorder. A
 * stuffer binds a slider to its global, the change and respond procedures convert that global into
 * the field, and the respond ones also record it; playback enters through the script handlers,
 * which call the setters and then record. The largest radius is held as a natural logarithm and
 * turned back into pixels by change_radius. A substitute brush can be edited through the same
 * size, opacity and grain sliders while `subst_controls_on` is set. update_brush_globals goes the
 * other way, and has to follow a change of `bdef` made elsewhere, or a later slider procedure
 * would write the old globals back over it.
 */
#include "brushlibrary/settings/BrushSizeSettings.h"

#include <cmath>
#include <string>

#include "brushlibrary/settings/AllDirections.h"
#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/settings/BrushSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/settings/BrushWaterSettings.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/files/NumberTexts.h"
#include "brushlibrary/RenderedBrushUpdate.h"
#include "brushlibrary/settings/SubstitutionListeners.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/ColourPicker.h"
#include "picture/hooks/PaletteHooks.h"
#include "raster/math/FixedMath.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/tokens/ShortParameter.h"
#include "scripting/tokens/TokenStream.h"

// Mean and variance are natural logarithms in 16.16. The largest radius is exp(mean + variance),
// the smallest exp(mean - variance), so the smallest over the largest is exp(-2 * variance).
long mean_radius_log = 0;
long radius_variance = 0;
// A plain 16.16 ratio of smallest to largest radius, not a logarithm: 16384 means the smallest
// radius is a quarter of the largest.
long global_min_radius_fraction = 0;
// Converted to and from `bdef.radius_log` by a factor of 65536 alone; no logarithm is taken of it
// here.
long global_radius_log = 0;
long global_opacity = 0;
long global_grain = 0;
// The substitute's grain is a plain variable, whereas its radius and opacity sit in data sources
// with listeners. A slider can therefore point straight at it.
long subst_grain = 0;
// Decides whether the size, opacity and grain sliders are bound to the substitute's values or to
// the main brush's.
bool subst_controls_on = false;
long global_h_jitter = 0;
long global_s_jitter = 0;
long global_v_jitter = 0;

namespace {

// The kCat numbers address palette controls and the kParam numbers address script recordings. They
// are not interchangeable: opacity is category 75 but parameter 2.
constexpr short kCatSize = 80, kCatMinSize = 81, kCatSizeStep = 82;
constexpr short kCatOpacity = 75, kCatGrain = 49;
constexpr short kCatColorVariabilityType = 111;
constexpr short kCatHue = 149, kCatSaturation = 150, kCatValue = 151;
constexpr short kParamGrain = 1, kParamOpacity = 2, kParamSize = 25, kParamVariance = 26, kParamSizeStep = 27;
constexpr short kParamHue = 35, kParamSaturation = 36, kParamValue = 34;
constexpr short kParamMaxSize = 105, kParamMinSize = 106, kParamColorVariabilityType = 108;
constexpr long kOne = 65536;

// x as 16.16: x × 65536 + 0.5 truncated toward zero.
long fixed_of(double x) { return long(x * 65536 + 0.5); }
// Natural exponential of a 16.16 logarithm, returned in ordinary units: 0 gives 1.0 and 65536
// gives about 2.718.
double fix_exp(long L) { return double(FixExp(Fixed16(L))) / 65536; }
long fix_log(long x) { return FixLog(Fixed16(x)); }

// Null when the hook is not installed or when it reports no substitute, so callers test the result
// before touching a field.
BrushDefinition* substitution() {
  auto f = brush_library_hooks().substitution;
  return f ? f() : nullptr;
}
void set_up_object() {
  if (auto f = brush_object_hooks().set_up) f();
}
void ghost() {
  if (auto f = variant_switch_hooks().invalidate_brush_ghost) f();
}
void store_levels() {
  if (auto f = variant_switch_hooks().set_standard_store_level_procs) f();
}

// What the sliders bound to the substitute's data sources write; carried into the sources by
// their change procedures so that the sources' listeners run.
long subst_radius_control = 0;
long subst_opacity_control = 0;

// Has to run before anything reads the source in a change procedure, since until then the slider's
// new value exists only in the scratch variable. With the substitute's controls off the scratch is
// stale and must not be copied.
void take_subst_radius_control() {
  if (subst_controls_on) subst_max_radius_log_source() = subst_radius_control;
}
void take_subst_opacity_control() {
  if (subst_controls_on) subst_opacity_source() = subst_opacity_control;
}

}  // namespace

// --- Size

double GetRadiusValue() {
  // Rounds the radius to hundredths by way of its text: 12.3456 becomes "12.35", and the result is
  // the exponential of the logarithm of 12.35. `pdw_max_radius_log` itself is only read, so the
  // slider keeps its finer position.
  const double r = fix_exp(pdw_max_radius_log);
  ValueText buffer;
  float parsed = 0;
  // The radius follows its two-decimal text; a text that does not read back as a positive
  // number leaves the logarithm as it is.
  long L = pdw_max_radius_log;
  if (string_to_float(parsed, format_float(r, "%5.2f", buffer)) && parsed > 0) L = fixed_of(std::log(parsed));
  return fix_exp(L);
}

// The logarithms are the authority here: both radii are derived again from them, replacing
// whatever a setter put in the `radius` fields. Callers must therefore store the new logarithm
// first. The main radius passes through the two-decimal rounding, the substitute's does not.
// `rebuild` has an effect only for a computed brush.
void change_radius(bool rebuild) {
  bdef.radius = float(GetRadiusValue());
  if (BrushDefinition* s = substitution())
    s->radius = float(fix_exp(subst_max_radius_log_source().getValue()));
  // The object is set up after the radius is stored, so that the setup can see the new size.
  if (rebuild && bdef.is_computed_brush()) set_up_object();
  palette_update_void(kBrushPreviewCategory, true);
  palette_update_fixed(kCatSize, pdw_max_radius_log, true);
  ghost();
}

void size_stuffer(slider* s) {
  if (!s) return;
  if (subst_controls_on) {
    // Refilled at each binding, so the slider starts from the source's present value and not from
    // what an earlier drag left in the scratch variable.
    subst_radius_control = subst_max_radius_log_source().getValue();
    s->value = &subst_radius_control;
  } else {
    s->value = &pdw_max_radius_log;
  }
}

void size_changeproc() {
  take_subst_radius_control();
  // A deformable bristle brush is not set up again from this slider; the setters below pass true
  // and do so for any computed brush.
  change_radius(bdef.is_computed_brush() && !bdef.is_deformable_bristle_brush());
}

void size_respond_proc() {
  // Records the radius in pixels as 16.16, not its logarithm, which is the form
  // proc_max_size_slider reads back. A radius of 12.35 is recorded as 809370.
  rec_long_parameter_change(kParamMaxSize, std::int32_t(fixed_of(bdef.radius)));
  standard_build_test(true);
}

// `r` is a radius in 16.16 pixels and should be above zero, because its logarithm is taken. When a
// substitute is wanted but there is none, no size changes and only the refresh runs.
void set_max_radius(long r, bool substitution_wanted) {
  if (substitution_wanted) {
    if (BrushDefinition* s = substitution()) {
      s->radius = float(r) / 65536;
      subst_max_radius_log_source() = fix_log(fixed_of(double(r) / 65536));
    }
  } else {
    bdef.radius = float(r) / 65536;
    pdw_max_radius_log = fix_log(fixed_of(bdef.radius));
  }
  palette_update_fixed(kCatSize, pdw_max_radius_log, false);
  change_radius(true);
}

// Takes the logarithm directly and stores nothing else; change_radius at the end turns it into the
// `radius` field.
void set_max_radius_log(long L, bool substitution_wanted) {
  if (substitution_wanted) {
    if (substitution()) subst_max_radius_log_source() = L;
  } else {
    pdw_max_radius_log = L;
  }
  palette_update_fixed(kCatSize, pdw_max_radius_log, false);
  change_radius(true);
}

// `L` is the logarithm of the mean radius, and the variance is kept. With a mean of 5 and a
// variance of ln 2 (about 0.693), the largest radius becomes 5 * 2 = 10 and the fraction
// exp(-1.386) = 0.25, so the smallest is 2.5.
void set_radius(long L) {
  mean_radius_log = L;
  bdef.radius = float(fix_exp(L + radius_variance));
  bdef.min_radius_fraction = float(fix_exp(-2 * radius_variance));
  pdw_max_radius_log = L + radius_variance;
  palette_update_fixed(kCatSize, pdw_max_radius_log, false);
  change_radius(true);
}

// Holds the mean still and moves both ends apart, so a larger variance raises the largest radius
// as well as lowering the fraction. The radius is taken straight from the logarithm, without the
// two-decimal rounding.
void set_radius_variance(long V) {
  radius_variance = V;
  bdef.radius = float(fix_exp(V + mean_radius_log));
  global_min_radius_fraction = FixExp(Fixed16(-2 * V));
  pdw_max_radius_log = mean_radius_log + V;
  bdef.min_radius_fraction = float(global_min_radius_fraction) / 65536;
  palette_update_fixed(kCatSize, pdw_max_radius_log, false);
  palette_update_fixed(kCatMinSize, global_min_radius_fraction, false);
  palette_update_void(kBrushPreviewCategory, true);
  ghost();
}

void set_min_radius_fraction(long F) {
  // Inverts fraction = exp(-2 * variance): a fraction of 0.25 has the logarithm -1.386 and gives a
  // variance of 0.693. Zero has no logarithm, so half of the largest radius's logarithm is used,
  // which puts the low end, largest minus twice the variance, at logarithm 0, a radius of one
  // pixel.
  radius_variance = F != 0 ? -fix_log(F) / 2 : pdw_max_radius_log / 2;
  global_min_radius_fraction = F;
  bdef.min_radius_fraction = float(F) / 65536;
  palette_update_fixed(kCatMinSize, F, false);
  palette_update_void(kBrushPreviewCategory, false);
  ghost();
}

void plus_minus_size_stuffer(slider* s) {
  if (s) s->value = &global_min_radius_fraction;
}

void plus_minus_size_changeproc() {
  bdef.min_radius_fraction = float(global_min_radius_fraction) / 65536;
  palette_update_void(kBrushPreviewCategory, true);
  palette_update_fixed(kCatMinSize, global_min_radius_fraction, true);
  ghost();
}

void plus_minus_size_respond_proc() {
  // The field is converted again before recording, so that it agrees with the recorded value
  // whether or not the change procedure ran first.
  bdef.min_radius_fraction = float(global_min_radius_fraction) / 65536;
  rec_long_parameter_change(kParamMinSize, std::int32_t(global_min_radius_fraction));
  standard_build_test(true);
}

void size_delta_stuffer(slider* s) {
  if (s) s->value = &global_radius_log;
}

void size_delta_changeproc() {
  bdef.radius_log = float(global_radius_log) / 65536;
  // Going through change_radius sets up a computed brush's object again after the new step is in
  // `bdef`, and refreshes the preview and the ghost.
  change_radius(true);
  palette_update_fixed(kCatSizeStep, global_radius_log, true);
}

void size_delta_respond_proc() {
  bdef.radius_log = float(global_radius_log) / 65536;
  rec_long_parameter_change(kParamSizeStep, std::int32_t(global_radius_log));
  standard_build_test(true);
}

void set_radius_log(long v) {
  global_radius_log = v;
  bdef.radius_log = float(v) / 65536;
  palette_update_fixed(kCatSizeStep, v, false);
  palette_update_void(kBrushPreviewCategory, false);
  ghost();
}

// --- Opacity and grain

double get_brush_opacity(bool substitution_wanted) {
  // Without a substitute the main brush's value is returned, so a caller gets a usable number even
  // when it asked for the substitute.
  BrushDefinition* s = substitution_wanted ? substitution() : nullptr;
  return s ? double(s->opacity) : double(global_opacity) / 65536;
}

double get_brush_grain(bool substitution_wanted) {
  BrushDefinition* s = substitution_wanted ? substitution() : nullptr;
  return s ? double(s->grain) : double(global_grain) / 65536;
}

void set_brush_opacity(long v, bool substitution_wanted) {
  if (substitution_wanted) {
    if (BrushDefinition* s = substitution()) {
      subst_opacity_source() = v;
      // Reads the value back from the source instead of using `v`, so the field matches what the
      // source holds after the assignment.
      s->opacity = float(subst_opacity_source().getValue()) / 65536;
    }
  } else {
    global_opacity = v;
    bdef.opacity = float(v) / 65536;
  }
  // The palette is sent the main brush's opacity in either case, even when only the substitute was
  // changed.
  palette_update_fixed(kCatOpacity, global_opacity, false);
}

void set_brush_grain(long v, bool substitution_wanted) {
  if (substitution_wanted) {
    if (BrushDefinition* s = substitution()) {
      subst_grain = v;
      s->grain = float(v) / 65536;
    }
  } else {
    global_grain = v;
    bdef.grain = float(v) / 65536;
  }
  palette_update_fixed(kCatGrain, global_grain, false);
}

void opacity_stuffer(slider* s) {
  if (!s) return;
  if (subst_controls_on) {
    subst_opacity_control = subst_opacity_source().getValue();
    s->value = &subst_opacity_control;
  } else {
    s->value = &global_opacity;
  }
}

void grain_stuffer(slider* s) {
  // No scratch copy is needed as for opacity, because both candidates are ordinary variables.
  if (s) s->value = subst_controls_on ? &subst_grain : &global_grain;
}

void opacity_changeproc() {
  // Comes first because the substitute's field is filled from the source two lines on; in the
  // other order it would lag one slider movement behind.
  take_subst_opacity_control();
  bdef.opacity = float(global_opacity) / 65536;
  if (BrushDefinition* s = substitution()) s->opacity = float(subst_opacity_source().getValue()) / 65536;
  palette_update_fixed(kCatOpacity, global_opacity, true);
}

void grain_changeproc() {
  bdef.grain = float(global_grain) / 65536;
  if (BrushDefinition* s = substitution()) s->grain = float(subst_grain) / 65536;
  palette_update_fixed(kCatGrain, global_grain, true);
}

void opacity_respond_proc() {
  bdef.opacity = float(global_opacity) / 65536;
  rec_long_parameter_change(kParamOpacity, std::int32_t(global_opacity));
  // Hands the brush state the same 16.16 value that was recorded; the hook is optional.
  if (auto f = variant_switch_hooks().set_brush_state_opacity) f(std::int32_t(global_opacity));
}

void grain_respond_proc() {
  bdef.grain = float(global_grain) / 65536;
  rec_long_parameter_change(kParamGrain, std::int32_t(global_grain));
  if (auto f = variant_switch_hooks().set_brush_state_grain) f(std::int32_t(global_grain));
}

// --- Colour variability

namespace {

// One row per jitter slider, so that the set, respond and playback code is shared. The title and
// name entries come in pairs because the same three sliders serve both HSV and RGB.
struct VariabilitySlider {
  short category;
  short parameter;
  long* global;
  float BrushDefinition::*field;
  short hsv_title, rgb_title;     // entries of list 400
  short hsv_name_list, hsv_name;  // the help tag's name for HSV
  short rgb_name;                 // and for RGB, an entry of list 24
};
// The order hue, saturation, value is relied on by index in the wrappers below and in
// proc_variability. The parameter numbers do not follow it (35, 36, 34), so a row cannot be found
// by arithmetic on its parameter.
constexpr VariabilitySlider kVariability[] = {
    {kCatHue, kParamHue, &global_h_jitter, &BrushDefinition::h_jitter, 126, 129, 13, 5, 313},
    {kCatSaturation, kParamSaturation, &global_s_jitter, &BrushDefinition::s_jitter, 127, 130, 2, 79, 314},
    {kCatValue, kParamValue, &global_v_jitter, &BrushDefinition::v_jitter, 128, 131, 2, 80, 315},
};
constexpr short kTitleList = 400, kHelpList = 24, kHelpSuffix = 21;

// Gives an empty string when no text hook is installed, so titles are then blank.
std::string entry(short list, short index) {
  auto f = brush_library_hooks().entry_text;
  return f ? f(list, index) : std::string();
}

void apply_variability(const VariabilitySlider& v) {
  bdef.*v.field = float(*v.global) / 65536;
  // The jitter is already in `bdef` at this point, so the object is set up with the new value.
  if (bdef.is_computed_brush()) set_up_object();
}

void set_variability(const VariabilitySlider& v, long value) {
  *v.global = value;
  apply_variability(v);
  palette_update_fixed(v.category, value, false);
  store_levels();
}

void variability_respond(const VariabilitySlider& v) {
  apply_variability(v);
  palette_update_fixed(v.category, *v.global, true);
  color_squares_update(true, true);
  rec_long_parameter_change(v.parameter, std::int32_t(*v.global));
  store_levels();
}

// Playback uses the setter, which does not record, and then records once itself.
void play_variability(const VariabilitySlider& v, std::int32_t value) {
  set_variability(v, value);
  color_squares_update(false, false);
  color_squares_update(true, false);
  rec_long_parameter_change(v.parameter, value);
}

}  // namespace

// Applies the type without recording it, for callers that only need the controls to follow;
// set_color_variability_type adds the recording.
void show_color_variability_type(short type) {
  bdef.color_variability_type = type;
  palette_update_short(kCatColorVariabilityType, type, false);
  // Only types 0 (HSV) and 1 (RGB) use the three sliders; types 2 and up disable them, and so does
  // an image hose whatever the type.
  const bool enable = type < 2 && bdef.stroke_type != kStrokeImageHose;
  for (const VariabilitySlider& v : kVariability) {
    palette_enable_category(enable, v.category, false);
    // Disabled sliders keep their previous title and help tag. For type 1 the first slider takes
    // title entry 129 and help name 313, for type 0 entries 126 and 5.
    if (!enable) continue;
    palette_set_slider_title(v.category, entry(kTitleList, type == 0 ? v.hsv_title : v.rgb_title));
    const std::string name = type == 0 ? entry(v.hsv_name_list, v.hsv_name) : entry(kHelpList, v.rgb_name);
    palette_set_slider_help_tag(v.category, name + " " + entry(kHelpList, kHelpSuffix));
  }
  store_levels();
  color_squares_update(true, true);
  if (bdef.is_computed_brush()) set_up_object();
}

void set_color_variability_type(short type) {
  show_color_variability_type(type);
  rec_short_parameter_change(kParamColorVariabilityType, type);
}

void set_cvar_h(long v) { set_variability(kVariability[0], v); }
void set_cvar_s(long v) { set_variability(kVariability[1], v); }
void set_cvar_v(long v) { set_variability(kVariability[2], v); }
void cvar_h_respond() { variability_respond(kVariability[0]); }
void cvar_s_respond() { variability_respond(kVariability[1]); }
void cvar_v_respond() { variability_respond(kVariability[2]); }
void pp_cvar_h_stuffer(slider* s) {
  if (s) s->value = &global_h_jitter;
}
void pp_cvar_s_stuffer(slider* s) {
  if (s) s->value = &global_s_jitter;
}
void pp_cvar_v_stuffer(slider* s) {
  if (s) s->value = &global_v_jitter;
}

// --- Script handlers

namespace {

// True only during a playback that maps coordinates; otherwise `*scale` is left untouched and
// callers use the played value as it is. The scale is 16.16, so 131072 doubles a size.
bool scaling(char** text, std::int32_t* scale) {
  const playback_state* state = playback_of(text);
  if (!state || !state->map_coordinates) return false;
  *scale = state->scale_x;
  return true;
}

bool proc_size_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(
      kParamSize, kSliderDecimal, proc_size_slider, mode, channel, text,
      [](std::int32_t value, char** state) {
        long L = value;
        std::int32_t scale = 0;
        // The value is a logarithm, so it is turned into a radius, scaled, and turned back: a
        // radius of 10 at scale 2.0 becomes 20. The product, 655360 * 131072, does not fit in 32
        // bits, hence the 64-bit multiplication.
        if (scaling(state, &scale)) L = fix_log(long(std::int64_t(FixExp(value)) * scale / 65536));
        set_radius(L);
        rec_long_parameter_change(
            kParamSize, std::int32_t(pdw_max_radius_log - fix_log(fixed_of(bdef.min_radius_fraction))));
      });
}

bool proc_max_size_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParamMaxSize, kSliderDecimal, proc_max_size_slider, mode, channel, text,
                             [](std::int32_t value, char** state) {
                               long r = value;
                               std::int32_t scale = 0;
                               // This parameter is a radius and not a logarithm, so it is scaled
                               // directly, again in 64 bits.
                               if (scaling(state, &scale)) r = long(std::int64_t(value) * scale / 65536);
                               // A size of nothing is the slider's least, one pixel: the engine
                               // divides by the radius.
                               if (r <= 0) r = kOne;
                               set_max_radius(r, false);
                               // Records the radius the brush ended up with, after scaling, the
                               // lower limit and the rounding in change_radius, instead of the
                               // value that was played.
                               rec_long_parameter_change(kParamMaxSize, std::int32_t(fixed_of(bdef.radius)));
                             });
}

bool proc_plus_or_minus_size_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParamVariance, kSliderDecimal, proc_plus_or_minus_size_slider, mode, channel,
                             text, [](std::int32_t value, char**) {
                               // A variance expresses a ratio of radii, which stays the same when
                               // a picture is played back larger or smaller, so no scale is
                               // applied. The same holds for the smallest-size fraction below.
                               set_radius_variance(value);
                               rec_long_parameter_change(kParamVariance, value);
                             });
}

bool proc_min_radius_fraction_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParamMinSize, kSliderDecimal, proc_min_radius_fraction_slider, mode, channel,
                             text, [](std::int32_t value, char**) {
                               set_min_radius_fraction(value);
                               rec_long_parameter_change(kParamMinSize, value);
                             });
}

bool proc_percent_of_size_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParamSizeStep, kSliderDecimal, proc_percent_of_size_slider, mode, channel, text,
                             [](std::int32_t value, char**) {
                               set_radius_log(value);
                               rec_long_parameter_change(kParamSizeStep, std::int32_t(global_radius_log));
                             });
}

bool proc_concentration_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParamOpacity, kSliderPercent, proc_concentration_slider, mode, channel, text,
                             [](std::int32_t value, char**) {
                               // Playback addresses the main brush even while the sliders are
                               // bound to the substitute.
                               set_brush_opacity(value, false);
                               rec_long_parameter_change(kParamOpacity, std::int32_t(global_opacity));
                               palette_update_fixed(kCatOpacity, global_opacity, false);
                             });
}

bool proc_penetration_slider(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kParamGrain, kSliderPercent, proc_penetration_slider, mode, channel, text,
                             [](std::int32_t value, char**) {
                               set_brush_grain(value, false);
                               rec_long_parameter_change(kParamGrain, std::int32_t(global_grain));
                               palette_update_fixed(kCatGrain, global_grain, false);
                             });
}

// A handler is a plain function pointer without room for a row, so the row index is a template
// argument and each slider gets a function of its own. It also lets the lambda stay free of
// captures, as the `play` parameter requires.
template <int I>
bool proc_variability(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_long_setting(kVariability[I].parameter, kSliderPercent, proc_variability<I>, mode, channel,
                             text,
                             [](std::int32_t value, char**) { play_variability(kVariability[I], value); });
}

bool proc_color_variability_type(short mode, session_channel* channel, token_header*, char** text, bool) {
  static constexpr ShortParameter kType{
      "color_variability_type", kParamColorVariabilityType, false, 0, 3, [](short type) {
        set_color_variability_type(type);
        rec_short_parameter_change(kParamColorVariabilityType, type);
        set_color_variability_type(type);
      }};
  // In the script editor: four radio buttons from label 45.
  return handle_short_parameter(kType, proc_color_variability_type, mode, channel, text,
                                [](long offset) { return add_sl_radio_buttons(45, offset, 4); });
}

constexpr script_handler kHandlers[] = {
    proc_size_slider,
    proc_max_size_slider,
    proc_plus_or_minus_size_slider,
    proc_min_radius_fraction_slider,
    proc_percent_of_size_slider,
    proc_concentration_slider,
    proc_penetration_slider,
    proc_variability<0>,
    proc_variability<1>,
    proc_variability<2>,
    proc_color_variability_type,
};

}  // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run.
std::span<const script_handler> brush_size_script_handlers() { return kHandlers; }

// --- Globals from bdef

void update_brush_globals() {
  const VariantSwitchHooks& engine = variant_switch_hooks();
  if (engine.update_transform) engine.update_transform();
  // Fills the slider globals of the member table from `bdef`; the size, opacity, grain and jitter
  // globals are defined here and are filled below.
  update_member_globals();
  update_all_directions_global();
  const double f = bdef.min_radius_fraction;
  const double r = bdef.radius;
  // An unset record (radius 0) has no logarithm: the size globals keep their values. The size
  // slider's largest radius follows the variant at once, or it would show the one before until
  // the next size change.
  if (r > 0 && f > 0) {
    // The mean is halfway between the logarithms of the largest and smallest radius. For a radius
    // of 10 and a fraction of 0.25 these are 2.303 and 0.916, giving a mean of 1.609 (radius 5)
    // and a variance of 0.693.
    mean_radius_log = fixed_of((std::log(r) + std::log(r * f)) / 2);
    radius_variance = fixed_of(-std::log(f) / 2);
  } else if (r > 0) {
    // With a fraction of zero the smallest radius has no logarithm, so the logarithm is split
    // evenly. For a radius of 16 both halves are ln 4: their sum still gives 16 and their
    // difference gives one pixel.
    mean_radius_log = radius_variance = fixed_of(std::log(r) / 2);
  }
  if (r > 0) pdw_max_radius_log = fixed_of(std::log(r));
  global_min_radius_fraction = fixed_of(f);
  global_radius_log = fixed_of(bdef.radius_log);
  global_grain = fixed_of(bdef.grain);
  global_opacity = fixed_of(bdef.opacity);
  global_h_jitter = fixed_of(bdef.h_jitter);
  global_s_jitter = fixed_of(bdef.s_jitter);
  global_v_jitter = fixed_of(bdef.v_jitter);
  if (engine.set_pen_type) engine.set_pen_type();
  store_levels();
  rendered_brush_update();
  update_digital_water_globals();
  update_brush_well_globals();
  // The method pop-ups follow the variant; the variant's own record carries its pen type, so that
  // nothing is recorded here (a method recorded while a tool's own brush is current would be
  // played back onto the user's brush).
  const bool broadcasting = temp_suspend_broadcasting();
  inval_method_popup();
  // Restores the state found before the suspension instead of simply switching broadcasting on, so
  // a caller that had already suspended it is not disturbed.
  temp_resume_broadcasting(broadcasting);
  if (BrushDefinition* s = substitution()) {
    // As for the main brush, a radius of zero has no logarithm and leaves the source at its old
    // value.
    if (s->radius > 0) subst_max_radius_log_source() = fixed_of(std::log(double(s->radius)));
    subst_grain = fixed_of(s->grain);
    subst_opacity_source() = fixed_of(s->opacity);
  }
}
