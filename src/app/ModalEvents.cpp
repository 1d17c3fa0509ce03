/*
 * Deals with events that reach a modal dialog's loop but belong elsewhere. process_modal_event
 * sorts them by type: moves set the cursor, presses go to the window objects that may work behind
 * the dialog or beep, and updates redraw whichever window asked. Window objects' cursor and mouse
 * methods are called through run_in_moveable_modal, so that they can tell a dialog is up. After
 * each event the dialog is brought to the front again.
 */
#include "app/ModalEvents.h"

#include "app/dialogs/Cursor.h"
#include "app/base/DispatcherHooks.h"
#include "app/base/ShellGlobals.h"
#include "app/MainDispatcher.h"
#include "app/menus/MenuChoices.h"
#include "app/dialogs/SysBeep.h"
#include "docwindow/DocumentWindow.h"
#include "palettes/WindowObjects.h"
#include "platform/dialogs/Dialog.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Frame.h"
#include "platform/menus/MenuBar.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::WindowPart;

void ArrowCursor() { CCursor::set_cursor(CCursor::kArrow); }

// Each case that finds nobody to choose a cursor falls back to the arrow, so a shape set over one
// window does not linger over the next.
void TrackCursorBehind(app::AppContext& context, const Event& event, platform::Window* dialogWindow) {
  const platform::WindowHit hit = platform::findWindow(context.backend->screen(), event.where);
  if (!hit.window || hit.part != WindowPart::Content) return ArrowCursor();
  // The dialog's own content is offered to the preview hook, with the point still in screen
  // coordinates.
  if (hit.window == dialogWindow) {
    if (auto preview = dispatcher_hooks().preview_null_event) return preview(event);
    return ArrowCursor();
  }
  window_obj* object = find_object(hit.window);
  if (!object) return ArrowCursor();
  if (member(object, kEditWindowKind | kFrameStackWindowKind) && !documents_take_clicks)
    return CCursor::set_cursor(kCursorBehindDialog);
  if (object->track_cursor) {
    // track_cursor gets a converted copy; the caller's event keeps its screen point.
    const Event local = event_in_content(*hit.window, event);
    run_in_moveable_modal([&] { object->track_cursor(object, local); });
  }
}

// A press in a document window as the main loop gives it: its views, then its controls (the
// page, which follows the tool's whole drag), then its object.
void PressInDocument(platform::Backend& backend, platform::Window& window, window_obj* object, Event& event) {
  if (platform::routeMouseDown(backend.screen(), event) != platform::kEventNotHandled) return;
  // The caller's event is changed in place. This has to follow routeMouseDown, which takes the
  // screen point, while the control and the object take content coordinates.
  event = event_in_content(window, event);
  if (platform::Control* control = window.controlAt(event.where);
      control && control->onClick &&
      control->onClick(event.where, event.modifiers, control->hitPart(event.where), event.when))
    return;
  // Recorded before the handler runs, and even when the object has no mouse_down_event. A press
  // that a view or control took returns earlier and leaves mouse_up_object as it was.
  mouse_up_object = object;
  if (object->mouse_down_event) run_in_moveable_modal([&] { object->mouse_down_event(object, event); });
}

void MouseDownBehind(app::AppContext& context, Event& event, platform::Window* dialogWindow) {
  platform::Backend& backend = *context.backend;
  const platform::WindowHit hit = platform::findWindow(backend.screen(), event.where);
  // The object is null for the dialog itself as well as for no window, so the object branches
  // below do not take the dialog's presses.
  window_obj* object = hit.window && hit.window != dialogWindow ? find_object(hit.window) : nullptr;
  if (platform::inMenuBar(backend.screen(), event.where)) {
    ArrowCursor();
    // Behind a modal dialog only the first menu's items past its first may run.
    const long choice = platform::MenuSelect(backend, event.where);
    platform::setMenuBarHilite(0);
    if (choice == 0) return;
    // The high word is the menu and the low word the item: 0x00010003 is menu 1, item 3 and runs,
    // while 0x00010001 and 0x00020003 both beep. Zero, nothing chosen, has already returned
    // without a beep.
    if ((choice >> 16) == 1 && (choice & 0xFFFF) != 1)
      return do_menu(choice, short(event.modifiers), nullptr);
    return SysBeep(1);
  }
  switch (hit.part) {
    case WindowPart::Content:
      // The document waits behind the dialog, unless the dialog lets the tool work there.
      if (member(object, kEditWindowKind)) {
        if (documents_take_clicks) PressInDocument(backend, *hit.window, object, event);
        return;
      }
      if (member(object, kFrameStackWindowKind)) return SysBeep(1);
      if (object) {
        // The press is converted for the object alone; the preview hook further down gets the
        // screen point.
        event = event_in_content(*hit.window, event);
        mouse_up_object = object;
        if (object->mouse_down_event) run_in_moveable_modal([&] { object->mouse_down_event(object, event); });
        return;
      }
      if (hit.window && hit.window == dialogWindow) {
        if (auto preview = dispatcher_hooks().preview_mouse_down) preview(event);
        return;
      }
      return SysBeep(1);
    case WindowPart::TitleBar:
      // An object's own drag method comes first. Without one, the dialog can still be moved within
      // dragLimitRect, and other windows beep.
      if (object && object->drag) return run_in_moveable_modal([&] { object->drag(object, event); });
      if (hit.window && hit.window == dialogWindow) {
        platform::dragWindow(backend, *dialogWindow, event.where, dragLimitRect);
        return;
      }
      return SysBeep(1);
    case WindowPart::GrowBox:
      // A grow box whose object has no grow method does nothing, without a beep.
      if (object && object->grow) run_in_moveable_modal([&] { object->grow(object, event); });
      return;
    case WindowPart::CloseBox:
      ArrowCursor();
      return SysBeep(1);
    default:
      return SysBeep(1);  // the desktop and window borders
  }
}

void UpdateBehind(app::AppContext& context, const Event& event, platform::Dialog* dialog,
                  ModalUpdateCallback update_callback) {
  // Dialogs are matched by window id and draw themselves, first this one and then any other open
  // one. The window object path below is for the remaining windows.
  if (dialog && event.window == dialog->windowId()) return dialog->draw();
  if (platform::Dialog* other = context.dialogs ? context.dialogs->dialogFor(event.window) : nullptr)
    return other->draw();
  platform::Window* window = context.backend->screen().find(event.window);
  if (!window) return;
  window_obj* object = find_object(window);
  // The object draws first and the callback after it, so what the callback draws lies on top. The
  // window is validated once both are done.
  if (object && object->update_event) object->update_event(object, &event);
  document_window_obj* doc = current_document_window();
  if (update_callback && doc && doc->window == window) update_callback(*doc);
  window->validate();
}

}  // namespace

// With the content's corner at (100, 50), a screen point of (130, 70) becomes (30, 20). The other
// fields are copied unchanged.
Event event_in_content(const platform::Window& window, const Event& event) {
  Event local = event;
  const platform::Rect content = platform::contentRect(window);
  local.where = {event.where.x - content.x, event.where.y - content.y};
  return local;
}

void run_in_moveable_modal(const std::function<void()>& call) {
  // The earlier value is put back rather than false, so a nested call does not clear the flag for
  // the one around it.
  const bool was = in_moveable_modal;
  in_moveable_modal = true;
  call();
  in_moveable_modal = was;
}

// `dialog` may be null for a tracking loop; nothing is then brought to the front. A press may
// leave `event` in content coordinates, so a caller that needs the screen point afterwards keeps a
// copy.
bool process_modal_event(app::AppContext& context, Event& event, platform::Dialog* dialog, bool,
                         ModalUpdateCallback update_callback) {
  platform::Window* dialogWindow = dialog ? &dialog->window() : nullptr;
  switch (event.type) {
    case EventType::Null:
    case EventType::MouseMoved:
      run_tablet_proximity(event);
      TrackCursorBehind(context, event, dialogWindow);
      break;
    case EventType::MouseDown:
      MouseDownBehind(context, event, dialogWindow);
      break;
    case EventType::Update:
      UpdateBehind(context, event, dialog, update_callback);
      break;
    case EventType::Activate:
      // Window 0 stands for the program as a whole, so this resumes or suspends it. An event for
      // any window but the current document's makes that document inactive.
      if (event.window == 0) {
        resume_or_suspend(event.active, true);
      } else if (document_window_obj* doc = current_document_window();
                 doc && doc->window && doc->window->id() != event.window) {
        document_window_activate(doc, false);
      }
      break;
    case EventType::ScreenChanged:
      screen_changed(context);  // the windows behind fit the new screen now; the dialog stays put
      break;
    default:
      break;
  }
  // The dialog stays in front.
  if (dialogWindow) context.backend->screen().bringToFront(dialogWindow->id());
  return true;
}
