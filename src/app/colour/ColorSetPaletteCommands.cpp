/*
 * Carries out the colour-set palette's commands on the one current set, whose state is shared
 * through color_set_state() and color_set_view(). Changes go one way: a guard (is there a set, is
 * it unlocked), the change itself, then redo_window_list and refresh_list so that the window and
 * the list control follow. Sorting and deleting are refused with an alert while the set is locked.
 * update_color_set_lock passes the lock on to the controls, and bind_color_set_palette_functions
 * gives the dispatcher the names that the controls call.
 */
#include "app/colour/ColorSetPaletteCommands.h"

#include <vector>

#include "app/core/CommandsGeneric.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/colour/SwatchSizeDialog.h"
#include "app/dialogs/Alerts.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSetView.h"
#include "colour/ColorSets.h"
#include "colour/ColourHooks.h"
#include "effects/tonal/ColorSetEffects.h"
#include "palettes/colorsets/ColorSetWindow.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/UpdateTable.h"

namespace {

constexpr short kAlertLocked = 287, kAskDelete = 183;
constexpr short kCancel = 2;

// The controls that change the set's layout, enabled only while it is unlocked.
constexpr const char* kLockedControls[] = {
    "Color Set Columns",   "Color Set Display Grid",  "Color Set Display Text", "Color Set Rows",
    "Color Set Sort Type", "Color Set Square Height", "Color Set Square Width",
};

// The hooks may be empty: each of these helpers then does nothing, so callers need no test of
// their own.
void push_short(const char* category, short value) {
  if (auto f = colour_hooks().update_short) f(category, value, true);
}
void refresh_list() {
  if (auto f = colour_hooks().update_void) f("Color Set List", true);
}
void redo_window_list() {
  if (auto f = color_set_hooks().redo_window_list) f();
}

// The mode picks the source of the colours: 1 the image, 2 the selection, 3 the layer. The palette
// starts zeroed and is filled before its colours go to the set.
void make_set(short mode) {
  ColorPalette palette{};
  create_color_set_from_image(mode, palette);
  add_colors_to_set(palette);
}

void swatch_size(short width, short height) {
  if (has_color_set()) colorset_set_swatch_size(width, height);
}

void set_cs_text_function(bool on) { set_cs_text(on); }
void set_cs_spacing_function(bool on) { set_cs_spacing(on); }

}  // namespace

void CMD8x8Swatches(const CMDParams&) { swatch_size(8, 8); }
void CMD8x16Swatches(const CMDParams&) { swatch_size(8, 16); }
void CMD16x16Swatches(const CMDParams&) { swatch_size(16, 16); }
void CMD24x24Swatches(const CMDParams&) { swatch_size(24, 24); }
void CMDSetColorSetSortSaved(const CMDParams&) { sort_colors(0); }
void CMDSetColorSetSortHLS(const CMDParams&) { sort_colors(1); }
void CMDSetColorSetSortLHS(const CMDParams&) { sort_colors(2); }
void CMDSetColorSetSortSHL(const CMDParams&) { sort_colors(3); }
void CMDColSetShowGrid(const CMDParams&) {
  if (has_color_set()) colorset_toggle_grid();
}
void CMDColSetShowName(const CMDParams&) {
  if (has_color_set()) colorset_toggle_name();
}
void CMDMakeImageColorSet(const CMDParams&) { make_set(1); }
void CMDMakeSelectionColorSet(const CMDParams&) { make_set(2); }
void CMDMakeLayerColorSet(const CMDParams&) { make_set(3); }
void CMDSwapQuorvaleColors(const CMDParams&) { swap_colors_in_document(); }

void sort_colors(short key) {
  if (!has_color_set()) return;
  ColorSetState& s = color_set_state();
  if (s.color_set_locked) {
    // The order in use is pushed back to the control before the alert, so that it does not go on
    // showing an order that was refused.
    push_short("Color Set Sort Type", s.global_sorttype);
    stop_alert(kAlertLocked);
    return;
  }
  sort_color_set(key);
  push_short("Color Set Sort Type", key);
  redo_window_list();
  refresh_list();
}

void update_color_set_lock() {
  const bool locked = color_set_state().color_set_locked;
  if (auto f = colour_hooks().update_bool) f("Color Set Lock", locked, true);
  // A name without a category gives a negative number and is skipped; the other controls are still
  // switched.
  for (const char* name : kLockedControls)
    if (const int category = NameToCategory(name); category >= 0)
      palettes::enable_disable_objects_in_updt_cat(!locked, short(category), true);
}

void toggle_color_set_lock() {
  color_set_state().color_set_locked = !color_set_state().color_set_locked;
  update_color_set_lock();
}

void delete_color_from_color_set() {
  if (color_count() == 0) return;
  if (color_set_state().color_set_locked) {
    stop_alert(kAlertLocked);
    return;
  }
  // The selection is -1 when no swatch is selected and can be out of date, so it is checked
  // against the count before the user is asked.
  const short index = color_set_view().swatch_select_index;
  if (index < 0 || index >= color_count()) return;
  if (caution_alrt(kAskDelete) == kCancel) return;
  if (!delete_color_at(index)) return;
  redo_window_list();
  // The entry before the deleted one is shown: deleting entry 5 shows 4, deleting entry 0 shows 0.
  // The selection is cleared afterwards, so another delete needs a new selection.
  ShowEntry(short(index > 0 ? index - 1 : 0));
  color_set_view().swatch_select_index = -1;
  refresh_list();
}

void bind_color_set_palette_functions(DispatcherFunctions& functions) {
  for (const SwatchLayoutCommand& c : kSwatchLayoutCommands) functions.bind(c.name, c.run);
  functions.bind("set_cs_text", &set_cs_text_function);
  functions.bind("set_cs_spacing", &set_cs_spacing_function);
  functions.bind("sort_colors", &sort_colors);
  functions.bind("toggle_color_set_lock", &toggle_color_set_lock);
  functions.bind("toggle_color_set_palette", &palettes::toggle_color_set_palette);
  functions.bind("delete_color_from_color_set", &delete_color_from_color_set);
}
