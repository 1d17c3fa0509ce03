/*
 * Gives each window an object whose methods are function pointers, and keeps those objects in one
 * circular queue. blessD fills the pointers by kind, the parent kinds first, so that a kind sets
 * only what differs. An Init method then ties the object to its platform window and queues it, and
 * WIN__Destroy undoes both. Events reach an object through the pointer its window holds. The
 * screen, the cursor and the tools are reached through window_object_hooks; where a hook is unset,
 * that step is left out and the queue work still happens.
 */
#include "palettes/WindowObjects.h"

#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "base/hooks/HooksRegistry.h"
#include "raster/RasterTypes.h"
#include "palettes/windows/PaletteWindows.h"

// Null until make_window_queue runs; objects initialised before that get their window but join no
// queue.
Queue* windows = nullptr;
// Not owned; WIN__Destroy clears it when the object it names goes away.
window_obj* mouse_up_object = nullptr;
platform::Rect dragLimitRect{-32000, -32000, 64000, 64000};
platform::Window* glSelectorWindow = nullptr;

JOT_HOOKS_RECORD(WindowObjectHooks, window_object_hooks)

ScopedWindowObjectHooks::ScopedWindowObjectHooks(const WindowObjectHooks& host)
    : saved_(window_object_hooks()) {
  window_object_hooks() = host;
}
// Puts back the hooks in force at construction, so nested scopes must end in reverse order.
ScopedWindowObjectHooks::~ScopedWindowObjectHooks() { window_object_hooks() = saved_; }

namespace {

void SetCursor(short id) {
  if (auto f = window_object_hooks().set_cursor) f(id);
}
void SetArrowCursor() { SetCursor(-1); }

// Null without a backend, which callers have to check.
platform::Screen* TheScreen() {
  platform::Backend* backend = window_object_hooks().backend;
  return backend ? &backend->screen() : nullptr;
}

void Present() {
  if (platform::Backend* backend = window_object_hooks().backend) backend->present();
}

// Each kind's own slots; the kind table below runs the parent's first.
void FillQueue(Queue* q) {
  q->InsQueue = Q__InsQueue;
  q->RemQueue = Q__RemQueue;
  q->InitQueue = Q__InitQueue;
  q->EmptyQueue = Q__EmptyQueue;
  q->CountQueue = Q__CountQueue;
}

void FillWindowMethods(window_obj* w) {
  w->Init = WIN__Init;
  w->Destroy = WIN__Destroy;
  w->update_event = WIN__update_event;
  w->activate_event = WIN__activate_event;
  w->mouse_down_event = WIN__mouse_down_event;
  w->mouse_up_event = WIN__mouse_up_event;
  w->track_cursor = WIN__track_cursor;
  w->cursor_region = WIN__cursor_region;
  w->go_away = WIN__go_away;
  w->drag = WIN__drag;
  w->grow = WIN__grow;
  w->zoom = WIN__zoom;
}

void FillWindow(Queue* q) { FillWindowMethods(static_cast<window_obj*>(q)); }

void FillMenuWindow(Queue* q) {
  auto* m = static_cast<menu_window_obj*>(q);
  // The window kind's fill has already run, so the slots not named here keep the plain window
  // methods.
  m->Init = MWN__Init;
  m->go_away = MWN__go_away;
  m->show_hide = MWN__show_hide;
  m->window_menu = MWN__window_menu;
}

// A document window is not of the window kind: it takes the document
// window's own methods, and the base ones where the document window has none.
void FillEdit(Queue* q) {
  auto* e = static_cast<window_obj*>(q);
  FillWindowMethods(e);
  e->Init = EDI__Init;
  // Runs after the base methods are in, so the document window can replace them. Destroy is set
  // behind it and therefore stays the base one, which unlinks the object and lets go of its
  // window.
  if (auto fill = window_object_hooks().fill_edit_slots) fill(e);
  e->Destroy = WIN__Destroy;
}

void FillWindoid(Queue* q) {
  auto* w = static_cast<windoid_obj*>(q);
  w->update_event = WOI__update_event;
  w->mouse_down_event = WOI__mouse_down_event;
  w->process_item = WOI__process_item;
}

void FillSelector(Queue* q) {
  auto* s = static_cast<selector_window_obj*>(q);
  s->Init = SRW__Init;
  s->mouse_down_event = SRW__mouse_down_event;
  s->track_cursor = SRW__track_cursor;
  s->activate_event = SRW__activate_event;
  s->update_event = SRW__update_event;
  s->list = 0;
}

void FillCompiledInterface(Queue* q) {
  palettes::blessCompiledInterfaceObj(static_cast<compiled_interface_object*>(q));
}

// A row describes one kind. Kinds are combined and tested as bits, so an object carries those of
// its parents too.
struct KindRow {
  std::uint32_t kind;
  std::uint32_t parent;  // 0: none
  void (*fill)(Queue*);  // null: the parent's slots stand
  bool madeAlone;        // blessD makes objects of this kind
};

// The colour-set and frame-stack windows keep their windoid slots here; their
// owners put their own methods in after blessD.
constexpr KindRow kKinds[] = {
    {kQueueKind, 0, FillQueue, true},
    {kWindowKind, kQueueKind, FillWindow, false},
    {kMenuWindowKind, kWindowKind, FillMenuWindow, false},
    {kEditWindowKind, kQueueKind, FillEdit, true},
    {kWindoidKind, kMenuWindowKind, FillWindoid, false},
    {kSelectorWindowKind, kWindowKind, FillSelector, true},
    {kColorSetWindowKind, kWindoidKind, nullptr, true},
    {kFrameStackWindowKind, kWindoidKind, nullptr, true},
    {kCompiledInterfaceKind, kWindoidKind, FillCompiledInterface, true},
};

const KindRow* RowOf(std::uint32_t kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

// Goes up to the root before filling, so later rows overwrite earlier ones. A compiled interface
// runs queue, window, menu window, windoid and then its own fill, and ends up with all five kinds.
// A document window gets only queue and edit, so a test for the window kind fails on it. A parent
// named in a row must have a row itself.
void RunInitialiser(Queue* object, const KindRow& row) {
  if (row.parent) RunInitialiser(object, *RowOf(row.parent));
  object->kind |= row.kind;
  if (row.fill) row.fill(object);
}

void AppendToQueue(window_obj* obj) {
  if (!windows) return;
  // The head's prev is the last element, so the object goes to the end.
  Q__InsQueue(windows, windows->prev, obj);
}

void TakeOverWindow(window_obj* obj, platform::Window* window) {
  obj->shown = false;
  obj->window = window;
  if (auto stop = window_object_hooks().stop_tool_action) stop();
  // Kept so that WIN__Destroy can give the window its former object back; it must be read before
  // setObject replaces it.
  obj->saved_refcon = window ? window->object() : nullptr;
  if (window) window->setObject(obj);
}

}  // namespace

// ---- queue -------------------------------------------------------------------------------

void Q__InsQueue(Queue*, Queue* after, Queue* element) {
  // The element must not be in a queue at this point, since its old neighbours are not relinked.
  element->prev = after;
  element->next = after->next;
  after->next->prev = element;
  after->next = element;
}

Queue* Q__RemQueue(Queue*, Queue* element) {
  // Returned so that a caller walking the queue can go on after the removal.
  Queue* following = element->next;
  element->prev->next = following;
  following->prev = element->prev;
  // Linked to itself, the element shows that it is in no queue; WIN__Destroy and move_behind_first
  // test for this.
  element->next = element->prev = element;
  return following;
}

Queue* Q__InitQueue(Queue*, Queue* head) {
  head->next = head->prev = head;
  return head;
}

bool Q__EmptyQueue(Queue*, Queue* head) { return head->next == head; }

short Q__CountQueue(Queue*, Queue* head) {
  short count = 0;
  for (Queue* q = head->next; q != head; q = q->next) ++count;
  return count;
}

void blessD(Queue* object, std::uint32_t kind) {
  object->kind = 0;
  const KindRow* row = RowOf(kind);
  // For an unknown kind, or one that only serves as a parent, the object is left with kind 0 and
  // its slots untouched.
  if (!row || !row->madeAlone) return;
  RunInitialiser(object, *row);
}

// One shared bit is enough, and null gives false, so the result of find_object can be passed in
// unchecked.
bool member(const Queue* object, std::uint32_t bits) { return object && (object->kind & bits) != 0; }

Queue* make_window_queue() {
  static Queue head;
  // The head is set up on the first call only; later calls return the same queue with its objects.
  if (!windows) {
    blessD(&head, kQueueKind);
    windows = head.InitQueue(&head, &head);
  }
  return windows;
}

void hide_selector_window_outside(platform::Point where) {
  if (glSelectorWindow && glSelectorWindow->visible() && !glSelectorWindow->bounds().contains(where))
    glSelectorWindow->setVisible(false);
}

void reset_window_queue() {
  // Only the head is relinked: the objects are not destroyed, and their windows go on pointing at
  // them.
  if (windows) Q__InitQueue(windows, windows);
  mouse_up_object = nullptr;
  glSelectorWindow = nullptr;
}

// ---- base methods ---------------------------------------------------------------------------

void WIN__Init(window_obj* obj, platform::Window* window) {
  TakeOverWindow(obj, window);
  AppendToQueue(obj);
}

void WIN__Destroy(window_obj* obj) {
  // A null link means the object was never queued, a link to itself that it was already taken out.
  if (obj->next && obj->next != obj) Q__RemQueue(obj, obj);
  if (mouse_up_object == obj) mouse_up_object = nullptr;
  // The window must not keep pointing at an object that is going away.
  if (obj->window && obj->window->object() == obj) obj->window->setObject(obj->saved_refcon);
}

void WIN__update_event(window_obj*, const platform::Event*) {}
void WIN__activate_event(window_obj*, const platform::Event&) {}
void WIN__mouse_down_event(window_obj*, const platform::Event&) {}
void WIN__mouse_up_event(window_obj*, const platform::Event&) {}
void WIN__track_cursor(window_obj*, const platform::Event&) { SetArrowCursor(); }
short WIN__cursor_region(window_obj*, platform::Point, bool, platform::Rect&) { return 0; }
void WIN__go_away(window_obj*) {}

void WIN__drag(window_obj* obj, const platform::Event& event) {
  SetArrowCursor();
  platform::Backend* backend = window_object_hooks().backend;
  if (backend && obj->window) {
    // Raised before the drag starts, so the window moves in front of the others; the queue follows
    // afterwards, even without a backend.
    backend->screen().bringToFront(obj->window->id());
    platform::dragWindow(*backend, *obj->window, event.where, dragLimitRect);
  }
  move_behind_first(obj);
}

void WIN__grow(window_obj*, const platform::Event&) {}
void WIN__zoom(window_obj*, bool) {}

void EDI__Init(window_obj* obj, platform::Window* window) {
  TakeOverWindow(obj, window);
  if (!windows) return;
  // Document windows keep their own order behind every other object.
  for (Queue* q = windows->next; q != windows; q = q->next) {
    // The new document goes in before the first one found: a queue of P, Q, D1 becomes P, Q, D2,
    // D1. Without any document it goes to the end.
    if (member(q, kEditWindowKind)) {
      Q__InsQueue(windows, q->prev, obj);
      return;
    }
  }
  AppendToQueue(obj);
}

// ---- menu windows and windoids --------------------------------------------------------------

void MWN__Init(window_obj* obj, platform::Window* window) {
  WIN__Init(obj, window);
  auto* m = static_cast<menu_window_obj*>(obj);
  m->menu_item = 0;
  m->open = false;
}

void MWN__go_away(window_obj* obj) {
  auto* m = static_cast<menu_window_obj*>(obj);
  // Item numbers start at 1; the 0 set by Init means that no menu item belongs to the window.
  if (m->menu && m->menu_item > 0) m->menu->checkItem(m->menu_item, false);
  // Tests `shown` and so has to come before the flag is cleared below.
  if (m->shown && m->window) m->window->setVisible(false);
  m->open = false;
  m->shown = false;
  Present();
}

void MWN__show_hide(window_obj* obj, bool show) {
  // Changes the window alone; `open` and `shown` keep their values, unlike in go_away and
  // window_menu.
  if (obj->window) obj->window->setVisible(show);
  Present();
}

void MWN__window_menu(window_obj* obj) {
  auto* m = static_cast<menu_window_obj*>(obj);
  // The choice rests on whether the window is really visible, not on the object's flags. Closing
  // goes through the slot, so a kind with its own go_away has it called.
  if (m->window && m->window->visible()) {
    if (m->go_away) m->go_away(m);
    return;
  }
  // Raised while still hidden, so that it appears in front at once.
  bring_object_to_front(m);
  if (m->window) m->window->setVisible(true);
  m->open = true;
  m->shown = true;
  Present();
}

void WOI__update_event(window_obj*, const platform::Event*) {}

void WOI__mouse_down_event(window_obj* obj, const platform::Event& event) {
  // A press without the command key leaves the order of the windows unchanged.
  if (event.type == platform::EventType::MouseDown && (event.modifiers & platform::kCommand))
    bring_object_to_front(obj);
}

void WOI__process_item(window_obj*, short, const platform::Event&) {}

// ---- the selector window --------------------------------------------------------------------

void SRW__Init(window_obj* obj, platform::Window* window) { WIN__Init(obj, window); }

void SRW__update_event(window_obj* obj, const platform::Event* event) {
  if (CSelectorWindow* control = static_cast<selector_window_obj*>(obj)->control)
    control->update_event(event);
}

void SRW__activate_event(window_obj* obj, const platform::Event& event) {
  auto* s = static_cast<selector_window_obj*>(obj);
  // Losing activation closes the selector: the window is hidden and the list reset before the
  // control hears of the event.
  if (!event.active) {
    if (s->window) s->window->setVisible(false);
    s->list = 0;
  }
  if (s->control) s->control->activate_event(event);
}

void SRW__mouse_down_event(window_obj* obj, const platform::Event& event) {
  bring_object_to_front(obj);
  if (CSelectorWindow* control = static_cast<selector_window_obj*>(obj)->control) {
    control->update_tooltip(event);
    // Window objects get presses local to their content; the controls shown here track the
    // pointer over the whole screen and take the press in screen coordinates.
    platform::Event on_screen = event;
    if (obj->window) {
      const platform::Rect content = platform::contentRect(*obj->window);
      // With the content at 200,100 on the screen, a press at 15,8 in the window is passed on as
      // 215,108.
      on_screen.where = {event.where.x + content.x, event.where.y + content.y};
    }
    control->mouse_down_event(on_screen);
  }
}

void SRW__track_cursor(window_obj* obj, const platform::Event& event) {
  if (CSelectorWindow* control = static_cast<selector_window_obj*>(obj)->control)
    control->update_tooltip(event);
  SetArrowCursor();
}

bool SRW__key_down_event(window_obj* obj, const platform::Event& event) {
  // False tells the caller that the key was not taken, which also covers null and objects of other
  // kinds.
  if (!obj || !member(obj, kSelectorWindowKind)) return false;
  CSelectorWindow* control = static_cast<selector_window_obj*>(obj)->control;
  return control && control->key_down_event(event);
}

// ---- order and lookups ----------------------------------------------------------------------

void move_behind_first(window_obj* obj) {
  // An object outside the queue stays outside.
  if (!windows || !obj->next || obj->next == obj) return;
  Q__RemQueue(windows, obj);
  // The object becomes second, not first: in A, B, C moving C gives A, C, B, and moving A gives B,
  // A, C. If it was alone it goes back directly after the head.
  Q__InsQueue(windows, Q__EmptyQueue(windows, windows) ? windows : windows->next, obj);
}

// Raises the window on the screen at once, while in the queue the object only moves up behind the
// first.
void bring_object_to_front(window_obj* obj) {
  if (platform::Screen* screen = TheScreen(); screen && obj->window) screen->bringToFront(obj->window->id());
  move_behind_first(obj);
}

window_obj* find_object(const platform::Window* window) {
  if (!window) return nullptr;
  window_obj* object = window->object();
  // The object must point back at this window; one that has since been tied to another window does
  // not count.
  return object && object->window == window ? object : nullptr;
}

bool is_editing_window(const platform::Window* window) {
  return member(find_object(window), kEditWindowKind);
}

// Tests the menu window bit, which windoids and the kinds built on them carry as well.
bool is_windoid(const platform::Window* window) { return member(find_object(window), kMenuWindowKind); }

platform::Window* last_windoid() {
  platform::Screen* screen = TheScreen();
  if (!screen) return nullptr;
  const std::vector<platform::Window*> order = screen->windowsBackToFront();
  platform::Window* last = nullptr;
  // Walks from front to back and stops at the first visible document, so the result is the
  // rearmost windoid in front of the documents. With W1, W2, D1, W3 from the front it is W2; with
  // D1 in front it is null.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!(*it)->visible()) continue;
    if (is_editing_window(*it)) break;
    if (is_windoid(*it)) last = *it;
  }
  return last;
}

platform::Window* front_editing_window() {
  platform::Screen* screen = TheScreen();
  if (!screen) return nullptr;
  const std::vector<platform::Window*> order = screen->windowsBackToFront();
  // Reversed, because the screen lists its windows from the back; the first match is the
  // frontmost.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if ((*it)->visible() && is_editing_window(*it)) return *it;
  return nullptr;
}

void DoUpdateEvent(const platform::Event& event) {
  const WindowObjectHooks& host = window_object_hooks();
  if (host.dispose_tool_tip) host.dispose_tool_tip();
  platform::Screen* screen = TheScreen();
  platform::Window* window = screen ? screen->find(event.window) : nullptr;
  if (!window) return;
  window_obj* object = find_object(window);
  // A busy tool keeps the update pending until it is done.
  if (member(object, kEditWindowKind) && host.edit_null_active && host.edit_null_active()) {
    // Returning here skips validate below, which would drop the request for an update.
    window->invalidate();
    return;
  }
  if (object && object->update_event) object->update_event(object, &event);
  // Also reached for a window without an object or an update method, so its update does not stay
  // pending.
  window->validate();
}

platform::Event content_press_event(platform::Window* window, const Point& where, long when,
                                    unsigned short modifiers) {
  platform::Event e;
  e.type = platform::EventType::MouseDown;
  // Works opposite to the usual delivery: `where` is local to the content, and adding the
  // content's origin gives the screen position.
  const platform::Rect content = window ? platform::contentRect(*window) : platform::Rect{};
  e.where = platform::Point{content.x + where.h, content.y + where.v};
  e.when = std::uint64_t(when);
  e.modifiers = modifiers;
  return e;
}
