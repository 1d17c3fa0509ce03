/*
 * Connects the hook tables that other code calls through to the palette functions that do the
 * work. install_palette_hooks fills the shared table from palette_hooks() with plain function
 * pointers where the signatures fit, and with small adapters where an index or category must first
 * be turned into an object. It has to run before the hooks are used.
 */
#include "app/windows/PaletteHooks.h"

#include <utility>

#include "palettes/layers/InfoReadout.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/sliders/PaletteControls.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PalettesState.h"
#include "palettes/scorecards/CardsOnDemand.h"
#include "palettes/windows/ToolTips.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"
#include "app/base/DispatcherHooks.h"
#include "app/windows/InfoPalette.h"

namespace app {
namespace {

// Hook callers know palettes only by index; these two adapters look the palette up in CPaletteMgr
// on each call, so no pointer is kept between calls.
bool PaletteExists(short index) { return palettes::CPaletteMgr::GetAt(index) != nullptr; }
void ChangeState(short index, short state, bool animate) {
  palettes::change_palette_state(palettes::CPaletteMgr::GetAt(index), state, animate);
}

}  // namespace

void install_palette_hooks() {
  PaletteHooks& hooks = palette_hooks();
  hooks.update_void_dispatcher = palettes::update_void_dispatcher;
  hooks.update_bool_dispatcher = palettes::update_bool_dispatcher;
  hooks.update_short_dispatcher = palettes::update_short_dispatcher;
  hooks.update_fixed_dispatcher = palettes::update_fixed_dispatcher;
  hooks.update_text_dispatcher = palettes::update_text_dispatcher;
  hooks.recheck_popup = palettes::recheck_popup;
  hooks.palette_exists = PaletteExists;
  hooks.change_palette_state = ChangeState;
  hooks.enable_disable_category = palettes::enable_disable_objects_in_updt_cat;
  hooks.set_slider_title = palettes::set_slider_title_in_updt_cat;
  hooks.set_slider_help_tag = palettes::set_slider_tt_in_updt_cat;
  // Sets the flag and returns its former value in one step, so a caller can hold updates back and
  // later restore what was there, which also works when such calls are nested.
  hooks.swap_stop_update = [](bool value) {
    return std::exchange(palettes::palettes_state.stop_update, value);
  };
  hooks.category_popup = [](short category) -> popup_record* {
    // The category may have no object, or one that is not a menu control; the cast gives null for
    // both, and so does the hook.
    auto* control = dynamic_cast<palettes::menu_control*>(palettes::get_popup_object(category));
    if (!control) return nullptr;
    // Whoever asks reads the record's menu; one still waiting to be made is found at the pop-up's
    // first read, draw or press instead.
    if (!platform::MenuList::instance().waitsToBeListed(control->popup.menu_id)) control->find_menu();
    // The record is a member of the control, so the pointer is valid only while that control
    // exists and must not be freed by the caller.
    return &control->popup;
  };
  hooks.category_waits = palettes::category_waits;
  hooks.when_category_made = palettes::when_category_made;
  hooks.category_kept_short = palettes::kept_short;
  hooks.enable_disable_wet_controls = palettes::enable_disable_wet_controls;
  hooks.enable_disable_clone_controls = palettes::enable_disable_clone_controls;
  hooks.update_selection_rect_info = palettes::update_selection_rect_info;
  hooks.update_floater_rect_info = palettes::update_floater_rect_info;
  register_info_palette_procedures();
  // A palette's tip goes when the pointer leaves its window.
  dispatcher_hooks().track_tool_tip = palettes::track_tool_tip;
}

}  // namespace app
