// The text tool's settings as the property bar shows them: the values (16.16 unless noted), the
// sliders, pop-ups and switches that apply them to the current text layer with one undo step and
// one redraw each, and loading the bar from a text layer that becomes current.
#pragma once

#include <cstdint>

struct slider;
class canvas;
class cruiser;
class text_cruiser;

// The update categories of the bar's controls.
enum TextCategory : short {
  kCatAlignment = 318,
  kCatAngle = 319,
  kCatBlur = 320,
  kCatBlurDirection = 321,
  kCatComposite = 322,
  kCatCurveCentering = 323,
  kCatCurveStyle = 324,
  kCatDirectionalBlur = 325,
  kCatFont = 326,
  kCatLeading = 327,
  kCatOpacity = 328,
  kCatPointSize = 329,
  kCatSettingsTarget = 330,
  kCatShadow = 331,
  kCatTracking = 332,
  kCatColourSwatch = 390,
};

// The undo menu text of a settings step.
inline constexpr short kUndoTextSettings = 314;

enum TextSliderId {
#define TEXT_SLIDER(id, ...) kTextSlider_##id,
#include "textui/TextSliders.def"
#undef TEXT_SLIDER
  kTextSliderCount
};

struct TextSettingsState {
  long slider_value[kTextSliderCount] = {
#define TEXT_SLIDER(id, stuffer, set, change, respond, category, initial, ...) initial,
#include "textui/TextSliders.def"
#undef TEXT_SLIDER
  };
  bool slider_open[kTextSliderCount] = {};  // a drag's undo step is open
  short composite_method = 0;
  bool directional_blur = false;
  short shadow_state = 0;
  short curve_style = 0;
  unsigned short alignment = 0;
  short settings_target = 0;  // 0 the text, 1 its shadow
  short font_index = 0;
  bool colour_open = false;
};
extern TextSettingsState text_settings;

// The sliders' four procedures each.
#define TEXT_SLIDER(id, stuffer, set, change, respond, ...) \
  void stuffer(slider* s);                                  \
  void set(long value);                                     \
  void change();                                            \
  void respond();
#include "textui/TextSliders.def"
#undef TEXT_SLIDER

// The main document and its current layer when that is a text layer.
bool text_layer_active(canvas*& doc, text_cruiser*& text);
// Draws (or invalidates) the layer's area before and after its rectangle is updated.
void draw_text_layer(canvas* doc, text_cruiser* text);
void inval_text_layer(canvas* doc, text_cruiser* text);

// Pushes the opacity and point size into their controls, changing no layer.
void show_text_slider_values();
// Pushes every value into its controls and enables them by the values (the bar just built).
void show_text_settings();

float get_current_point_size();
void update_text_point_size(text_cruiser* text);
// The angle in whole degrees as the bar shows it: 0 to 359.
int text_angle_degrees(float radians);
void text_angle_update_proc(bool redraw);

void set_text_composite_method(short method);
void text_directional_blur_changeproc(short item, bool on);
void set_text_shadow_state(short state);
void set_text_curve_style(short style);
void set_text_align(unsigned short justification);
void set_font_index(short index);
void set_text_settings_for(short target);
short GetTextSettingsFor();

void text_color_change(bool dragging);
void text_shadow_color_change(unsigned long pixel);

// Loads the bar from a text layer (the layer controls' re-sync).
void update_text_state(cruiser* item);
