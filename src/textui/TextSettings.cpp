/*
 * Keeps the text property bar and the current text layer in step through one shared state,
 * text_settings. A user's change is stored there, shown in its bar category and applied to the
 * layer, with an undo step opened before it and a settings token recorded after it; a slider or
 * colour drag shares one undo step and records only at its end. update_text_state runs the other
 * way and loads the state and the bar from a layer. settings_target decides whether opacity, blur,
 * composite method and colour mean the body (0) or the shadow (1).
 */
#include "textui/TextSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/IndexString.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "picture/display/DrawPicture.h"
#include "raster/math/FixedConversions.h"
#include "text/TextHostHooks.h"
#include "text/TextObject.h"
#include "textui/FontMenu.h"
#include "textui/TextParameterToken.h"

TextSettingsState text_settings;

namespace {

using palettes::enable_disable_objects_in_updt_cat;
using palettes::update_bool_dispatcher;
using palettes::update_fixed_dispatcher;
using palettes::update_short_dispatcher;
using palettes::update_void_dispatcher;

constexpr short kAngleList = 400;
constexpr short kAngleItem = 106;

using TextSetter = void (*)(CTextObject& text, float value);

struct SliderRow {
  short category;
  TextSetter body;
  TextSetter shadow;
};

// Indexed by the kTextSlider_ ids, so the rows must come in the order of those ids. The lambdas
// capture nothing and therefore convert to the plain function pointers of the row.
constexpr SliderRow kSliders[] = {
#define TEXT_SLIDER(id, stuffer, set, change, respond, category, initial, body, shadow) \
  {category, [](CTextObject& x, float v) { x.body(v); }, [](CTextObject& x, float v) { x.shadow(v); }},
#include "textui/TextSliders.def"
#undef TEXT_SLIDER
};

// Slider values are 16.16 fixed point: 12.5 becomes 819200. ApplySlider and get_current_point_size
// divide by 65536 to go back.
long RoundFixed(float v) { return std::lround(double(v) * 65536.0); }

// Opens the undo step of a settings change holding the layer's settings.
void OpenSettingsUndo(text_cruiser* t) {
  // Has to run before the setter, as the record must hold the settings to return to.
  init_operations_undo(kUndoTextSettings);
  add_undo_text_parameters(t);
  done_with_undo();
}

void ApplySlider(int id, text_cruiser* t) {
  const float value = float(text_settings.slider_value[id]) * (1.0f / 65536.0f);
  CTextObject& x = *text_object(t);
  if (text_settings.settings_target == 1) kSliders[id].shadow(x, value);
  else kSliders[id].body(x, value);
}

// Runs for the steps of a drag. The first one opens the undo record and sets slider_open, so the
// later ones change the layer without adding more; no token is recorded until SliderRespond.
void SliderChange(int id) {
  update_fixed_dispatcher(kSliders[id].category, text_settings.slider_value[id], true);
  canvas* doc;
  text_cruiser* t;
  if (!text_layer_active(doc, t)) return;
  if (!text_settings.slider_open[id]) OpenSettingsUndo(t);
  text_settings.slider_open[id] = true;
  ApplySlider(id, t);
  draw_text_layer(doc, t);
}

void SliderRespond(int id) {
  canvas* doc;
  text_cruiser* t;
  if (!text_layer_active(doc, t)) return;
  // A response without a change before it still gets its own undo step; after a drag the step is
  // already there.
  if (!text_settings.slider_open[id]) OpenSettingsUndo(t);
  ApplySlider(id, t);
  // Closing here lets the next drag open a new undo step. The slider's stuffer clears the flag
  // too, which covers a drag whose end found no text layer.
  text_settings.slider_open[id] = false;
  rec_text_parameter_change(t);
  inval_text_layer(doc, t);
}

// The layer's area with a margin of three screen pixels, before and after its rectangle follows
// the text.
bool LayerArea(canvas* doc, text_cruiser* t, Rect& area) {
  if (!doc || !t || !t->text || !doc->GetEditArea()) return false;
  const int32_t scale = doc->transforms.picture_to_window.GetScale();
  // One screen pixel in picture units, as 16.16: at a scale of 2.0 (131072) it is 32768, half a
  // picture pixel. The product needs 64 bits, since 65536 * 65536 does not fit in 32; a scale of
  // zero or less counts as 1.0.
  const int64_t onePixel = scale > 0 ? (int64_t(65536) * 65536) / scale : 65536;
  // Rounds up to whole pixels: at scale 2.0 the margin of 1.5 becomes 2, and at 0.5 it is 6.
  const short margin = short((3 * onePixel + 0xFFFF) >> 16);
  // Must be copied before UpdateFloaterBounds changes it; the union then also covers pixels the
  // text has just left.
  Rect before = t->bounds;
  text_object(t)->UpdateFloaterBounds();
  Rect after = t->bounds;
  area =
      Rect{short(std::min(before.top, after.top) - margin), short(std::min(before.left, after.left) - margin),
           short(std::max(before.bottom, after.bottom) + margin),
           short(std::max(before.right, after.right) + margin)};
  return true;
}

// Loads the target's opacity, blur, direction, composite method and directional flag.
void LoadTarget(CTextObject const& x) {
  const bool shadow = text_settings.settings_target == 1;
  text_settings.slider_value[kTextSlider_opacity] = RoundFixed(shadow ? x.shadow_opacity : x.opacity);
  text_settings.slider_value[kTextSlider_blur] =
      RoundFixed(shadow ? x.shadow_blur_amplitude : x.blur_amplitude);
  text_settings.slider_value[kTextSlider_blur_direction] =
      RoundFixed(shadow ? x.shadow_motion_direction : x.motion_direction);
  text_settings.composite_method = shadow ? x.shadow_composite_method : x.composite_method;
  // Any non-zero blur method shows as directional, and the direction slider is enabled only then.
  text_settings.directional_blur = (shadow ? x.shadow_blur_method : x.blur_method) != 0;
  update_fixed_dispatcher(kCatOpacity, text_settings.slider_value[kTextSlider_opacity], false);
  update_fixed_dispatcher(kCatBlur, text_settings.slider_value[kTextSlider_blur], false);
  update_fixed_dispatcher(kCatBlurDirection, text_settings.slider_value[kTextSlider_blur_direction], false);
  update_short_dispatcher(kCatComposite, text_settings.composite_method, false);
  update_bool_dispatcher(kCatDirectionalBlur, text_settings.directional_blur, false);
  enable_disable_objects_in_updt_cat(text_settings.directional_blur, kCatBlurDirection, false);
  update_void_dispatcher(kCatColourSwatch, false);
}

// A pop-up's or switch's change to the current text layer: one undo step, a redraw.
template <typename Apply>
void ApplyChoice(Apply apply) {
  canvas* doc;
  text_cruiser* t;
  if (!text_layer_active(doc, t)) return;
  OpenSettingsUndo(t);
  apply(*text_object(t));
  text_object(t)->RedrawFloater();
  rec_text_parameter_change(t);
}

}  // namespace

// ---- the sliders ----

#define TEXT_SLIDER(id, stuffer, set, change, respond, ...)                     \
  void stuffer(slider* s) {                                                     \
    if (s) s->value = &text_settings.slider_value[kTextSlider_##id];            \
    text_settings.slider_open[kTextSlider_##id] = false;                        \
  }                                                                             \
  void set(long value) {                                                        \
    text_settings.slider_value[kTextSlider_##id] = value;                       \
    update_fixed_dispatcher(kSliders[kTextSlider_##id].category, value, false); \
  }                                                                             \
  void change() { SliderChange(kTextSlider_##id); }                             \
  void respond() { SliderRespond(kTextSlider_##id); }
#include "textui/TextSliders.def"
#undef TEXT_SLIDER

// ---- the layer ----

bool text_layer_active(canvas*& doc, text_cruiser*& text) {
  // The outputs are set even on failure: doc is then the main buffer, possibly null, and text may
  // be a layer with no text object. Use them only after true. The cast is made only once kind_of
  // has shown a text item.
  doc = canvas::main_buffer;
  text = nullptr;
  if (!doc || !doc->current_layer || !kind_of(doc->current_layer).text_item) return false;
  text = static_cast<text_cruiser*>(doc->current_layer);
  return text->text != nullptr;
}

// Draws at once, for the steps of a drag; inval_text_layer invalidates the same area instead, for
// the end of one.
void draw_text_layer(canvas* doc, text_cruiser* text) {
  Rect area;
  if (LayerArea(doc, text, area)) draw_picture(doc, &area, nullptr);
}

void inval_text_layer(canvas* doc, text_cruiser* text) {
  Rect area;
  if (LayerArea(doc, text, area)) inval_picture_rect(doc, &area);
}

void show_text_slider_values() {
  for (int id : {kTextSlider_opacity, kTextSlider_point_size})
    update_fixed_dispatcher(kSliders[id].category, text_settings.slider_value[id], true);
}

void show_text_settings() {
  const TextSettingsState& v = text_settings;
  for (int id = 0; id < kTextSliderCount; ++id)
    update_fixed_dispatcher(kSliders[id].category, v.slider_value[id], false);
  update_short_dispatcher(kCatComposite, v.composite_method, false);
  update_bool_dispatcher(kCatDirectionalBlur, v.directional_blur, false);
  enable_disable_objects_in_updt_cat(v.directional_blur, kCatBlurDirection, false);
  // The items run against the values: shadow states 0, 1 and 2 are shown as items 2, 1 and 0, and
  // alignment likewise. The target turns body 0 into item 1 and shadow 1 into item 0. The curve
  // style is used as it is.
  update_short_dispatcher(kCatShadow, short(2 - v.shadow_state), false);
  update_short_dispatcher(kCatCurveStyle, v.curve_style, false);
  enable_disable_objects_in_updt_cat(v.curve_style != 0, kCatCurveCentering, false);
  update_short_dispatcher(kCatAlignment, short(2 - v.alignment), false);
  update_short_dispatcher(kCatSettingsTarget, short(1 - v.settings_target), false);
}

float get_current_point_size() {
  return float(text_settings.slider_value[kTextSlider_point_size]) / 65536.0f;
}

void update_text_point_size(text_cruiser* text) {
  if (!text || !text->text) return;
  text_settings.slider_value[kTextSlider_point_size] = RoundFixed(text->text->point_size);
  update_fixed_dispatcher(kCatPointSize, text_settings.slider_value[kTextSlider_point_size], true);
}

int text_angle_degrees(float radians) {
  // Adding 0x8000 before the shift rounds to the nearest degree: 0.79 radians is 45.26 degrees and
  // gives 45.
  const long degrees = (long(DoubleToFixed(double(radians) * 180.0 / M_PI)) + 0x8000) >> 16;
  // Clamps rather than wraps: 359.7 degrees rounds to 360 and is shown as 359, and a negative
  // angle as 0.
  return degrees < 0 ? 0 : degrees >= 360 ? 359 : int(degrees);
}

void text_angle_update_proc(bool redraw) {
  canvas* doc;
  text_cruiser* t;
  if (!text_layer_active(doc, t)) return;
  // The format and what the category shows are length-prefixed in the system encoding.
  unsigned char format[256];
  GetIndexString(format, kAngleList, kAngleItem);
  char number[16];
  std::snprintf(number, sizeof number, "%d", text_angle_degrees(t->text->angle));
  std::string shown(reinterpret_cast<char const*>(format + 1), format[0]);
  // The number replaces %d by a search, not by printf, so other percent signs in the string stay
  // plain text. A string without %d gives the number alone.
  if (std::size_t at = shown.find("%d"); at != std::string::npos) shown.replace(at, 2, number);
  else shown = number;
  unsigned char pascal[256];
  // The length byte holds at most 255, so longer text is cut.
  pascal[0] = static_cast<unsigned char>(std::min<std::size_t>(shown.size(), 255));
  std::memcpy(pascal + 1, shown.data(), pascal[0]);
  palettes::update_text_dispatcher(kCatAngle, pascal, redraw);
}

// ---- pop-ups and switches ----

void set_text_composite_method(short method) {
  text_settings.composite_method = method;
  update_short_dispatcher(kCatComposite, method, true);
  ApplyChoice([&](CTextObject& x) {
    if (text_settings.settings_target == 1) x.SetShadowCompositeMethod(method);
    else x.SetCompositeMethod(method);
  });
}

void text_directional_blur_changeproc(short, bool on) {
  text_settings.directional_blur = on;
  enable_disable_objects_in_updt_cat(on, kCatBlurDirection, true);
  ApplyChoice([&](CTextObject& x) {
    if (text_settings.settings_target == 1) x.SetShadowBlurMethod(on ? 1 : 0);
    else x.SetBlurMethod(on ? 1 : 0);
  });
  update_bool_dispatcher(kCatDirectionalBlur, on, true);
}

void set_text_shadow_state(short state) {
  text_settings.shadow_state = state;
  update_short_dispatcher(kCatShadow, short(2 - state), true);
  ApplyChoice([&](CTextObject& x) {
    // Compares with the layer's old method, so it must come before SetShadowMethod. Turning a
    // shadow on points the bar at the shadow, turning it off points it back at the body; going
    // from one non-zero state to another leaves the target alone.
    if (x.shadow_method == 0 && state != 0) set_text_settings_for(1);
    else if (x.shadow_method != 0 && state == 0) set_text_settings_for(0);
    x.SetShadowMethod(uint8_t(state));
  });
}

void set_text_curve_style(short style) {
  text_settings.curve_style = style;
  enable_disable_objects_in_updt_cat(style != 0, kCatCurveCentering, true);
  update_short_dispatcher(kCatCurveStyle, style, true);
  ApplyChoice([&](CTextObject& x) { x.SetCurveMode(uint8_t(style)); });
}

void set_text_align(unsigned short justification) {
  text_settings.alignment = justification;
  update_short_dispatcher(kCatAlignment, short(2 - justification), true);
  ApplyChoice([&](CTextObject& x) { x.SetJustification(uint8_t(justification)); });
}

void set_font_index(short index) {
  // The index counts from 1 and the category from 0. The layer's font is not changed here.
  text_settings.font_index = index;
  update_short_dispatcher(kCatFont, short(index - 1), true);
}

void set_text_settings_for(short target) {
  // Compared before the store below overwrites the old target. Body and shadow share the same
  // sliders, so a real change reloads them; the layer itself is not touched, which lets
  // set_text_shadow_state call this inside its own undo step.
  const bool changed = target != text_settings.settings_target;
  text_settings.settings_target = target;
  update_short_dispatcher(kCatSettingsTarget, short(1 - target), true);
  canvas* doc;
  text_cruiser* t;
  if (changed && text_layer_active(doc, t)) LoadTarget(*text_object(t));
  else if (changed) update_void_dispatcher(kCatColourSwatch, true);  // the main colour or black
}

short GetTextSettingsFor() { return text_settings.settings_target; }

// ---- colours ----

namespace {
// The colours go to a selected text layer's body or shadow, never while its layer mask is the
// thing being edited (the picker's colour is then meant for the mask).
bool ColourTarget(canvas*& doc, text_cruiser*& t, short target) {
  return text_layer_active(doc, t) && t->selected && text_settings.settings_target == target &&
         !layer_mask::IsLayerMaskSelected(t, doc);
}

// Expects before to be the rectangle from before the colour was set. A drag step draws at once and
// leaves the undo step open; the final call closes it, records one token and invalidates the area.
void FinishColour(canvas* doc, text_cruiser* t, Rect const& before, bool dragging) {
  text_object(t)->UpdateFloaterBounds();
  Rect area{std::min(before.top, t->bounds.top), std::min(before.left, t->bounds.left),
            std::max(before.bottom, t->bounds.bottom), std::max(before.right, t->bounds.right)};
  if (dragging) {
    draw_picture(doc, &area, nullptr);
  } else {
    text_settings.colour_open = false;
    rec_text_parameter_change(t);
    inval_picture_rect(doc, &area);
  }
}
}  // namespace

void text_color_change(bool dragging) {
  canvas* doc;
  text_cruiser* t;
  if (!ColourTarget(doc, t, 0)) return;
  if (!text_settings.colour_open) OpenSettingsUndo(t);
  // Stays set through the drag, so one undo step covers it; FinishColour clears it at the end.
  text_settings.colour_open = true;
  const Rect before = t->bounds;
  const auto main = text_host_hooks().main_colour;
  text_object(t)->ColorChange(main ? main() : 0u);
  FinishColour(doc, t, before, dragging);
  update_void_dispatcher(kCatColourSwatch, true);
}

void text_shadow_color_change(unsigned long pixel) {
  canvas* doc;
  text_cruiser* t;
  if (!ColourTarget(doc, t, 1)) return;
  // colour_open is not set here, as a call is final in itself: FinishColour gets dragging false
  // and clears the flag.
  if (!text_settings.colour_open) OpenSettingsUndo(t);
  const Rect before = t->bounds;
  text_object(t)->ShadowColorChange(uint32_t(pixel));
  FinishColour(doc, t, before, false);
  update_void_dispatcher(kCatColourSwatch, true);
}

// ---- loading the bar ----

void update_text_state(cruiser* item) {
  if (!item || !kind_of(item).text_item) return;
  auto* t = static_cast<text_cruiser*>(item);
  if (!t->text) return;
  CTextObject const& x = *text_object(t);
  change_font(x.font);
  text_settings.slider_value[kTextSlider_point_size] = RoundFixed(x.point_size);
  text_settings.slider_value[kTextSlider_tracking] = RoundFixed(x.tracking);
  text_settings.slider_value[kTextSlider_leading] = RoundFixed(x.leading);
  update_fixed_dispatcher(kCatPointSize, text_settings.slider_value[kTextSlider_point_size], false);
  update_fixed_dispatcher(kCatTracking, text_settings.slider_value[kTextSlider_tracking], false);
  update_fixed_dispatcher(kCatLeading, text_settings.slider_value[kTextSlider_leading], false);
  // The settings that differ between body and shadow are loaded for the target now in force.
  LoadTarget(x);
  text_settings.alignment = x.justification;
  update_short_dispatcher(kCatAlignment, short(2 - x.justification), false);
  text_settings.curve_style = x.curve_mode;
  update_short_dispatcher(kCatCurveStyle, x.curve_mode, false);
  enable_disable_objects_in_updt_cat(x.curve_mode != 0, kCatCurveCentering, false);
  text_settings.shadow_state = x.shadow_method;
  update_short_dispatcher(kCatShadow, short(2 - x.shadow_method), false);
  text_angle_update_proc(true);
}
