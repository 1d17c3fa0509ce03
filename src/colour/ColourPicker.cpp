/*
 * Holds the edited colour as an RGB and an HLS value, reached through two pointers in colour_state
 * that select the foreground or the background pair. The setters write one form, derive the other
 * and call apply_color_change, which passes the colour on to the hooks and the recorder;
 * total_rgb_change spreads an RGB value that a caller has already stored. The sliders are 16.16
 * copies: unpack_rgb_fixed fills them from the colour, and rgb_respond turns them back into one.
 * Unpacking also writes the "current-color" source, whose listener comes back into
 * apply_color_change with `sliders` false, so the refresh does not start itself again.
 */
#include "colour/ColourPicker.h"

#include <algorithm>
#include <utility>

#include "colour/ColourHooks.h"
#include "colour/ColourTokens.h"
#include "colour/CurrentColorSource.h"
#include "colour/CurrentColors.h"
#include "framework/IndexString.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourModel.h"

namespace {

constexpr short kSliderStrings = 400;
// Titles and tool tips of the three sliders, in HLS mode and in RGB mode.
constexpr short kSliderTitles[2][3] = {{205, 206, 207}, {202, 203, 204}};
constexpr short kSliderTips[2][3] = {{215, 216, 217}, {212, 213, 214}};
// In HLS mode these same three categories carry hue, saturation and lightness, in that order.
constexpr const char* kSliderCategories[3] = {"Color Red", "Color Green", "Color Blue"};

ColourHooks& hooks() { return colour_hooks(); }

// This wrapper and those below drop the call when the hook is not set, so the picker also works
// before the interface is connected.
void update_void(const char* category, bool redraw) {
  if (hooks().update_void) hooks().update_void(category, redraw);
}
void update_short(const char* category, short value, bool redraw) {
  if (hooks().update_short) hooks().update_short(category, value, redraw);
}
void update_fixed(const char* category, long value, bool redraw) {
  if (hooks().update_fixed) hooks().update_fixed(category, value, redraw);
}
void update_pixel(const char* category, unsigned long pixel, bool redraw) {
  if (hooks().update_pixel) hooks().update_pixel(category, pixel, redraw);
}

void set_brush_cur(uint32_t rgb) {
  if (hooks().set_brush_state_cur_color) hooks().set_brush_state_cur_color(rgb);
}
void set_brush_bkg(uint32_t rgb) {
  if (hooks().set_brush_state_bkg_color) hooks().set_brush_state_bkg_color(rgb);
}
void brush_color_change() {
  if (hooks().brush_color_change) hooks().brush_color_change();
}
void text_color_change(bool redraw) {
  if (hooks().text_color_change) hooks().text_color_change(redraw);
}
void shape_color_change(bool background, uint32_t rgb) {
  if (hooks().shape_color_change) hooks().shape_color_change(background, rgb);
}

// The edited pair, pointed at the foreground when nothing chose yet.
uint32_t& edited_rgb() {
  if (!colour_state.cur_rgb_color) return colour_state.fore_rgb_color;
  return *colour_state.cur_rgb_color;
}
uint32_t& edited_hsv() {
  if (!colour_state.cur_hsv_color) return colour_state.fore_hsv_color;
  return *colour_state.cur_hsv_color;
}

// Both pointers move together; if they named different grounds, an RGB would be stored with the
// other ground's HLS.
void point_edited_at(bool foreground) {
  ColourState& s = colour_state;
  s.cur_rgb_color = foreground ? &s.fore_rgb_color : &s.back_rgb_color;
  s.cur_hsv_color = foreground ? &s.fore_hsv_color : &s.back_hsv_color;
}

// The brush state's colour of the edited pair takes the edited RGB, as printable.
void edited_to_brush_state(bool background) {
  // Only the brush state gets the printable colour; the edited pair keeps the colour as chosen.
  const uint32_t rgb = printable_color_check(edited_rgb());
  if (background) set_brush_bkg(rgb);
  else set_brush_cur(rgb);
}

// Puts a component of 0 to 255 in the whole part of a 16.16 value: 128 becomes 0x800000. An
// unchanged slot sends no update, so repeated unpacking is quiet.
void store_slider(long& slot, uint32_t component, const char* category) {
  const long value = long(component << 16);
  if (slot == value) return;
  slot = value;
  update_fixed(category, value, false);
}

}  // namespace

void preinit_color_picker() {
  ColourState& s = colour_state;
  // Pointers that are already set are kept. The data source's listener ignores changes while
  // either one is null, so from here on it responds.
  if (!s.cur_rgb_color || !s.cur_hsv_color) point_edited_at(true);
  edited_rgb() = 0;
  edited_hsv() = 0;
  sync_fore_hsv_view();
  set_brush_cur(0x000000);
  set_brush_bkg(0xFFFFFF);
}

void init_color_picker() {
  preinit_color_picker();
  // The preinit step has to come first, because this spreads whatever the edited pair holds.
  total_rgb_change(kEditedColour);
}

void update_color_prefs(uint32_t& foreground, uint32_t& background) {
  foreground = fore_rgb_color;
  background = back_rgb_color;
}

bool get_color_info_hsv() { return colour_state.bColorInfoHSV; }
short get_report_rgb() { return colour_state.report_rgb; }

// Expects the edited RGB and HLS to agree already, since it only distributes them. With `sliders`
// false the 16.16 values and the data source are left alone.
void apply_color_change(bool redraw, bool sliders) {
  const bool foreground = foreground_edited();
  sync_fore_hsv_view();
  edited_to_brush_state(!foreground);
  // The shapes follow as with every other change of a current colour (a slider, the colour
  // wheel), not only the presses in the picker.
  shape_color_change(!foreground, edited_rgb());
  color_squares_update(foreground, redraw);
  brush_color_change();
  text_color_change(redraw);
  // The token's flag is 1 for the foreground and 0 for the background.
  if (foreground) rec_color_change(1, fore_rgb_color);
  else rec_color_change(0, back_rgb_color);
  if (sliders) unpack_rgb_fixed();
  color_text_update(redraw);
  if (sliders) unpack_rgb_fixed();
  color_squares_update(foreground, redraw);
  if (hooks().update_global_ramp) hooks().update_global_ramp();
}

void set_color_rgb(uint32_t rgb, bool redraw) {
  edited_rgb() = rgb;
  // The HLS is derived afresh here, so the previous hue is not kept for a grey.
  edited_hsv() = rgb2hsv(rgb);
  apply_color_change(redraw, true);
}

void set_color_hsv(uint32_t hsv, bool redraw) {
  edited_hsv() = hsv;
  edited_rgb() = hsv2rgb(hsv);
  // No slider refresh: when the change comes from rgb_respond, the sliders keep the fractions they
  // were dragged to instead of jumping to whole steps.
  apply_color_change(redraw, false);
}

// The selector only decides which brush and shape colour receives the value; the value itself is
// the edited pair's in all three cases. The HLS is recomputed from the RGB first, so a caller need
// store only the RGB.
void total_rgb_change(e_color_selector selector) {
  edited_hsv() = rgb2hsv(edited_rgb());
  sync_fore_hsv_view();
  const bool background =
      selector == kBackgroundColour || (selector == kEditedColour && !foreground_edited());
  edited_to_brush_state(background);
  shape_color_change(background, edited_rgb());
  unpack_rgb_fixed();
  brush_color_change();
  text_color_change(false);
  color_squares_update(false, false);
  color_squares_update(true, false);
  color_text_update(false);
}

bool swap_colors() {
  ColourState& s = colour_state;
  if (pBSR) {
    // Both are read before either is set, or the second setter would get the colour just written.
    // They are exchanged as they stand, so printable colours stay printable without a new check.
    const uint32_t cur = pBSR->cur_color, bkg = pBSR->bkg_color;
    set_brush_cur(bkg);
    set_brush_bkg(cur);
  }
  std::swap(s.fore_rgb_color, s.back_rgb_color);
  std::swap(s.fore_hsv_color, s.back_hsv_color);
  sync_fore_hsv_view();
  // The edited pointers still name the same ground, but its colour is now the other one, so the
  // sliders must be reloaded.
  unpack_rgb_fixed();
  update_void("Current Color", true);
  update_void("Current Color 2", true);
  update_void("Background Color", true);
  color_text_update(true);
  brush_color_change();
  text_color_change(true);
  // Two tokens, one for each ground. Their flags differ, so playback does not fold them into one
  // change.
  rec_color_change(1, s.fore_rgb_color);
  rec_color_change(0, s.back_rgb_color);
  shape_color_change(false, s.fore_rgb_color);
  shape_color_change(true, s.back_rgb_color);
  return true;
}

namespace {

// The pair becomes the edited one and the controls show it.
void make_edited(bool foreground) {
  point_edited_at(foreground);
  if (!foreground) unpack_rgb_fixed();
  update_void("Current Color", !foreground);
  update_void("Current Color 2", !foreground);
  update_void("Background Color", false);
  update_pixel("Current Color", edited_rgb(), false);
  // Recomputes the HLS from the pair's RGB, then refreshes the sliders, swatches, brush and text
  // for the newly edited ground.
  total_rgb_change(kEditedColour);
}

bool color_hit(bool foreground) {
  // Pressing the swatch already being edited does nothing. The pointer test lets the first press
  // through when no pair has been chosen yet.
  if (foreground_edited() == foreground && colour_state.cur_rgb_color) return true;
  make_edited(foreground);
  return true;
}

// The chooser on the pair's colour; a new colour is stored in both forms and edited.
bool color_dblclick(bool foreground) {
  ColourState& s = colour_state;
  uint32_t& rgb = foreground ? s.fore_rgb_color : s.back_rgb_color;
  uint32_t& hsv = foreground ? s.fore_hsv_color : s.back_hsv_color;
  uint32_t chosen = rgb;
  // A missing chooser hook counts as Cancel.
  if (!hooks().choose_local_color || !hooks().choose_local_color(rgb, &chosen, nullptr)) return false;
  chosen &= 0xFFFFFF;
  // Confirming the same colour is a success, but does not make this pair the edited one.
  if (chosen == rgb) return true;
  rgb = chosen;
  hsv = rgb2hsv(chosen);
  if (foreground) sync_fore_hsv_view();
  make_edited(foreground);
  return true;
}

}  // namespace

bool cur_color_hit() { return color_hit(true); }
bool bkg_color_hit() { return color_hit(false); }
bool cur_color_dblclick() { return color_dblclick(true); }
bool bkg_color_dblclick() { return color_dblclick(false); }

void unpack_rgb_fixed() {
  // The source update comes first because it may rewrite the edited pair, which is read again just
  // below.
  ColourState& s = colour_state;
  if (s.bColorInfoHSV) UpdateCurrentColorDataSource(edited_hsv(), true);
  else UpdateCurrentColorDataSource(edited_rgb(), false);
  // Packed HLS uses the upper three bytes, so the shift lines it up with RGB: 0x55FF8000 becomes
  // 0x55FF80, giving sliders of 85, 255 and 128.
  const uint32_t v = s.bColorInfoHSV ? edited_hsv() >> 8 : edited_rgb();
  store_slider(s.red_fixed, (v >> 16) & 0xFF, kSliderCategories[0]);
  store_slider(s.green_fixed, (v >> 8) & 0xFF, kSliderCategories[1]);
  store_slider(s.blue_fixed, v & 0xFF, kSliderCategories[2]);
}

// Stores the slider's position only; the colour itself changes when rgb_respond runs. Unlike
// store_slider, this reports the value even if it is unchanged.
void set_red_fixed(long value) {
  colour_state.red_fixed = value;
  update_fixed(kSliderCategories[0], value, false);
}
void set_green_fixed(long value) {
  colour_state.green_fixed = value;
  update_fixed(kSliderCategories[1], value, false);
}
void set_blue_fixed(long value) {
  colour_state.blue_fixed = value;
  update_fixed(kSliderCategories[2], value, false);
}

void rgb_respond() {
  const ColourState& s = colour_state;
  // Half up; a slider never leaves 0..255, but a stray value is held to a byte.
  auto round = [](long v) {
    // 127.5 is 0x7F8000; adding 0x8000 gives 0x800000, which shifts down to 128, while 0x7F7FFF
    // gives 127. The sum is 64-bit so that a value near the top of a 32-bit long cannot overflow.
    return uint32_t(std::clamp((int64_t(v) + 0x8000) >> 16, int64_t{0}, int64_t{255}));
  };
  const uint32_t a = round(s.red_fixed), b = round(s.green_fixed), c = round(s.blue_fixed);
  // The sliders are read in the current mode's order. HLS leaves the low byte zero, RGB the high
  // byte.
  if (s.bColorInfoHSV) set_color_hsv(a << 24 | b << 16 | c << 8, true);
  else set_color_rgb(a << 16 | b << 8 | c, true);
}

void toggle_color_info_hsv(bool hsv) {
  colour_state.bColorInfoHSV = hsv;
  if (hooks().check_menu_item) hooks().check_menu_item("Toggle Color Info HSV", hsv);
  for (int i = 0; i < 3; ++i) {
    unsigned char text[256] = {};
    GetIndexString(text, kSliderStrings, kSliderTitles[hsv][i]);
    if (hooks().set_slider_title) hooks().set_slider_title(kSliderCategories[i], text);
    GetIndexString(text, kSliderStrings, kSliderTips[hsv][i]);
    if (hooks().set_slider_tool_tip) hooks().set_slider_tool_tip(kSliderCategories[i], text);
  }
  // The colour stays and its components change, so this must follow the mode switch above.
  unpack_rgb_fixed();
}

void color_text_update(bool redraw) {
  // All six readouts are sent whatever mode the sliders are in.
  const uint32_t rgb = edited_rgb(), hsv = edited_hsv();
  update_short("Color Red", short((rgb >> 16) & 0xFF), redraw);
  update_short("Color Green", short((rgb >> 8) & 0xFF), redraw);
  update_short("Color Blue", short(rgb & 0xFF), redraw);
  // Hue is divided by 256, being a circle on which 256 would be 0 again, so it reads 0 to 99: 85
  // gives 33. The other two divide by 255, so a full 255 reads 100 and 128 reads 50. Fractions are
  // cut off.
  update_short("Color Hue", short((hsv >> 24) * 100 / 256), redraw);
  update_short("Color Saturation", short(((hsv >> 16) & 0xFF) * 100 / 255), redraw);
  update_short("Color Value", short(((hsv >> 8) & 0xFF) * 100 / 255), redraw);
  update_void("Info TL", redraw);
  update_void("Info BR", redraw);
}

void color_squares_update(bool foreground, bool redraw) {
  if (!foreground) {
    update_void("Background Color", redraw);
    return;
  }
  update_void("Current Color", redraw);
  update_void("Current Color 2", redraw);
  update_void("Fill Preview", redraw);
  update_pixel("Current Color", edited_rgb(), redraw);
  // The fill selector depends on the current colour only while Fill's source is 0.
  if (hooks().fill_with && hooks().fill_with() == 0) update_void("Fill Selector", false);
}

void UpdateCurrentColorDataSource(uint32_t value, bool is_hls) {
  if (is_hls) {
    edited_hsv() = value;
    edited_rgb() = hsv2rgb(value);
  } else {
    edited_rgb() = value;
    // An HLS that already gives this RGB stays: a grey keeps the hue the ring and triangle show.
    if ((hsv2rgb(edited_hsv()) & 0xFFFFFF) != (value & 0xFFFFFF)) edited_hsv() = rgb2hsv(value);
  }
  sync_fore_hsv_view();
  // Assigned last: the listener compares the source with the edited HLS, finds them equal and
  // leaves the pair as it is instead of deriving the RGB again.
  current_color_source() = edited_hsv();
}
