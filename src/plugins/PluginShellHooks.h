// What the plug-in host needs of the application shell: alerts and error reports, the splash
// line, menus by command key or by number and their commands, the layer icon list, the progress
// bar, the modifier keys, the file dialogs, a new document, the question before a layer is
// committed and its preference, the window of the current document view. The shell installs them
// at start-up; without them (tools and tests) the host goes without: no alert, no menu, no dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Menu;
struct Event;
}  // namespace platform
class canvas;
class cruiser;
struct Rect;

struct PluginShellHooks {
  // The plug-in alert: entry `index` of the plug-in messages with the result code and a detail.
  void (*plugin_alert)(short index, int32_t result, const char* detail) = nullptr;
  // A numbered stop alert with up to two parameter texts.
  void (*stop_alert)(short id, const char* first, const char* second) = nullptr;
  // The program's error report (a fault of a plug-in's registration).
  void (*error_report)(const char* text) = nullptr;
  void (*set_splash_info)(const char* first, const char* second) = nullptr;
  // Closes a progress bar that a plug-in left open.
  void (*close_progress)() = nullptr;
  // A progress display for a plug-in: opened with its title, advanced (0 .. 65535); the user's
  // request to cancel.
  void (*open_progress)(const char* title) = nullptr;
  bool (*progress_fraction)(uint16_t fraction, bool test_abort) = nullptr;
  bool (*test_abort)() = nullptr;
  // The menu a command key names ("MenuEffects|Effects"); none without it.
  platform::Menu* (*find_menu_by_key)(const char* key) = nullptr;
  // Menu `id` from the resources, inserted as a hierarchical menu when asked; none without it.
  platform::Menu* (*load_menu)(short id, bool hierarchical) = nullptr;
  // Makes item `item` of menu `menu` run legacy command `command`.
  void (*register_menu_command)(short command, short menu, short item) = nullptr;
  // Hands a plug-in layer kind's icon (null: the default) to the layer icon list.
  void (*add_layer_icon)(void* icon, bool flag, const unsigned char* name) = nullptr;
  // The Control key is held.
  bool (*control_key_down)() = nullptr;
  // The save and open dialogs; false when cancelled.
  bool (*choose_save_file)(const std::string& prompt, const std::string& default_name, uint32_t type,
                           std::string& chosen) = nullptr;
  bool (*choose_open_file)(const std::string& prompt, const std::vector<uint32_t>& types,
                           std::string& chosen) = nullptr;
  // A new document of the size with the new-document defaults; none when it cannot be made.
  canvas* (*new_document)(short width, short height) = nullptr;
  // The file name of the front document window's document; false without a document window.
  bool (*front_document_name)(std::string& name) = nullptr;
  // Redraws a document's window.
  void (*redraw_document)(canvas* doc) = nullptr;
  // Invalidates the window over a document area (from the item `from`, when given).
  void (*invalidate_screen)(canvas* doc, Rect* area, cruiser* from) = nullptr;
  // How far the layers being dragged have moved; (0, 0) without a drag.
  void (*drag_offset)(short& dh, short& dv) = nullptr;
  // The commit question: shows `question` with its "don't ask again" box, calling `toggle` when
  // the box is clicked (which answers the box's new state); 1 OK, 2 Cancel, 0 when the dialog
  // could not be made.
  short (*ask_commit)(const std::string& question, bool (*toggle)()) = nullptr;
  // The preference that skips the commit question.
  bool (*commit_without_asking)() = nullptr;
  void (*set_commit_without_asking)(bool on) = nullptr;
  // The window of the current document view; none without one.
  void* (*current_window)() = nullptr;
  // Hides the floating windows (the palettes) while a filter module runs, and shows them again.
  void (*hide_floating_windows)(bool hide) = nullptr;

  // A numbered caution alert; the button answered (1 the first), 0 without alerts.
  short (*caution_alert)(short id) = nullptr;
  // The not-implemented notice for a suite entry: its name and the result code.
  void (*unimplemented_note)(const char* name, int32_t result) = nullptr;
  // Plug-in strokes: the document's view can be painted in; its window made the current port; a
  // screen point (16.16) moved into the window, a window point into the picture.
  bool (*has_edit_area)(canvas* doc) = nullptr;
  void (*set_document_port)(canvas* doc) = nullptr;
  void (*global_to_window)(canvas* doc, int32_t* xy) = nullptr;
  void (*window_to_picture)(canvas* doc, int32_t const* in, int32_t* out) = nullptr;
  // Before a stroke of the program's own drawing: the brush rebuilt with its controls; the selected
  // mask shown or being drawn; a structured clone source present, and opening one.
  void (*rebuild_brush)() = nullptr;
  bool (*selected_mask_paintable)(canvas* doc) = nullptr;
  bool (*has_structured_clone_source)() = nullptr;
  void (*open_structured_clone_source)() = nullptr;
  // The clone-source marker: whether the preference shows it, and moving it (window point).
  bool (*clone_marker_preferred)() = nullptr;
  void (*update_clone_marker)(short h, short v) = nullptr;
  // The picture point (16.16) at the centre of the current document view; false without one.
  bool (*view_centre)(int32_t* x, int32_t* y) = nullptr;
  // A JPEG quality preview control showing `picture`, bound to item `item` of `dialog`; its
  // interface, or none.
  void* (*jpeg_preview_control)(canvas* picture, void* dialog, int item) = nullptr;
  // The workspace's content manager.
  void* (*contents_manager)() = nullptr;

  // A plug-in's dialog loop inside the program's events (kdwProcessModalEvent); `dialog` is the
  // plug-in's platform::Dialog (or none). The beep; the private clipboard taken up from the
  // system's; the Edit menu's Undo and Paste items brought up to date; the menu choice of a
  // Command key (menu << 16 | item, 0 for none) and carrying one out; the first menu of the menu
  // bar; the pointer resting (tablet proximity, the cursor for its place); a click outside the
  // dialog (a menu choice or 0; the shell beeps or forwards it, the filter's clicks in contents
  // beep); a button release; an update drawn (true when a window object drew it); the program
  // coming back or going away; another window activated; the dialog brought to the front.
  void (*beep)() = nullptr;
  void (*refresh_private_clipboard)() = nullptr;
  void (*undo_paste_enables)() = nullptr;
  int32_t (*menu_key)(platform::Event const& key) = nullptr;
  void (*do_menu)(int32_t choice, uint16_t modifiers) = nullptr;
  int16_t (*first_menu_id)() = nullptr;
  void (*modal_idle)(platform::Event const& event, void* dialog, bool filter) = nullptr;
  int32_t (*modal_click)(platform::Event const& event, void* dialog, bool filter) = nullptr;
  void (*modal_mouse_up)() = nullptr;
  bool (*draw_update)(platform::Event const& event) = nullptr;
  void (*application_active)(bool active) = nullptr;
  void (*window_activated)(platform::Event const& event, void* dialog) = nullptr;
  void (*bring_dialog_front)(void* dialog) = nullptr;
  // The modal menu state (menus off) and the menu bar redrawn; the brush tool and its cursor; the
  // colour-managed display and switching it.
  void (*modal_menu_state)(bool on) = nullptr;
  void (*redraw_menu_bar)() = nullptr;
  void (*select_brush_tool)() = nullptr;
  void (*set_painting_cursor)() = nullptr;
  bool (*color_managed_display)() = nullptr;
  void (*toggle_color_management)() = nullptr;
};

PluginShellHooks& plugin_shell_hooks();
