/*
 * Connects the window-object records of document windows to their view trees. Creating a record
 * fills its event slots with the EDI__ handlers, and each handler that needs the views looks them
 * up from the record's window. Without views the window is plain paper that Draw paints whole;
 * with them, the Brush Creator's handler, if the edit area has one, also gets updates, activation,
 * presses and cursor moves. Handlers change the surface first and present last, so that the screen
 * shows a finished state.
 */
#include "docwindow/DocumentWindow.h"

#include "docwindow/input/DocEvent.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/MacEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"

namespace {

constexpr std::uint32_t kPaperWhite = 0xFFFFFFFF;
constexpr int kMinWidth = 120;
constexpr int kMinHeight = 80;

// Not owned: destroying the record it points to resets it to null, so it never outlives that
// record.
document_window_obj* gCurrent = nullptr;

platform::Backend* TheBackend() { return window_object_hooks().backend; }

void Present() {
  if (platform::Backend* backend = TheBackend()) backend->present();
}

// The fill covers the whole surface, so the frame has to be drawn after it.
void Draw(document_window_obj* doc) {
  if (!doc->window) return;
  doc->window->surface().fill(kPaperWhite);
  platform::drawFrame(*doc->window, doc->hilited);
  Present();
}

document_window_obj* AsDocument(window_obj* obj) { return static_cast<document_window_obj*>(obj); }

}  // namespace

void fill_document_window_slots(window_obj* obj) {
  obj->update_event = EDI__update_event;
  obj->activate_event = EDI__activate_event;
  obj->mouse_down_event = EDI__mouse_down_event;
  obj->mouse_up_event = EDI__mouse_up_event;
  obj->track_cursor = EDI__track_cursor;
  obj->cursor_region = EDI__cursor_region;
  obj->go_away = EDI__go_away;
  obj->drag = EDI__drag;
  obj->grow = EDI__grow;
  obj->zoom = EDI__zoom;
}

// The caller gets a record to be freed with destroy_document_window. The kind set here is what
// TsryDocWindow::Dispose tests before it casts a window object back to this type.
document_window_obj* make_document_window(platform::Window* window) {
  auto* obj = new document_window_obj;
  blessD(obj, kEditWindowKind);
  // Whatever host is installed, the record is a document window's.
  fill_document_window_slots(obj);
  obj->Init(obj, window);
  return obj;
}

// Null is accepted. Destroy runs while the record is still whole, and only then is its memory
// freed.
void destroy_document_window(document_window_obj* obj) {
  if (!obj) return;
  if (gCurrent == obj) gCurrent = nullptr;
  obj->Destroy(obj);
  delete obj;
}

document_window_obj* current_document_window() { return gCurrent; }
void set_current_document_window(document_window_obj* obj) { gCurrent = obj; }

// A repeated state returns early without a redraw; a hidden window only records the new state.
void document_window_activate(document_window_obj* obj, bool active) {
  if (!obj || obj->hilited == active) return;
  obj->hilited = active;
  if (obj->window && obj->window->visible()) Draw(obj);
}

// A window that shows a document routes its events to its views; the start window draws paper.
static TsryMacDocWindow* Views(window_obj* obj) { return TsryMacDocWindow::FromWindow(obj->window); }

// The Brush Creator's handler of a creator window, which answers before the document.
static BrushLabEvents* Creator(TsryMacDocWindow* views) {
  TsryEditArea* area = views ? views->GetEditArea() : nullptr;
  return area ? area->GetBrushLabEvents() : nullptr;
}

// The controls are drawn after the picture, and everything is presented once at the end. The
// branch without views leaves early because Draw presents by itself.
void EDI__update_event(window_obj* obj, const platform::Event*) {
  TsryMacDocWindow* views = Views(obj);
  if (!views) return Draw(AsDocument(obj));
  platform::drawFrame(*obj->window, AsDocument(obj)->hilited);
  if (BrushLabEvents* creator = Creator(views)) creator->windowUpdate();
  if (auto* area = dynamic_cast<TsryMacEditArea*>(views->GetEditArea())) area->OnControlDraw();
  obj->window->drawControls(platform::contentOrigin(*obj->window));
  Present();
}

// The record keeps its own hilited flag beside the view tree's, so both are told; the update event
// draws the frame from the record's.
void EDI__activate_event(window_obj* obj, const platform::Event& event) {
  document_window_activate(AsDocument(obj), event.active);
  if (TsryMacDocWindow* views = Views(obj)) {
    views->Activate(event.active);
    views->OnActivated(event.active);
    if (BrushLabEvents* creator = Creator(views)) creator->windowActivate(event.active);
  }
}

// A press no control took: a document window behind comes forward and its document becomes
// current; the start window only comes forward.
void EDI__mouse_down_event(window_obj* obj, const platform::Event& event) {
  constexpr int kRightButton = 3;
  // A right click returns before the window is raised or its document made current. The content
  // origin is added to the pointer: with content.y at 20, a press at y 5 is passed on as 25. Point
  // takes the vertical value first.
  if (TsryMacDocWindow* views = Views(obj); views && event.button == kRightButton) {
    const platform::Rect content = platform::contentRect(*obj->window);
    return views->OnContextClick(Point{short(event.where.y + content.y), short(event.where.x + content.x)},
                                 doc_modifiers(event.modifiers));
  }
  bring_object_to_front(obj);
  if (TsryMacDocWindow* views = Views(obj); views && views->GetEditArea())
    make_buffer_active(views->GetEditArea()->GetCanvas());
  if (BrushLabEvents* creator = Creator(Views(obj))) {
    // A press outside the pad's picture: the creator's views take it.
    creator->windowMouseDown(Point{short(event.where.y), short(event.where.x)},
                             doc_modifiers(event.modifiers));
  }
  Present();
}

void EDI__mouse_up_event(window_obj*, const platform::Event&) {}

// The creator is asked first, with the pointer as the event gives it. When it answers true, the
// current tool's ghost is erased and the document's views hear nothing of the move; a window
// without views gets the arrow.
void EDI__track_cursor(window_obj* obj, const platform::Event& event) {
  if (BrushLabEvents* creator = Creator(Views(obj));
      creator && creator->windowTrackCursor(Point{short(event.where.y), short(event.where.x)},
                                            doc_modifiers(event.modifiers))) {
    CToolSelector::GetCurrentTool()->EraseGhost(TsryEditArea::GetCurrent(), false);
    return;
  }
  if (TsryMacDocWindow* views = Views(obj)) {
    const platform::Rect content = platform::contentRect(*obj->window);
    views->OnCursorChange(Point{short(event.where.y + content.y), short(event.where.x + content.x)},
                          doc_modifiers(event.modifiers));
    return;
  }
  if (auto f = window_object_hooks().set_cursor) f(-1);
}

short EDI__cursor_region(window_obj*, platform::Point, bool, platform::Rect&) { return 0; }

void EDI__go_away(window_obj* obj) {
  // Nothing after this call may read `obj`, which is why only Present follows.
  if (TsryMacDocWindow* views = Views(obj)) views->OnClose();  // a closed window takes `obj` along
  else if (obj->window) obj->window->setVisible(false);
  Present();  // the screen without the window
}

void EDI__drag(window_obj* obj, const platform::Event& event) {
  WIN__drag(obj, event);
  Present();
}

void EDI__grow(window_obj* obj, const platform::Event& event) {
  platform::Backend* backend = TheBackend();
  if (!backend || !obj->window) return;
  platform::Screen& screen = backend->screen();
  screen.bringToFront(obj->window->id());
  // The size may go from 120 by 80 up to the screen's. Views are laid out again from the new
  // content rectangle only when growWindow reports a change; plain paper is simply redrawn.
  if (platform::growWindow(*backend, *obj->window, event.where, kMinWidth, kMinHeight, screen.width(),
                           screen.height())) {
    if (TsryMacDocWindow* views = Views(obj)) views->OnBoundsChanged(platform::contentRect(*obj->window));
    else Draw(AsDocument(obj));
  }
  Present();
}

void EDI__zoom(window_obj*, bool) {}
