#include "app/hooks/ColourPickerHooks.h"

#include "app/hooks/ColorMixHooks.h"
#include "app/hooks/ColourControlHooks.h"

#include "textui/TextSettings.h"
#include "app/ChooseColorDialog.h"
#include "app/Prefs.h"
#include "brushengine/core/BrushStateSetters.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "effects/Fill.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/UpdateTable.h"
#include "raster/BrushState.h"

namespace app {
namespace {

short Category(const char* name) { return short(NameToCategory(name)); }

}  // namespace

void installColourHooks() {
  ColourHooks& h = colour_hooks();
  // The brush state exists once the brush engine has started; before, there is nothing to tell.
  h.set_brush_state_cur_color = [](uint32_t rgb) {
    if (pBSR) set_brush_state_cur_color(rgb);
  };
  h.set_brush_state_bkg_color = [](uint32_t rgb) {
    if (pBSR) set_brush_state_bkg_color(rgb);
  };
  h.brush_color_change = [] {
    if (pBSR) brush_color_change();
  };
  h.fill_with = [] { return fill_with; };
  h.text_color_change = text_color_change;
  h.update_void = [](const char* name, bool redraw) {
    palettes::update_void_dispatcher(Category(name), redraw);
  };
  h.update_bool = [](const char* name, bool value, bool redraw) {
    palettes::update_bool_dispatcher(Category(name), value, redraw);
  };
  h.update_short = [](const char* name, short value, bool redraw) {
    palettes::update_short_dispatcher(Category(name), value, redraw);
  };
  h.update_fixed = [](const char* name, long value, bool redraw) {
    palettes::update_fixed_dispatcher(Category(name), value, redraw);
  };
  h.update_pixel = [](const char* name, unsigned long pixel, bool redraw) {
    palettes::update_pixel_dispatcher(Category(name), pixel, redraw);
  };
  h.set_slider_title = [](const char* name, const unsigned char* title) {
    palettes::set_slider_title_in_updt_cat(Category(name), title);
  };
  h.set_slider_tool_tip = [](const char* name, const unsigned char* text) {
    palettes::set_slider_tt_in_updt_cat(Category(name), text);
  };
  h.choose_local_color = [](uint32_t rgb, uint32_t* out) { return choose_local_color(rgb, out); };
}

bool startColourPicker(AppContext& context, std::string&) {
  installColourHooks();
  installPickerHooks(context);
  installColorMixHooks(context);
  init_color_picker();
  return true;
}

bool saveColourPrefs() {
  update_color_prefs(prefs.foreground_color, prefs.background_color);
  return true;
}

}  // namespace app
