/*
 * Connects the colour code to the brush state, text, shapes, gradients, palette controls and menus
 * by filling the one record that colour_hooks() returns. Palette updates arrive with a category
 * name, which is turned into a number at each call before a dispatcher gets it. Menu checks take a
 * longer path: a command name or row key is resolved to a legacy name, and that name's menu
 * registrations are updated. The start step fills this record first, then binds the dispatcher
 * function and installs the picker and colour-mix hooks.
 */
#include "app/hooks/ColourPickerHooks.h"

#include "app/colour/ColorMixHooks.h"
#include "app/colour/ColourControlHooks.h"

#include "textui/TextSettings.h"
#include "app/colour/ChooseColorDialog.h"
#include "app/colour/ColourManagementDialog.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "brushengine/core/BrushStateSetters.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/ColourTokens.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuTable.h"
#include "app/commands/CommandsNames.h"
#include "app/menus/UpdateCategories.h"
#include "effects/fill/Fill.h"
#include "materials/gradients/Gradient.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/UpdateTable.h"
#include "raster/BrushState.h"
#include "shapes/ShapeColours.h"

namespace app {
namespace {

short Category(const char* name) { return short(NameToCategory(name)); }

// The legacy name of a command given by its legacy name or by the key of its row.
const char* legacy_name_of(const char* command) {
  // A name that NameToCommand knows is returned as it came; anything else is tried as a row key,
  // and null comes back if no row has that key.
  if (NameToCommand(command) >= 0) return command;
  const UIITEM_DATA* row = find_command_row(command);
  if (!row) return nullptr;
  // Negative numbers are skipped before the cast: -1 would become 4294967295 as an unsigned value
  // and be compared with the row's number.
  for (const LegacyName& n : legacy_command_names())
    if (n.number >= 0 && std::uint32_t(n.number) == row->number) return n.name;
  return nullptr;
}

// The menu items that the command's state checks or retitles follow the new state.
void check_command_item(const char* command, bool checked) {
  const char* name = legacy_name_of(command);
  // A command without a legacy name has no registrations to look up, so the call does nothing.
  if (!name) return;
  // Registrations of other kinds are left alone; a name registered more than once has each
  // matching category updated with 1 or 0.
  for (const MenuRegistration& r : menu_registrations_of(name))
    if (r.kind == 'C' || r.kind == 'T') update_menu_category(r.category, checked ? 1 : 0);
}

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
  h.choose_local_color = [](uint32_t rgb, uint32_t* out, const char* prompt) {
    return choose_local_color(rgb, out, prompt);
  };
  h.shape_color_change = [](bool background, uint32_t rgb) {
    if (background) ShapesPB_OnColorPalBgChange(rgb);
    else ShapesPB_OnColorPalFgChange(rgb);
  };
  h.update_global_ramp = update_global_ramp;
  h.init_global_ramp = init_global_ramp;
  h.check_menu_item = check_command_item;
  h.show_settings_dialog = [] { return ColourManagementDialog(); };
  // The colour engine's reports (alert 6 with the engine's text as ^0).
  h.stop_alrt = stop_alrt;
}

bool startColourPicker(AppContext& context, std::string&) {
  installColourHooks();
  // The picker's Printable Color Only check box and Toggle Printable Colors Only.
  DispatcherFunctions::instance().bind("use_printable_color_changeproc", &use_printable_color_changeproc);
  installPickerHooks(context);
  installColorMixHooks(context);
  return true;
}

bool saveColourPrefs() {
  // The two preference fields go in foreground first; the outcome is not looked at, so this step
  // reports success every time.
  update_color_prefs(prefs.foreground_color, prefs.background_color);
  return true;
}

}  // namespace app
