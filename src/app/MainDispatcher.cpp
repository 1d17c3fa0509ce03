#include "app/MainDispatcher.h"

#include "app/base/DeferredWork.h"

#include "app/AppState.h"
#include "app/AppleEvents.h"
#include "app/dialogs/SysBeep.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>
#include <cstdio>
#include <filesystem>
#include <new>

#include "app/commands/CommandsMenuState.h"
#include "app/commands/CommandsTypes.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/base/DispatcherHooks.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/IdleWork.h"
#include "app/menus/MenuChoices.h"
#include "app/Quit.h"
#include "app/base/Tablet.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/input/EditKey.h"
#include "docwindow/tools/TextTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "picture/model/Canvas.h"
#include "kvcore/KVTablet.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/WindowObjects.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/events/EventTargets.h"
#include "platform/windows/Frame.h"
#include "platform/menus/MenuBar.h"
#include "platform/tablet/PlatformTablet.h"
#include "platform/controls/HelpTags.h"
#include "platform/surfaces/Text.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/WindowLook.h"
#include "base/Clock.h"

MainDispatcher* MainDispatcher::sInstance = nullptr;

namespace {

using platform::Event;
using platform::EventType;
using platform::WindowPart;

constexpr short kNoSleepLimit = 100;  // track_cursor: nothing asks for a shorter sleep
constexpr short kOverDocumentSleep = 2;
constexpr short kMarqueeSleep = 3;
constexpr short kAnimationSleep = 1;

ProximityHandler& gProximityHandler = app_state().proximity_handler;

std::uint32_t Now() { return static_cast<std::uint32_t>(platform::clock().ticks()); }

// Everything but null events and pointer motion is the user's doing.
bool IsUserEvent(const Event& e) { return e.type != EventType::Null && e.type != EventType::MouseMoved; }

// A key, a click, a command or a request, as against waiting, drawing, pointer moves and activation.
bool ActsOnTheProgram(const Event& e) {
  switch (e.type) {
    case EventType::Null:
    case EventType::MouseMoved:
    case EventType::Update:
    case EventType::Activate:
    case EventType::ScreenChanged:
      return false;
    default:
      return true;
  }
}

// The events after which the current tool's ghost goes: not null, update or the program's activation.
bool ErasesGhost(const Event& e) {
  switch (e.type) {
    case EventType::Null:
    case EventType::MouseMoved:
    case EventType::Update:
      return false;
    case EventType::Activate:
      return e.window != 0;
    default:
      return true;
  }
}

void EraseGhost() {
  if (auto erase = dispatcher_hooks().erase_ghost) erase();
}

void ArrowCursor() { CCursor::set_cursor(CCursor::kArrow); }

// Escape or Ctrl+period stops a playing script.
bool IsAbortKey(const Event& e) {
  return e.keyCode == platform::kKeyEscape || ((e.modifiers & platform::kControl) && e.keyCode == '.');
}

// The window the current document is shown in; before any document, the start window.
platform::Window* CurrentDocumentWindow() {
  if (const TsryEditArea* area = TsryEditArea::GetCurrent(); area && area->GetWindow())
    return area->GetWindow();
  document_window_obj* doc = current_document_window();
  return doc ? doc->window : nullptr;
}

// The front-most visible window of all layers.
platform::Window* FrontWindow(const platform::Screen& screen) {
  for (platform::WindowLayer layer :
       {platform::WindowLayer::Modal, platform::WindowLayer::Floating, platform::WindowLayer::Document})
    if (platform::Window* w = screen.frontWindow(layer)) return w;
  return nullptr;
}

int NullEventPath(app::AppContext& context, const Event& event, IdleStateParams* idle) {
  if (idle) idle->sleep_ticks = MainDispatcher::kIdleSleepTicks;
  if (full_playback) {
    // A playing script takes every pass: no sleep and no idle work.
    EraseGhost();
    if (auto step = dispatcher_hooks().playback_step) step();
    if (idle) idle->sleep_ticks = 0;
    return 0;
  }
  if (idle) {
    const std::uint32_t now = Now();
    const std::uint32_t due = idle->wait_start_ticks + idle->wait_ticks;
    if (now < due) {
      idle->sleep_ticks = due - now;  // woke early: wait out the rest first
      return 1;
    }
  }
  idle_work(context, event, idle);
  return 0;
}

// The commands a held key runs again as it repeats: the arrow keys' moves, a run of them one
// undo step.
constexpr std::string_view kRepeatingCommands[] = {
    "MenuOther|Move_Selection_Left", "MenuOther|Move_Selection_Right", "MenuOther|Move_Selection_Up",
    "MenuOther|Move_Selection_Down", "MenuOther|Nudge_Selection_Left", "MenuOther|Nudge_Selection_Right",
    "MenuOther|Nudge_Selection_Up",  "MenuOther|Nudge_Selection_Down",
};

// The command key's shortcut stands for, when the command table has its handler; none for a
// held key repeating but for the arrow keys' moves.
const char* ShortcutCommand(const KeyEvent& key) {
  if (key.key_code == 0 || !CSCKManager::GetHandler(key.key_code)) return nullptr;
  const char* command = CSCKManager::GetSCKGuid(key.key_code).c_str();
  if (key.is_auto_key && std::find(std::begin(kRepeatingCommands), std::end(kRepeatingCommands),
                                   std::string_view(command)) == std::end(kRepeatingCommands))
    return nullptr;
  return command;
}

// Runs the command with the key event when its update function lets it; false when it did not run.
bool RunShortcut(const char* command, const KeyEvent& key) {
  if (!is_command_enabled(command)) return false;
  const CommandHandler handler = get_handler(command);
  if (!handler) return false;
  CMDParams params(0, 0, true);
  params.keyEvent = key;
  handler(params);
  return true;
}

void HandleKey(const Event& event) {
  if (edit_null_active()) return;
  const DispatcherHooks& services = dispatcher_hooks();
  if (full_playback) {
    if (IsAbortKey(event) && services.playback_abort) services.playback_abort();
    else SysBeep(1);
    return;
  }
  // A paste may follow: the system's clipboard is read in first.
  if (((event.modifiers & platform::kControl) || event.keyCode == platform::kKeyF4) &&
      services.update_private_scrap)
    services.update_private_scrap();
  if (glSelectorWindow && glSelectorWindow->visible() &&
      SRW__key_down_event(find_object(glSelectorWindow), event))
    return;
  // A palette's field being typed into takes the keys (Return or Tab commits, Escape cancels).
  if (palettes::key_to_obj_with_focus(event)) return;
  // The text tool types into the current text layer; other keys stay shortcuts.
  if (CToolSelector::CurrentTool() == kTextToolNumber && text_tool_key(canvas::main_buffer, event)) return;
  document_key(KeyEvent(event));
}

// A framed one (the "Brushes" palette) has its frame and the palettes' theme background behind
// its views, as the cards have; a frameless one is only what its views draw.
void DrawFrameworkWindow(platform::Window& window) {
  if (!platform::windowLook(window).frameless) {
    {
      platform::ContentContext cr(window);
      platform::setSourceArgb(cr,
                              0xFF000000 | palettes::theme_brush_colour(palettes::kBrushDialogBackground));
      cairo_paint(cr);
    }
    platform::drawFrame(window, true);
  }
  platform::drawViews(window);
}

int HandleUpdate(app::AppContext& context, const Event& event, IdleStateParams* idle) {
  update_thumbnails();
  platform::Window* window = context.backend->screen().find(event.window);
  window_obj* object = find_object(window);
  if (member(object, kEditWindowKind) && edit_null_active()) {
    // The busy tool keeps the window as it is; the update stays pending.
    window->invalidate();
    return NullEventPath(context, event, idle);
  }
  if (object && object->update_event) {
    object->update_event(object, &event);
  } else if (platform::Dialog* dialog =
                 context.dialogs ? context.dialogs->dialogFor(event.window) : nullptr) {
    dialog->draw();
  } else if (window) {
    // A palette window of the interface framework: its views draw it, and nothing else shows it
    // (a frameless one's fades draw it anew at each step).
    DrawFrameworkWindow(*window);
    context.backend->present(window->bounds());
  }
  if (window) window->validate();
  return 0;
}

void HandleActivate(app::AppContext& context, const Event& event) {
  if (event.window == 0) {
    resume_or_suspend(event.active, false);
    return;
  }
  platform::Screen& screen = context.backend->screen();
  if (window_obj* object = find_object(screen.find(event.window)); object && object->activate_event)
    object->activate_event(object, event);
  platform::Window* front = FrontWindow(screen);
  if (event.active && front && front->layer() != platform::WindowLayer::Modal)
    document_window_activate(current_document_window(), true);
  menu_update();
}

}  // namespace

bool document_key(const KeyEvent& key) {
  switch (edit_key(key)) {
    case EditKeyOutcome::kTaken:
      return true;
    case EditKeyOutcome::kNowhere:
      return false;
    case EditKeyOutcome::kShortcut:
      break;
  }
  if (const char* command = ShortcutCommand(key)) return RunShortcut(command, key);
  return edit_key_enter(key);
}

MainDispatcher& MainDispatcher::instance() {
  if (!sInstance) sInstance = new MainDispatcher;  // a failed allocation throws std::bad_alloc
  return *sInstance;
}

int MainDispatcher::Dispatch(app::AppContext& context, Event event, IdleStateParams* idle, bool) {
  // What start-up left for after ready is done before anything acts on the program.
  if (ActsOnTheProgram(event)) app::runAllDeferredTasks();
  can_quit = false;
  const bool user = IsUserEvent(event);
  if (idle) {
    idle->sleep_ticks = 0;
    if (user || idle->user_event_seen) {
      if (ErasesGhost(event)) EraseGhost();
      idle->background_ok = false;
      marquee_animate = false;
      idle->last_user_event_ticks = Now();
    }
    idle->user_event_seen = user;
  }
  // The user acting again lets the tile file be tried again after a failure was told.
  if (event.type == EventType::MouseDown || event.type == EventType::KeyDown) release_tile_writes();
  // A help tag goes with any press or key, and follows the pointer's rests.
  if (context.backend) {
    if (event.type == EventType::MouseDown || event.type == EventType::KeyDown)
      platform::HelpTags::instance().dismiss(*context.backend);
    else if (event.type == EventType::MouseMoved)
      platform::HelpTags::instance().pointerMoved(*context.backend, event);
  }

  int result = 0;
  switch (event.type) {
    case EventType::Null:
      run_tablet_proximity(event);
      result = NullEventPath(context, event, idle);
      break;
    case EventType::MouseMoved:
      run_tablet_proximity(event);
      platform::routePointerMoved(context.backend->screen(), event);
      if (!idle) {
        idle_work(context, event, nullptr);
      } else if (idle->wait_ticks == 0) {
        result = NullEventPath(context, event, idle);
      } else {
        idle->sleep_ticks = kIdleSleepTicks;
        idle_work(context, event, idle);
      }
      break;
    case EventType::MouseDown:
      if (full_playback) {
        session_mouse_event(context, event);
      } else {
        do_mouse_down(context, event);
      }
      break;
    case EventType::MouseUp:
      if (platform::routeMouseUp(context.backend->screen(), event) != platform::kEventNotHandled) break;
      if (mouse_up_object && mouse_up_object->mouse_up_event)
        mouse_up_object->mouse_up_event(mouse_up_object, event);
      break;
    case EventType::KeyDown:
    case EventType::AutoKey:
      if (platform::routeKey(context.backend->screen(), event) != platform::kEventNotHandled) break;
      HandleKey(event);
      break;
    case EventType::Update:
      result = HandleUpdate(context, event, idle);
      break;
    case EventType::Activate:
      HandleActivate(context, event);
      break;
    case EventType::Quit:
    case EventType::OpenDocuments:
    case EventType::AppleEvent: {
      AppleEventReply reply;
      dispatch_apple_event(event, reply);
      break;
    }
    case EventType::PowerNotice:
      sleep_callback(event.powerMessage);
      break;
    case EventType::ScreenChanged:
      screen_changed(context);
      break;
    case EventType::MouseWheel:
      HandleMouseWheel(event.where.x, event.where.y, doc_modifiers(event.modifiers), event.wheelNotches);
      break;
    default:
      break;
  }
  if (result == 0)
    if (auto check = dispatcher_hooks().check_font_menu) check();
  return result;
}

void MainDispatcher::HandleOldUpdateEvents(app::AppContext& context) {
  platform::Backend& backend = *context.backend;
  platform::WindowId last = 0;
  for (;;) {
    const Event e = backend.waitNextEvent(platform::maskOf(EventType::Update), 0);
    // A window that does not validate itself must not keep this going.
    if (e.type != EventType::Update || e.window == last) return;
    last = e.window;
    platform::Window* window = backend.screen().find(e.window);
    if (window_obj* object = find_object(window); object && object->update_event)
      object->update_event(object, nullptr);
    if (window) window->validate();
  }
}

void do_mouse_down(app::AppContext& context, Event& event) {
  platform::Backend& backend = *context.backend;
  const platform::WindowHit hit = platform::findWindow(backend.screen(), event.where);
  window_obj* object = find_object(hit.window);
  mouse_up_object = nullptr;
  if (object && !member(object, kSelectorWindowKind) && glSelectorWindow && glSelectorWindow->visible()) {
    // A press elsewhere closes the list shown there, as its window going inactive does.
    Event inactive;
    inactive.type = platform::EventType::Activate;
    if (window_obj* selector = find_object(glSelectorWindow)) SRW__activate_event(selector, inactive);
    glSelectorWindow->setVisible(false);
    backend.present();
  }
  if (platform::inMenuBar(backend.screen(), event.where)) {
    ArrowCursor();
    if (auto scrap = dispatcher_hooks().update_private_scrap) scrap();
    undo_paste_enables();
    palettes::deactivate_obj_with_focus();
    do_menu(platform::MenuSelect(backend, event.where), short(event.modifiers), nullptr);
    return;
  }
  // A press away from the palette whose field has the focus ends the focus there.
  palettes::end_focus_for_press_in(hit.window);
  // The window's views and their handlers first (ViewDispatch.h); a press on a title bar or the
  // desktop is only shown to the press watchers there.
  const int routed = platform::routeMouseDown(backend.screen(), event);
  switch (hit.part) {
    case WindowPart::Content:
      if (routed != platform::kEventNotHandled) break;
      {
        const platform::Rect content = platform::contentRect(*hit.window);
        event.where = {event.where.x - content.x, event.where.y - content.y};
      }
      // The window's controls see a press before its object does, also in a window without one
      // (the interface's own windows, such as the brush drawer); a right-button press is a
      // context click, which the window's object answers.
      if (platform::Control* control = hit.window->controlAt(event.where);
          event.button != 3 && control && control->onClick &&
          control->onClick(event.where, event.modifiers, control->hitPart(event.where), event.when))
        break;
      if (!object) break;
      mouse_up_object = object;
      if (object->mouse_down_event) object->mouse_down_event(object, event);
      break;
    case WindowPart::TitleBar:
      if (object && object->drag) object->drag(object, event);
      break;
    case WindowPart::GrowBox:
      if (object && object->grow) object->grow(object, event);
      break;
    case WindowPart::CloseBox:
      ArrowCursor();
      if (!platform::trackCloseBox(backend, *hit.window, event.where)) break;
      if (object) {
        if (object->go_away) object->go_away(object);
      } else if (const std::function<void()> close = hit.window->closeAction()) {
        close();  // a copy: closing may change the window's action
      }
      break;
    default:
      break;  // the desktop and the border
  }
}

bool session_mouse_event(app::AppContext& context, Event& event) {
  const platform::WindowHit hit = platform::findWindow(context.backend->screen(), event.where);
  window_obj* object = hit.part == WindowPart::Content ? find_object(hit.window) : nullptr;
  if (!object) return false;
  const platform::Rect content = platform::contentRect(*hit.window);
  event.where = {event.where.x - content.x, event.where.y - content.y};
  mouse_up_object = object;
  if (object->mouse_down_event) object->mouse_down_event(object, event);
  return true;
}

short track_cursor(app::AppContext& context, const Event& event) {
  static const platform::Window* last_window = nullptr;
  platform::Screen& screen = context.backend->screen();
  const platform::WindowHit hit = platform::findWindow(screen, event.where);
  // A dialog in front that the pointer has not left keeps its own cursor.
  const platform::Window* front = FrontWindow(screen);
  if (front && front->layer() == platform::WindowLayer::Modal && front == last_window && hit.window == front)
    return kNoSleepLimit;

  const DispatcherHooks& services = dispatcher_hooks();
  short sleep = kNoSleepLimit;
  platform::Window* editWindow = CurrentDocumentWindow();
  if (editWindow && services.put_marquee && services.put_marquee(marquee_animate)) {
    marquee_animate = true;
    sleep = kMarqueeSleep;
  }
  const bool inEditWindow = editWindow && editWindow == hit.window;
  if (editWindow && !(inEditWindow && hit.part == WindowPart::Content)) EraseGhost();
  // A tip goes once the pointer leaves the content it was shown for: to another window, to none,
  // or onto the frame or title bar of its own.
  const bool leftContent =
      hit.window == nullptr || hit.window != last_window || hit.part != WindowPart::Content;
  if (services.track_tool_tip && services.track_tool_tip(leftContent)) sleep = kAnimationSleep;
  if (editWindow && services.animate_crop && services.animate_crop()) sleep = kAnimationSleep;
  cursor_point = event.where;

  short result = sleep;
  if (hit.part == WindowPart::Content || hit.part == WindowPart::GrowBox) {
    if (inEditWindow) result = kOverDocumentSleep;
    Event local = event;
    const platform::Rect content = platform::contentRect(*hit.window);
    local.where = {event.where.x - content.x, event.where.y - content.y};
    // A control under the pointer sets the cursor first; the window's object when none did.
    platform::Control* control = hit.window->controlAt(local.where);
    const bool set = control && control->onSetCursor && control->onSetCursor(local.where, event.modifiers);
    if (window_obj* object = find_object(hit.window); !set && object && object->track_cursor)
      object->track_cursor(object, local);
  } else {
    ArrowCursor();
  }
  last_window = hit.window;
  return result;
}

void screen_changed(app::AppContext& context) {
  platform::Screen& screen = context.backend->screen();
  dragLimitRect = {0, 0, screen.width(), screen.height()};  // title bars stay on the screen
  Monitors::instance().recalculate();
  fit_document_windows_to_screen();
  context.backend->present();
}

void update_thumbnails() {
  if (auto update = dispatcher_hooks().update_thumbnails) update();
}

void set_proximity_handler(ProximityHandler handler) { gProximityHandler = handler; }

void run_tablet_proximity(const Event& event) {
  auto* platformTablet = dynamic_cast<platform::TPlatformTablet*>(tablet);
  if (!platformTablet) return;
  while (platformTablet->HasNewProximityEvent()) {
    TKVTabletEventData data;
    if (!platformTablet->ProximityChangeHook(event, data)) break;
    (gProximityHandler ? gProximityHandler : process_KVTablet_event)(data);
  }
}

void resume_or_suspend(bool resume, bool modal) {
  const DispatcherHooks& services = dispatcher_hooks();
  if (resume) {
    active_layer = true;
    if (services.update_private_scrap) services.update_private_scrap();
    if (services.show_palettes) services.show_palettes();
    platform::sendApplicationActivation(true);  // the framework's windows (the drawer) come back
    document_window_activate(current_document_window(), !modal);
    return;
  }
  active_layer = false;
  // A pending export of the private clipboard keeps the program as it is.
  if (services.write_private_scrap && services.write_private_scrap()) {
    active_layer = true;
    return;
  }
  if (services.hide_palettes) services.hide_palettes();
  platform::sendApplicationActivation(false);
  for (Queue* q = windows ? windows->next : nullptr; q && q != windows; q = q->next)
    if (member(q, kEditWindowKind)) document_window_activate(static_cast<document_window_obj*>(q), false);
}
