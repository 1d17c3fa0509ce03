#include "plugins/ModalSuites.h"

#include <new>

#include "base/Event.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "scripting/tokens/ChangedMask.h"

using platform::Event;
using platform::EventType;
using platform::kAlt;
using platform::kShift;

namespace {

// Here Ctrl is the command modifier and Alt the option modifier.
constexpr uint16_t kCommand = platform::kControl;
constexpr char32_t kBackspace = 8;

AIMacUserSuite*& gMacUserSuite() {
  static AIMacUserSuite* value = nullptr;
  return value;
}
AIKDWUserSuite*& gKDWUserSuite() {
  static AIKDWUserSuite* value = nullptr;
  return value;
}

void Beep() {
  if (auto beep = plugin_shell_hooks().beep) beep();
}

// A menu choice (menu in the high 16 bits, item in the low): only the first menu of the menu bar
// is carried out, and its first item not; the item chosen is reported to the event processor.
void Choose(int32_t choice, uint16_t modifiers, int16_t* item, bool filter) {
  if (choice == 0) return;
  PluginShellHooks const& host = plugin_shell_hooks();
  int16_t const menu = int16_t(choice >> 16), chosen = int16_t(choice & 0xFFFF);
  bool const first_menu = host.first_menu_id && menu == host.first_menu_id();
  if (first_menu && chosen != 1) {
    if (host.do_menu) host.do_menu(choice, modifiers);
    if (item) *item = chosen;
  } else {
    Beep();
  }
  if (filter) Beep();
}

// Both dialog loops take the program's events the same way; the filter swallows keys and beeps
// after every menu choice.
void ModalEvent(Event const& e, void* dialog, int16_t* item, bool filter) {
  PluginShellHooks const& host = plugin_shell_hooks();
  switch (e.type) {
    case EventType::Null:
    case EventType::MouseMoved:
      if (host.modal_idle) host.modal_idle(e, dialog, filter);
      break;
    case EventType::MouseDown:
      if (host.modal_click) Choose(host.modal_click(e, dialog, filter), e.modifiers, item, filter);
      break;
    case EventType::MouseUp:
      if (host.modal_mouse_up) host.modal_mouse_up();
      break;
    case EventType::KeyDown:
    case EventType::AutoKey: {
      if (filter) {
        Beep();
        break;
      }
      bool const command = (e.modifiers & kCommand) != 0;
      if ((command || e.keyCode == platform::kKeyF4) && host.refresh_private_clipboard)
        host.refresh_private_clipboard();
      if ((e.modifiers & (kCommand | kShift | kAlt)) != kCommand) {
        Beep();
        break;
      }
      if (e.type == EventType::AutoKey) break;
      if (e.character == kBackspace) {
        Beep();
        break;
      }
      if (host.undo_paste_enables) host.undo_paste_enables();
      if (host.menu_key) Choose(host.menu_key(e), e.modifiers, item, filter);
      break;
    }
    case EventType::Update:
      if (host.draw_update) host.draw_update(e);
      break;
    case EventType::Activate:
      // The whole program coming back or going away; a window of the program otherwise.
      if (e.window == 0) {
        if (host.application_active) host.application_active(e.active);
      } else if (host.window_activated) {
        host.window_activated(e, dialog);
      }
      break;
    default:
      break;
  }
  if (host.bring_dialog_front) host.bring_dialog_front(dialog);
}

int32_t PreviewColorSwatch(void*, void*, void*) {
  static bool sawMsg = false;
  if (!sawMsg)
    if (auto note = plugin_shell_hooks().unimplemented_note)
      note("kdwPreviewColorSwatch", kPluginNotImplemented);
  sawMsg = true;
  return kPluginNotImplemented;
}

void SwitchToBrushTool() {
  if (auto select = plugin_shell_hooks().select_brush_tool) select();
}
void SetPaintingCursor() {
  if (auto set = plugin_shell_hooks().set_painting_cursor) set();
}

}  // namespace

bool kdwProcessModalEvent(Event const* event, void* dialog, int16_t* item, long* changes) {
  if (item) *item = -1;
  changed_mask() = 0;
  if (event) ModalEvent(*event, dialog, item, false);
  if (changes) *changes = long(changed_mask());
  return true;
}

bool kdwModalFilterProc(void* dialog, Event const* event, int16_t*) {
  if (event) ModalEvent(*event, dialog, nullptr, true);
  return true;
}

bool kdwProcessAppUpdate(Event const* event) {
  auto draw = plugin_shell_hooks().draw_update;
  return event && draw && draw(*event);
}

void kdwEnterModalMenuState(bool limit_undo) {
  PluginShellHooks const& host = plugin_shell_hooks();
  if (host.modal_menu_state) host.modal_menu_state(true);
  canvas* doc = canvas::main_buffer;
  // Without a document there is nothing to hold Undo to.
  if (!limit_undo || !doc) return;
  auto top = [](queue const& list) {
    return emptyqueue(&list) ? nullptr : static_cast<undo_stack_entry*>(list.next);
  };
  undo_plugin_limit = top(doc->undo_list);
  redo_plugin_limit = top(doc->redo_list);
  if (host.redraw_menu_bar) host.redraw_menu_bar();
}

void kdwExitModalMenuState() {
  undo_plugin_limit = nullptr;
  redo_plugin_limit = nullptr;
  if (auto state = plugin_shell_hooks().modal_menu_state) state(false);
}

namespace {
bool Allowed(queue const& list, undo_stack_entry const* limit) {
  return !limit || emptyqueue(&list) || static_cast<undo_stack_entry const*>(list.next) != limit;
}
}  // namespace

bool plugin_undo_allowed(canvas const* doc) { return !doc || Allowed(doc->undo_list, undo_plugin_limit); }
bool plugin_redo_allowed(canvas const* doc) { return !doc || Allowed(doc->redo_list, redo_plugin_limit); }

void kdwSetOutputPreviewMode(bool on) {
  PluginShellHooks const& host = plugin_shell_hooks();
  if (!host.color_managed_display || !host.toggle_color_management) return;
  if (on != host.color_managed_display()) host.toggle_color_management();
}

void* kdwMacUserInit() {
  if (gMacUserSuite()) return gMacUserSuite();
  return gMacUserSuite() = new (std::nothrow) AIMacUserSuite{kdwModalFilterProc, PreviewColorSwatch,
                                                             kdwProcessAppUpdate, kdwSetOutputPreviewMode};
}

void* kdwKDWUserInit() {
  if (gKDWUserSuite()) return gKDWUserSuite();
  return gKDWUserSuite() =
             new (std::nothrow) AIKDWUserSuite{kdwProcessModalEvent, kdwEnterModalMenuState,
                                               kdwExitModalMenuState, SwitchToBrushTool, SetPaintingCursor};
}
