/*
 * Keeps two on/off settings, reports each change to the interface and lets scripts set them. Menu
 * toggle, check box and script playback all end in the same "changed" function, which must run
 * after the flag holds its new value because it records and displays what the flag says. The
 * script descriptions play a value through the check-box procedures, so a script takes the same
 * path as a click.
 */
#include "picture/commands/LayerDisplaySettings.h"

#include "framework/StringTable.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/text/ScriptPrinters.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/ShortParameter.h"
#include "scripting/tokens/TokenStream.h"

bool display_item_marquee = false;
bool drop_store_mask = false;

namespace {

// Does nothing while the hook is unset, so the settings also work without a menu.
void set_menu_category(short category, bool value) {
  if (auto update = layer_command_hooks().update_menu_category) update(category, value);
}

// What the toggle and the check box do once the setting holds its new value.
void display_marquee_changed() {
  // Without a current layer there is no marquee to redraw, but the change is still recorded and
  // shown.
  if (selection_is_floating(canvas::main_buffer)) for_all_selected_floaters(do_floater_inval);
  rec_short_parameter_change(kParameterShowSelectionMarquee, display_item_marquee ? 1 : 0);
  palette_update_bool(kUpdateLayerIndicators, display_item_marquee, false);
  set_menu_category(kMenuCategoryLayerIndicators, display_item_marquee);
}

void drop_with_mask_changed() {
  rec_short_parameter_change(kParameterDropWithMask, drop_store_mask ? 1 : 0);
  set_menu_category(kMenuCategoryDropWithMask, drop_store_mask);
}

// Playback adds a palette update of its own because drop_with_mask_changed sends none; the marquee
// setting sends its update inside display_marquee_changed.
constexpr ShortParameter kDropWithMask{"drop_with_mask", kParameterDropWithMask, true, 0, 1, [](short value) {
                                         store_on_drop_changeproc(0, value != 0);
                                         palette_update_short(kUpdateDropWithMask, value, false);
                                       }};
constexpr ShortParameter kShowMarquee{
    "show_selection_marquee", kParameterShowSelectionMarquee, true, 0, 1, [](short value) {
      display_marquee_changeproc(0, value != 0);
    }};

}  // namespace

void toggle_display_item_marquee() {
  display_item_marquee = !display_item_marquee;
  display_marquee_changed();
}

void display_marquee_changeproc(short, bool on) {
  display_item_marquee = on;
  display_marquee_changed();
}

void toggle_drop_with_mask() {
  drop_store_mask = !drop_store_mask;
  drop_with_mask_changed();
}

void store_on_drop_changeproc(short, bool on) {
  drop_store_mask = on;
  drop_with_mask_changed();
}

void do_floater_inval(cruiser* item) { host_inval_floating_selection(canvas::main_buffer, item); }

// The text names what the command will do next, so it is the opposite of the present state.
void reset_show_hide_flt_marquee(std::wstring& text) {
  text = Vonti::Tessary::Framework::String::Table::instance().getString(
      L"General", display_item_marquee ? L"Hide Layer Indicators" : L"Show Layer Indicators");
}

bool proc_drop_with_mask(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kDropWithMask, proc_drop_with_mask, mode, channel, text);
}

bool proc_show_selection_marquee(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_short_parameter(kShowMarquee, proc_show_selection_marquee, mode, channel, text);
}
