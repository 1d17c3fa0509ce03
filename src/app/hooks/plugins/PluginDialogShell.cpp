/*
 * Handles what happens outside a plug-in's dialog while the plug-in runs it: shortcut keys, clicks
 * and cursor tracking are matched against the menus and the program's other windows, and a JPEG
 * preview can be bound to one of the dialog's items. install_plugin_dialog_shell puts these
 * functions into the plug-in shell's hook table. Menu choices are handed back as numbers and not
 * carried out here. The functions share the backend pointer in the hooks state and the global
 * `mouse_up_object`, which links a press to its release.
 */
#include "app/hooks/plugins/PluginDialogShell.h"

#include "app/hooks/HooksState.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/MainDispatcher.h"
#include "app/ModalEvents.h"
#include "app/base/DispatcherHooks.h"
#include "app/base/ShellGlobals.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/SysBeep.h"
#include "app/menus/MenuChoices.h"
#include "app/prefs/PrefsRecords.h"
#include "app/windows/MenuItemKeys.h"
#include "base/Event.h"
#include "docwindow/DocumentWindow.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/JPEGPreviewCtrl.h"
#include "palettes/sliders/LegacySlider.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/events/ShortcutKeys.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/PopupMenu.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/TessaryPackSuite.h"

namespace app {

namespace {

using platform::Event;
using platform::WindowPart;

// A reference to the slot in the hooks state, not a copy: the pointer install_plugin_host_services
// stores there is seen here. It can still be null, so each user tests it.
platform::Backend*& the_backend = hooks_state().plugin_backend;

platform::Dialog* DialogOf(void* dialog) { return static_cast<platform::Dialog*>(dialog); }
platform::Window* WindowOf(void* dialog) { return dialog ? &DialogOf(dialog)->window() : nullptr; }

void ArrowCursor() { CCursor::set_cursor(CCursor::kArrow); }

void RefreshPrivateClipboard() {
  if (auto scrap = dispatcher_hooks().update_private_scrap) scrap();
}

// The item of a menu (or of a submenu it leads to) whose shortcut is the key, as a menu choice;
// 0 when none or the item is off.
int32_t FindMenuKey(platform::Menu& menu, std::uint32_t code, int depth) {
  // Done before the items are read, since the answer depends on their enabled state.
  platform::bringMenuUpToDate(menu);
  for (short i = 1; i <= menu.itemCount(); ++i) {
    const platform::MenuItem& item = *menu.item(i);
    // An item that leads to a submenu is not matched by its own key; when the submenu gives 0 the
    // search goes on with the next item.
    if (const short sub = platform::submenuIdOf(item)) {
      platform::Menu* inner = platform::MenuList::instance().find(sub);
      // A menu that leads back to itself ends the search.
      if (inner && depth < 8)
        if (const int32_t choice = FindMenuKey(*inner, code, depth + 1)) return choice;
      continue;
    }
    if (MenuItemKeyCode(item) != code) continue;
    // The menu id is in the high 16 bits and the item, counted from 1, in the low ones: menu 130,
    // item 5 gives 8519685. A match that is off ends the search of this menu only; the caller
    // takes the 0 as no match and looks further.
    return menu.enabled() && item.enabled ? int32_t(menu.id()) << 16 | i : 0;
  }
  return 0;
}

int32_t MenuKey(const Event& key) {
  const std::uint32_t code = platform::ShortcutKeyCode(key.keyCode, key.modifiers);
  // Without this return, an item whose own code is 0 would match a key that has no shortcut code.
  if (code == 0) return 0;
  for (platform::Menu* menu : platform::MenuList::instance().barMenus())
    if (const int32_t choice = FindMenuKey(*menu, code, 0)) return choice;
  return 0;
}

// The pointer resting: the tablet's proximity changes, then the cursor for the place.
void ModalIdle(const Event& event, void* dialog, bool filter) {
  run_tablet_proximity(event);
  if (!the_backend) return;
  const platform::WindowHit hit = platform::findWindow(the_backend->screen(), event.where);
  window_obj* object = hit.window && hit.part == WindowPart::Content ? find_object(hit.window) : nullptr;
  // With `filter` on, the dialog itself gets the arrow and other windows that have an object get
  // the behind-dialog cursor. With it off, only edit and frame-stack windows get that one, and the
  // rest track their own.
  if (!object || (filter && hit.window == WindowOf(dialog))) return ArrowCursor();
  if (filter || member(object, kEditWindowKind | kFrameStackWindowKind))
    return CCursor::set_cursor(kCursorBehindDialog);
  if (!object->track_cursor) return ArrowCursor();
  const platform::CurrentPortScope port(hit.window);
  const Event local = event_in_content(*hit.window, event);
  run_in_moveable_modal([&] { object->track_cursor(object, local); });
}

// A press outside the plug-in's dialog items: the menu bar gives its choice; window objects
// that may be used behind the dialog take theirs; the dialog's own title bar drags it.
int32_t ModalClick(const Event& event, void* dialog, bool filter) {
  if (!the_backend) return 0;
  platform::Backend& backend = *the_backend;
  if (platform::inMenuBar(backend.screen(), event.where)) {
    ArrowCursor();
    // The clipboard and the paste items are dealt with before MenuSelect, because the menus are
    // shown in the state they have when it starts.
    RefreshPrivateClipboard();
    undo_paste_enables();
    const long choice = platform::MenuSelect(backend, event.where);
    platform::setMenuBarHilite(0);
    return int32_t(choice);
  }
  platform::Window* dialogWindow = WindowOf(dialog);
  const platform::WindowHit hit = platform::findWindow(backend.screen(), event.where);
  // The dialog's own window counts as having no object, so a press on its title bar reaches the
  // dragWindow branch below.
  window_obj* object = hit.window && hit.window != dialogWindow ? find_object(hit.window) : nullptr;
  switch (hit.part) {
    case WindowPart::Content: {
      // Leaving the switch by `break` means the press is refused: it ends in the beep. Presses
      // that were taken return 0 directly.
      if (filter || !object || member(object, kEditWindowKind | kFrameStackWindowKind)) break;
      const platform::CurrentPortScope port(hit.window);
      const Event local = event_in_content(*hit.window, event);
      // Set before the handler runs, and even when the object has none; the modal_mouse_up hook
      // clears it.
      mouse_up_object = object;
      if (object->mouse_down_event) run_in_moveable_modal([&] { object->mouse_down_event(object, local); });
      return 0;
    }
    case WindowPart::TitleBar:
      if (object) {
        if (object->drag) run_in_moveable_modal([&] { object->drag(object, event); });
        return 0;
      }
      if (!dialogWindow || hit.window != dialogWindow) break;
      platform::dragWindow(backend, *dialogWindow, event.where, dragLimitRect);
      palettes::compute_slider_screens();
      DialogOf(dialog)->draw();
      return 0;
    case WindowPart::GrowBox:
      if (object && object->grow) object->grow(object, event);
      return 0;
    case WindowPart::CloseBox:
      ArrowCursor();
      break;
    default:
      break;
  }
  SysBeep(1);
  return 0;
}

void WindowActivated(const Event& event, void*) {
  // The document window is deactivated only when a different window became active; its own
  // activation changes nothing here.
  document_window_obj* doc = current_document_window();
  if (doc && doc->window && doc->window->id() != event.window) document_window_activate(doc, false);
}

void BringDialogFront(void* dialog) {
  platform::Window* window = WindowOf(dialog);
  if (!window || !the_backend) return;
  platform::Screen& screen = the_backend->screen();
  // Compared within the window's own layer, so a window in another layer does not cause a needless
  // move.
  if (screen.frontWindow(window->layer()) != window) screen.bringToFront(window->id());
}

void RedrawMenuBar() {
  need_DrawMenuBar = false;
  if (the_backend) the_backend->present();
}

// What the dialog's drawing of the item shows: the control's picture of the item. It outlives
// the control, so that the dialog drawn after the plug-in deleted the control shows nothing.
struct BoundPreview {
  CJPEGPreviewCtrl* control = nullptr;
  platform::Surface surface;
};

class DialogJPEGPreview final : public CJPEGPreviewCtrl {
 public:
  // The control and the dialog's drawing function share ownership of the surface, so either may go
  // first. The control enters itself here and its destructor takes it out again.
  explicit DialogJPEGPreview(std::shared_ptr<BoundPreview> bound) : bound_(std::move(bound)) {
    bound_->control = this;
  }
  ~DialogJPEGPreview() override { bound_->control = nullptr; }

 private:
  std::shared_ptr<BoundPreview> bound_;
};

}  // namespace

// Items count from 1. Without a dialog, or with an item out of range, the caller gets a plain
// control that no dialog item draws.
void* make_plugin_jpeg_preview(canvas* picture, void* dialog, int item) {
  platform::Dialog* d = DialogOf(dialog);
  if (!d || item < 1 || item > d->itemCount()) {
    auto* control = new CJPEGPreviewCtrl;
    control->SetPicture(picture);
    // Cast to the interface before it becomes void*, because the plug-in turns the pointer back
    // into an IJPEGPreviewCtrl* and the two addresses need not be the same.
    return static_cast<IJPEGPreviewCtrl*>(control);
  }
  const platform::Rect r = d->itemRect(item);
  auto bound = std::make_shared<BoundPreview>();
  try {
    // An empty item still gets a surface of 1 by 1. If the surface cannot be made the result is
    // null, and no control has been created yet.
    bound->surface = platform::Surface(std::max(r.width, 1), std::max(r.height, 1));
  } catch (const std::runtime_error&) {
    return nullptr;
  }
  auto* control = new DialogJPEGPreview(bound);
  control->SetSurface(&bound->surface);
  // Content origin plus item position: content at x 200 and an item at x 12 give 212.
  const platform::Rect content = d->contentBounds();
  control->SetSurfaceOrigin(content.x + r.x, content.y + r.y);
  control->SetPicture(picture);
  // Captures the shared record and never the control itself, which the plug-in may delete while
  // the dialog still draws. The rectangle is a copy, taken when the control was made.
  d->setUserItemDraw(item, [bound, r](platform::Dialog&, int, cairo_t* cr) {
    if (!bound->control) return;
    bound->control->UpdatePreview();
    cairo_save(cr);
    cairo_set_source_surface(cr, bound->surface.cairoSurface(), r.x, r.y);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
    cairo_restore(cr);
  });
  return static_cast<IJPEGPreviewCtrl*>(control);
}

void remember_plugin_file_folder(const std::string& chosen) {
  // "/work/out/a.jpg" gives "/work/out"; a bare "a.jpg" has no parent, and the folder set earlier
  // stays.
  const std::filesystem::path folder = std::filesystem::path(chosen).parent_path();
  if (!folder.empty()) set_pack_export_folder(folder.string());
}

void install_plugin_dialog_shell(AppContext&) {
  PluginShellHooks& host = plugin_shell_hooks();
  host.clone_marker_preferred = [] { return (prefs.option_bits & kPrefShowCloneMarker) != 0; };
  host.refresh_private_clipboard = RefreshPrivateClipboard;
  host.menu_key = MenuKey;
  host.modal_idle = ModalIdle;
  host.modal_click = ModalClick;
  host.modal_mouse_up = [] { mouse_up_object = nullptr; };
  host.application_active = [](bool active) { resume_or_suspend(active, true); };
  host.window_activated = WindowActivated;
  host.bring_dialog_front = BringDialogFront;
  host.redraw_menu_bar = RedrawMenuBar;
  host.jpeg_preview_control = make_plugin_jpeg_preview;
}

}  // namespace app
