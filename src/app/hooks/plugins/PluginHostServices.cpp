/*
 * Connects the plug-in host to the program: it fills the shell and method hook tables with alerts,
 * progress, file dialogs, menus, documents, brushes and preferences, and binds the plug-in
 * commands by name in the function dispatcher. install_plugin_host_services is the entry point; it
 * stores the backend first, then installs its own hooks, the brush hooks and the dialog shell,
 * which add to the same table. Most hooks read the current document, preferences or backend when
 * called, so later changes need no new installation. Several also bridge two conventions, such as
 * null C strings to empty ones, or whole pixels to 16.16 fixed point.
 */
#include "app/hooks/plugins/PluginHostServices.h"

#include "app/hooks/HooksState.h"
#include "app/hooks/plugins/PluginDialogShell.h"

#include <memory>
#include <string>
#include <vector>

#include "app/menus/CommandBarMenus.h"
#include "app/windows/ViewCommands.h"
#include "app/core/FileDialogs.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/menus/MenuTable.h"
#include "app/core/Prefs.h"
#include "app/core/WaitingList.h"
#include "app/commands/CommandsNames.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/Progress.h"
#include "base/ParamText.h"
#include "docwindow/newfile/NewFile.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/saving/NewDocumentSettings.h"
#include "documents/files/SavedSFState.h"
#include "kvcore/strings/KVString.h"
#include "picture/display/BandImaging.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/settings/BrushBuildTest.h"
#include "docwindow/view/CloneMarker.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "base/Event.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Window.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/SysBeep.h"
#include "app/menus/MenuChoices.h"
#include "docwindow/tools/ToolSwitch.h"
#include "palettes/windows/PaletteWindows.h"
#include "plugins/CommitLayer.h"
#include "workspace/ContentsManager.h"
#include "plugins/PluginBrushes.h"
#include "brushlibrary/BrushVariables.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayerCommands.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginRuns.h"
#include "workspace/SplashScreen.h"

namespace app {

namespace {

// The same slot of the hooks state that the dialog shell refers to; setting it once serves both.
platform::Backend*& the_backend = hooks_state().plugin_backend;

// The question before one layer is committed (dialog 155); 1 OK, 2 Cancel, 0 without a dialog.
short AskCommit(const std::string& question, bool (*toggle)()) {
  constexpr int kOk = 1, kCancel = 2, kDontAsk = 4;
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return 0;
  // The question goes into the first parameter text before the dialog is made and shown.
  platform::setParamText(0, question);
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kCommitQuestionDialog);
  if (!dialog) return 0;
  dialog->setItemValue(kDontAsk, 0);
  dialog->show();
  // Only OK and Cancel end the loop; any other item hit keeps the dialog open. The box shows what
  // `toggle` returns, so it follows the stored preference and not a count of clicks.
  for (;;) {
    int const hit = dialog->modal(StandardModalFilter());
    if (hit == kOk || hit == kCancel) return short(hit);
    // The preference changes at once, and stays changed whatever the answer.
    if (hit == kDontAsk) dialog->setItemValue(kDontAsk, toggle() ? 1 : 0);
  }
}

void PluginStopAlert(short id, const char* first, const char* second) {
  // Both texts are set each time, a null one as empty; otherwise a text left from an earlier alert
  // could appear in this one.
  platform::setParamText(0, first ? first : "");
  platform::setParamText(1, second ? second : "");
  stop_alert(id);
}

platform::Menu* LoadMenu(short id, bool hierarchical) {
  using Placement = platform::MenuList::Placement;
  return platform::MenuList::instance().load(id, hierarchical ? Placement::Hierarchical : Placement::Off);
}

bool ChooseSaveFile(const std::string& prompt, const std::string& default_name, uint32_t type,
                    std::string& chosen) {
  // A cancelled dialog returns before the folder is remembered, so the default export folder
  // changes only with a real choice.
  if (!PSaveFileDialog(&chosen, prompt, default_name, type, SavedSFState::SaveAs())) return false;
  remember_plugin_file_folder(chosen);
  return true;
}

// A zero type stands for no second type: it is not listed.
bool ChooseOpenFile(const std::string& prompt, const std::vector<uint32_t>& types, std::string& chosen) {
  std::vector<uint32_t> listed;
  for (uint32_t type : types)
    if (type != 0) listed.push_back(type);
  // The call has to be given a place for the chosen type, but it is not passed on: the plug-in
  // learns only the path. Types {A, 0} reach the dialog as a list of one.
  uint32_t type_chosen = 0;
  if (!POpenFileDialog(&chosen, type_chosen, prompt, int(listed.size()), listed.data(), SavedSFState::Open()))
    return false;
  remember_plugin_file_folder(chosen);
  return true;
}

// With the new-document settings for resolution, units and paper; the new document is current.
canvas* NewDocument(short width, short height) {
  NewDocumentSettings const& s = new_document_settings;
  if (!new_file(width, height, s.new_picture_dpu, s.new_picture_width_unit, s.new_picture_height_unit,
                s.new_picture_resol_unit, s.new_picture_paper_color, 0, nullptr))
    return nullptr;
  return canvas::main_buffer;
}

bool FrontDocumentName(std::string& name) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  // On false `name` is left as it was.
  if (!area || !area->GetCanvas()) return false;
  name = area->GetCanvas()->getFileName().ToUTF8();
  return true;
}

// The legacy operations' signatures.
void InvokePluginFromMenu(short list, short item, short menu) { invoke_plugin(list, item, menu, nullptr); }
// Wrappers like these give the dispatcher a function of exactly the signature the command is bound
// with, and fill in or drop what the plug-in side's function has differently.
void InvokeAIFilterFromMenu(short item, short menu) { invoke_AIplugin_filter(item, menu); }
bool HasOpenDocument() { return canvas::main_buffer != nullptr; }
void PluginBrushOptions() { plugin_brush_options(); }

// The plug-in note that an entry is not implemented.
constexpr short kUnimplementedNote = 8;

// A screen point (16.16) into the window of the document's view.
void GlobalToWindow(canvas* doc, int32_t* xy) {
  TsryEditArea* area = doc ? doc->GetEditArea() : nullptr;
  platform::Window* window = area ? area->GetWindow() : nullptr;
  // Without a window the point stays in screen coordinates, and the caller is not told.
  if (!window) return;
  platform::Rect const content = platform::contentRect(*window);
  // One pixel is 65536 in 16.16, and the fraction survives: with content at x 100, screen x 150.5
  // (9863168) becomes 50.5 (3309568).
  xy[0] -= content.x * 65536;
  xy[1] -= content.y * 65536;
}

void InstallPluginBrushHooks() {
  PluginShellHooks& host = plugin_shell_hooks();
  host.caution_alert = [](short id) { return caution_alert(id); };
  host.unimplemented_note = [](const char* name, int32_t result) {
    unimplemented_msg(kUnimplementedNote, result, name);
  };
  host.has_edit_area = [](canvas* doc) { return doc && doc->GetEditArea() != nullptr; };
  host.set_document_port = [](canvas* doc) {
    if (TsryEditArea* area = doc ? doc->GetEditArea() : nullptr) platform::setCurrentPort(area->GetWindow());
  };
  host.global_to_window = GlobalToWindow;
  host.window_to_picture = [](canvas* doc, int32_t const* in, int32_t* out) {
    // The input is const, so the conversion gets a copy to work on. Without an edit area `out` is
    // not written.
    int32_t xy[2] = {in[0], in[1]};
    if (TsryEditArea* area = doc ? doc->GetEditArea() : nullptr) area->window_fixed_to_picture_fixed(xy, out);
  };
  host.rebuild_brush = [] { standard_build_test(true); };
  host.update_clone_marker = update_clone_marker;
  host.view_centre = [](int32_t* x, int32_t* y) {
    TsryEditArea* area = TsryEditArea::GetCurrent();
    if (!area) return false;
    Rect const r = area->GetContentRect();
    // The middle is half the sum of the edges; half of 65536 is 32768, so one product gives it in
    // 16.16 without losing the half pixel. Edges 10 and 311 give 321 * 32768 = 10518528, which is
    // 160.5. With 16-bit edges the product still fits in int32_t.
    int32_t in[2] = {(int32_t(r.left) + r.right) * 32768, (int32_t(r.top) + r.bottom) * 32768};
    int32_t out[2] = {0, 0};
    area->window_fixed_to_picture_fixed(in, out);
    *x = out[0];
    *y = out[1];
    return true;
  };
  host.contents_manager = []() -> void* { return &ContentsManager::GetInstance(); };

  host.beep = [] { SysBeep(1); };
  // A window of the program drawn while a plug-in dialog loops; true when its object drew it.
  host.draw_update = [](platform::Event const& e) {
    platform::Window* window = the_backend ? the_backend->screen().find(e.window) : nullptr;
    window_obj* object = find_object(window);
    if (object && object->update_event) object->update_event(object, nullptr);
    // Validated even when the window has no object to draw it, so that the same update does not
    // keep coming back to the dialog's loop.
    if (window) window->validate();
    return object != nullptr;
  };
  host.undo_paste_enables = undo_paste_enables;
  host.do_menu = [](int32_t choice, uint16_t modifiers) { do_menu(long(choice), short(modifiers), nullptr); };
  host.first_menu_id = []() -> int16_t {
    // Looked up by key at each call; 0 stands for a menu that is not there.
    platform::Menu* menu = GetMenuInfo(kApplicationMenuKey).menu;
    return menu ? menu->id() : 0;
  };
  host.modal_menu_state = modal_menu_state;
  host.select_brush_tool = [] { set_tool(1); };
  host.set_painting_cursor = set_painting_cursor;
  host.color_managed_display = [] { return prefs.color_management_on != 0; };
  host.toggle_color_management = toggle_color_management;

  PluginMethodHooks& methods = plugin_method_hooks();
  // Hands out the instance's own identifier, or null when there is no current plug-in brush;
  // callers must not keep it beyond the instance.
  methods.current_plugin_brush = []() -> const unsigned char* {
    AI_plugin_instance* p = plugin_brush_pcp();
    return p ? p->identifier : nullptr;
  };
  methods.set_plugin_brush_by_identifier = set_plugin_brush_by_identifier;
  methods.update_plugin_brushes = update_plugin_brushes;
  methods.save_plugin_brush_data = [] { plugin_brush_variant_save(&bdef); };
  methods.plugin_brush_menu = [] { return plugin_registry().method_brush_menu; };
}

}  // namespace

// Ties a menu item to a command by name: the number is looked up in the legacy command names, and
// the name is what goes into the menu table. An unknown number or a menu that is not loaded
// registers nothing, so the menu has to be loaded first.
void register_plugin_menu_command(short command, short menu_id, short item) {
  const char* name = nullptr;
  for (const LegacyName& n : legacy_command_names())
    if (n.number == command) name = n.name;
  platform::Menu* menu = platform::MenuList::instance().find(menu_id);
  if (!name || !menu) return;
  // A menu gets its table entry with the first command registered for it; later commands find it
  // there. The entry is made with one less than the item count: 5 for a menu of 6 items.
  if (!get_menu_table_item(menu_id)) insert_menu_in_menu_table(menu, short(menu->itemCount() - 1));
  insert_menu_item_rec(menu_id, item, name);
}

void install_plugin_host_services(AppContext& context) {
  // Stored before any hook can run. The context keeps ownership, so the pointer is good only while
  // its backend lives.
  the_backend = context.backend.get();
  PluginShellHooks& host = plugin_shell_hooks();
  host.plugin_alert = [](short index, int32_t result, const char* detail) {
    note_alert_plugin(index, result, detail);
  };
  host.stop_alert = PluginStopAlert;
  host.error_report = [](const char* text) { error(text); };
  host.set_splash_info = [](const char* first, const char* second) {
    set_splash_screen_info(utf8_to_w(first ? first : ""), utf8_to_w(second ? second : ""));
  };
  host.close_progress = wk_done;
  host.open_progress = [](const char* title) { wk_start(std::string(title ? title : "")); };
  host.progress_fraction = [](uint16_t fraction, bool abort) { return wk_fraction(fraction, abort); };
  host.test_abort = [] { return test_abort(); };
  host.find_menu_by_key = [](const char* key) -> platform::Menu* { return GetMenuInfo(key).menu; };
  host.load_menu = LoadMenu;
  host.register_menu_command = register_plugin_menu_command;
  host.add_layer_icon = [](void*, bool flag, const unsigned char* name) {
    // Plug-ins hand icons over as pictures of their own; the program's default icon stands for them.
    add_icon_to_waiting_list(nullptr, flag, name);
  };
  // Asks the backend for the modifiers as they are now, not as they were at some event; without a
  // backend the key counts as up.
  host.control_key_down = [] {
    return the_backend && (the_backend->modifierState() & platform::kControl) != 0;
  };
  host.choose_save_file = ChooseSaveFile;
  host.choose_open_file = ChooseOpenFile;
  host.new_document = NewDocument;
  host.front_document_name = FrontDocumentName;
  host.redraw_document = [](canvas* doc) {
    // The hook, the document and its edit area are each checked, so a document without a view is
    // passed over.
    if (auto invalidate = canvas_hooks().invalidate_edit_area; invalidate && doc && doc->edit_area)
      invalidate(doc->edit_area, nullptr);
  };
  host.drag_offset = [](short& dh, short& dv) {
    dh = drag_delta_x;
    dv = drag_delta_y;
  };
  host.ask_commit = AskCommit;
  // AskCommit does not look at this preference itself, so the plug-in side has to read it here
  // before it asks.
  host.commit_without_asking = [] { return prefs.commit_question_answer != 0; };
  host.set_commit_without_asking = [](bool on) { prefs.commit_question_answer = on ? 1 : 0; };
  host.hide_floating_windows = [](bool hide) {
    if (hide) palettes::hide_palettes(true);
    else palettes::show_palettes(true);
  };
  host.current_window = []() -> void* {
    TsryEditArea* area = TsryEditArea::GetCurrent();
    return area ? area->GetWindow() : nullptr;
  };
  // These two fill further entries of the same table. The dialog shell is given the context but
  // relies on the backend slot set above.
  InstallPluginBrushHooks();
  install_plugin_dialog_shell(context);

  DispatcherFunctions& functions = DispatcherFunctions::instance();
  functions.bind("invoke_plugin", &InvokePluginFromMenu);
  functions.bind("invoke_AIplugin_filter", &InvokeAIFilterFromMenu);
  // Bound only when no function of that name and signature is there yet, so an earlier binding is
  // kept. The other names are bound without this test.
  if (!functions.find<bool()>("has_open_document")) functions.bind("has_open_document", &HasOpenDocument);
  functions.bind("pf_backwards_btn_proc", &pf_backwards_btn_proc);
  functions.bind("pf_forwards_btn_proc", &pf_forwards_btn_proc);
  functions.bind("pf_back_btn_proc", &pf_back_btn_proc);
  functions.bind("pf_front_btn_proc", &pf_front_btn_proc);
  functions.bind("pf_set_opacity", &pf_set_opacity);
  functions.bind("pf_set_composite_method", &pf_set_composite_method);
  functions.bind("plugin_brush_options", &PluginBrushOptions);
}

}  // namespace app
