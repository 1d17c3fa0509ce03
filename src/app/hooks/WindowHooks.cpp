/*
 * Hands the window objects, the document key path and the sliders the shell functions they call,
 * through tables of callbacks. installWindowObjectHooks fills the shared table, passes it to other
 * installers, then sets the edit key and slider tables. Several entries are small lambdas that
 * read shell globals at call time or adapt an argument. The table borrows the context's backend,
 * so releaseWindowObjectHooks has to run before that backend is destroyed.
 */
#include "app/text/TextHooks.h"
#include "app/hooks/WindowHooks.h"
#include "app/hooks/plugins/BrowserObjectHooks.h"
#include "app/hooks/DialogHooks.h"
#include "app/menus/ContextMenus.h"

#include "app/base/ShellGlobals.h"
#include "app/core/SmallUtilities.h"

#include "app/hooks/PaletteLayoutHooks.h"
#include "palettes/windows/ToolTips.h"

#include "app/layers/LayerOptionsDialogs.h"
#include "app/menus/MenuChoices.h"
#include "app/menus/MenuTable.h"
#include "app/menus/UpdateCategories.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/FunctionDispatcher.h"
#include "app/MainDispatcher.h"
#include "app/MainLoop.h"
#include "app/commands/CommandsMenuState.h"
#include "app/commands/CommandsNames.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/InterfaceFonts.h"
#include "app/dialogs/NumberText.h"
#include "app/colour/MixerHooks.h"
#include "app/selection/MaskAttributeDialogs.h"
#include "app/windows/PaletteVisibilityHooks.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/input/EditKey.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/tools/ToolPopup.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/layouts/PaletteModeSources.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/Canvas.h"
#include "palettes/WindowObjects.h"
#include "platform/dialogs/DialogHost.h"

namespace app {
namespace {

void ShowCursor(short id) { CCursor::set_cursor(id); }

bool CommandEnabled(const char* key) { return is_command_enabled(key); }

bool InMoveableModal() { return in_moveable_modal; }

void RunProcedure(const unsigned char* name, palettes::palette_obj* control, long item, short modifiers) {
  function_dispatcher(name, control, item, modifiers);
}

// Null when no edit area is current, so callers must test the result.
platform::Window* CurrentEditWindow() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  return area ? area->GetWindow() : nullptr;
}

// Enter opens the current layer's own dialog, as a double click on its row in the layers list
// does; true when one opened.
bool EditCurrentLayer() {
  canvas* doc = canvas::main_buffer;
  cruiser* item = doc ? doc->current_layer : nullptr;
  // The current layer can be the document itself, which has no layer dialog to open.
  if (!item || item->is_document) return false;
  const LayerKind& kind = kind_of(item);
  // The kind flags are tested before the medium, so a plug-in, shape or text item never reaches
  // the medium tests, whatever its medium is.
  if (kind.plugin_item) {
    auto options = layer_command_hooks().plugin_options;
    if (!options) return false;
    options(item);
  } else if (kind.shape_item) {
    auto name = layer_command_hooks().shape_name_dialog;
    if (!name) return false;
    name(false);
  } else if (kind.text_item) {
    // Enter opens nothing for a text layer, and false tells the caller so.
    return false;
  } else if (kind.medium == LayerMedium::kLiquidInk) {
    do_liquid_ink_layer_options(item);
  } else if (kind.medium == LayerMedium::kWatercolour) {
    do_water_color_layer_options(item);
  } else {
    // Layers of every remaining medium share this dialog.
    do_floater_options(item);
  }
  return true;
}

}  // namespace

EditKeyHooks editKeyHooks() {
  return {.edit_current_layer = EditCurrentLayer,
          .key_is_single = [](unsigned char byte) { return CKeyMonitor::instance().isSingle(byte); }};
}

void installSliderProcedures() {
  // The whole table is assigned at once: a member set earlier and not named here goes back to its
  // default.
  palettes::slider_hooks() = {
      .set_label_font = set_9pt_label_font,
      .set_numeric_font = set_9pt_numeric_font,
      .percent_to_pstring = [](short percent, unsigned char* text,
                               bool sign) { percent_to_pstring(percent, text, sign); },
      .percent_to_pstring_trimmed = [](short percent, unsigned char* text,
                                       bool sign) { percent_to_pstring_trimmed(percent, text, sign); },
      .fix_decimal = fix_decimal,
      .get_double_from_string = GetDoubleFromString,
  };
  // The owners' procedures, as their subsystems exist.
  palettes::set_slider_procedures("Set Floater Feather", feather_floating_changeproc,
                                  feather_floating_stuffer);
  palettes::set_slider_procedures("Set Floater Opacity", opacity_floating_changeproc,
                                  opacity_floating_stuffer);
  palettes::set_slider_procedures("Set Shape Stroke Width", linewidth_shape_changeproc,
                                  linewidth_shape_stuffer);
  install_text_controls();
}

void installWindowObjectHooks(AppContext& context) {
  WindowObjectHooks& h = window_object_hooks();
  // Borrowed, not owned: the context keeps the backend, and releaseWindowObjectHooks clears this
  // pointer.
  h.backend = context.backend.get();
  h.set_cursor = ShowCursor;
  h.edit_null_active = edit_null_active;
  h.fill_edit_slots = fill_document_window_slots;
  h.is_command_enabled = CommandEnabled;
  h.in_moveable_modal = InMoveableModal;
  h.run_procedure = RunProcedure;
  h.category_cursor = mixer_category_cursor;
  h.current_edit_window = CurrentEditWindow;
  h.error = [](const char* text) { error(text); };
  // This hook and the next reach two forms of tool_double_click, one by tool number and one by
  // name; the lambdas' argument types choose between them.
  h.tool_double_click = [](short tool) { tool_double_click(tool); };
  h.tool_double_click_name = [](unsigned char* name) { tool_double_click(name); };
  h.name_to_command = NameToCommand;
  h.floaters_menu_id = [] { return MenuIDPFloaters; };
  // Read on each call, so the palettes see the present state and not the one at installation.
  h.tearing_off_menu = [] { return tearing_off_menu; };
  h.customizing_keys = [] { return customizing_keys; };
  // The way back from the palettes: the chosen menu and item are left in a shell global, packed in
  // one long.
  h.set_tear_off_menu_result = [](long menu_and_item) { tear_off_menu_result = menu_and_item; };
  h.note_alert = note_alert;
  h.do_menu = do_menu;
  h.application_resource_file = [] { return std::int16_t(application_rsrcid); };
  h.file_menu_command = file_palette_control;
  installDialogHooks(h);
  h.update_menu_category = [](short category, bool value) { update_menu_category(category, value ? 1 : 0); };
  h.context_menu = [](short kind, const platform::Event& event, cruiser* layer) {
    show_palette_context_menu(EPaletteType(kind), event, layer);
  };
  h.mask_attributes = [](mask_entry* row) {
    // The host is looked up at each call; with none current, the request is dropped silently.
    if (platform::DialogHost* host = platform::DialogHost::current()) do_this_mask_options(*host, row);
  };
  h.popup_tool_change = popup_tool_change;
  installPaletteVisibility(h);
  installPaletteLayoutHooks();
  installCustomPaletteHooks();
  installBrowserObjectHooks(context);
  h.dispose_tool_tip = palettes::dispose_global_tool_tip;
  // edit_key_hooks() is the table the key path reads, while editKeyHooks() above builds a fresh
  // value that is copied into it.
  edit_key_hooks() = editKeyHooks();
  installSliderProcedures();
}

void releaseWindowObjectHooks(AppContext& context) {
  WindowObjectHooks& h = window_object_hooks();
  // Only the context whose backend is installed may clear it. If A installs and then B does,
  // releasing A returns here and leaves B's backend and any tip showing alone.
  if (h.backend != context.backend.get()) return;
  // A tip still showing goes with the screen that holds it; none is left pointing into it.
  palettes::dispose_global_tool_tip();
  // Only the backend is cleared; the other entries stay set, so code running after this must allow
  // for a null backend.
  h.backend = nullptr;
}

// Reports success whatever happens and leaves the error text untouched, so this step cannot stop
// start-up by its result.
bool startWindowObjects(AppContext& context, std::string&) {
  palettes::make_palette_mode_sources();
  connectWindowObjects(context);
  return true;
}

bool startSelectorWindow(AppContext& context, std::string&) {
  makeSelectorWindow(context);
  return true;
}

}  // namespace app
