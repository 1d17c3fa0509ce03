/*
 * Runs a drag from the press to the release and tells the controls under the pointer about it.
 * runDrag moves a translucent picture along, finds the control with dragTargetAt and sends it
 * enter, within, leave and receive events. All of them carry the same Drag, whose mouse position
 * is updated before the events of a move go out. When no control takes the drop, an outline may
 * fly back to the start.
 */
#include "platform/events/DragLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/backends/Backend.h"
#include "base/Clock.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenOverlay.h"
#include "platform/windows/Window.h"

namespace platform {

namespace {

constexpr double kDragPictureOpacity = 0.5;

// Searches from the front. The drag picture is centred on the pointer and would otherwise be found
// at every point, so its layer is passed over, as are overlays and hidden windows.
Window* WindowUnder(Screen& screen, Point p) {
  const std::vector<Window*> windows = screen.windowsBackToFront();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    Window* w = *it;
    if (w->layer() == WindowLayer::Drag || w->layer() == WindowLayer::Overlay || !w->visible()) continue;
    if (w->bounds().contains(p)) return w;
  }
  return nullptr;
}

// The picture's window: as large as the picture, cleared and painted at half opacity.
class DragPicture {
 public:
  // Without an image, or with an empty one, no window is made, and follow and close then do
  // nothing. A picture of 32 by 32 at (100, 100) starts at (84, 84).
  DragPicture(Screen& screen, cairo_surface_t* image, Point at) : screen_(screen) {
    if (!image) return;
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    if (w <= 0 || h <= 0) return;
    window_ = &screen.createWindow(WindowLayer::Drag, "", {at.x - w / 2, at.y - h / 2, w, h}, true);
    window_->setFrameBoxes(false, false);
    Surface& surface = window_->surface();
    CairoContext cr(surface);
    // SOURCE replaces the pixels with transparent ones; painting full transparency with OVER would
    // leave them as they were.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint_with_alpha(cr, kDragPictureOpacity);
    surface.markDirty();
  }
  ~DragPicture() { close(); }
  // A copy would hold the same window and close it a second time.
  DragPicture(const DragPicture&) = delete;
  DragPicture& operator=(const DragPicture&) = delete;

  void follow(Point at) {
    if (!window_) return;
    const Rect b = window_->bounds();
    window_->moveTo({at.x - b.width / 2, at.y - b.height / 2});
  }

  // May be called early and again by the destructor, since the pointer is cleared the first time.
  void close() {
    if (window_) screen_.closeWindow(window_->id());
    window_ = nullptr;
  }

 private:
  Screen& screen_;
  // Null when there is no picture or it has been closed. The screen creates the window and closes
  // it by id.
  Window* window_ = nullptr;
};

// Draws (or, drawn again, takes away) an outline of `size` centred on `at`.
void toggleOutline(Backend& backend, Point size, Point at) {
  // The corners lie inside the size: a width of 10 centred on 50 runs from 45 to 54.
  const int left = at.x - size.x / 2, top = at.y - size.y / 2;
  const int right = left + size.x - 1, bottom = top + size.y - 1;
  const Screen& screen = backend.screen();
  screenOverlay().drawPolyline({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true,
                               Rect{0, 0, screen.width(), screen.height()});
}

// The refused drag's outline slides from `from` back to `to`, slowing as it arrives, one frame a
// tick; the last frame sits on `to`, and the outline is gone afterwards.
void flyBack(Backend& backend, Point size, Point from, Point to) {
  screenOverlay().resize(backend.screen().width(), backend.screen().height());
  for (int frame = 1; frame <= kZoomBackFrames; ++frame) {
    // Halfway through the frames left is 0.5 and t is 0.75, so three quarters of the way is done.
    // In the last frame t is exactly 1.
    const double left = 1.0 - double(frame) / kZoomBackFrames;
    const double t = 1.0 - left * left;
    const Point at{from.x + int(std::lround((to.x - from.x) * t)),
                   from.y + int(std::lround((to.y - from.y) * t))};
    toggleOutline(backend, size, at);
    backend.present();
    // The difference of two running totals, so that rounding ticks to milliseconds does not add up
    // over the frames.
    clock().sleep(millisecondsFromTicks(frame) - millisecondsFromTicks(frame - 1), -1);
    toggleOutline(backend, size, at);
  }
  // The loop ends with the outline taken away but not yet presented.
  backend.present();
}

// Carries the point twice: in screen coordinates as the source, and relative to the window's
// content when the control has a window.
UiEvent DragEvent(std::uint32_t kind, Control& control, Drag& drag, Point at) {
  UiEvent e;
  e.type = {kClassControl, kind};
  e.directObject = &control;
  e.drag = &drag;
  e.source.where = at;
  if (Window* w = control.window()) {
    const Rect content = contentRect(*w);
    e.hasLocation = true;
    e.location = {at.x - content.x, at.y - content.y};
  }
  return e;
}

}  // namespace

Drag::~Drag() { setImage(nullptr); }

// Adds the item on its first flavour. Type 0 and a type the item already has are refused, and the
// earlier bytes stay. Null or zero bytes still add a flavour, with empty data.
bool Drag::addFlavour(std::uint32_t itemReference, std::uint32_t type, const void* bytes, std::size_t size) {
  if (type == 0) return false;
  auto item = std::find_if(items.begin(), items.end(),
                           [&](const DragItem& i) { return i.reference == itemReference; });
  if (item == items.end()) {
    items.push_back(DragItem{itemReference, {}});
    // push_back may move the items, so the iterator is taken anew.
    item = items.end() - 1;
  }
  for (const DragFlavour& f : item->flavours)
    if (f.type == type) return false;
  DragFlavour flavour{type, {}};
  if (bytes && size) {
    const auto* first = static_cast<const unsigned char*>(bytes);
    flavour.bytes.assign(first, first + size);
  }
  item->flavours.push_back(std::move(flavour));
  return true;
}

// The new picture is referenced before the old one is released, so setting the same picture again
// can't free it in between. Null just drops the present one.
void Drag::setImage(cairo_surface_t* picture) {
  if (picture) cairo_surface_reference(picture);
  if (image) cairo_surface_destroy(image);
  image = picture;
}

// Only the frontmost window counts: if none of its controls takes drags at this point, the windows
// behind are not tried.
Control* dragTargetAt(Backend& backend, Point p) {
  Window* window = WindowUnder(backend.screen(), p);
  if (!window) return nullptr;
  const Rect content = contentRect(*window);
  const Point local{p.x - content.x, p.y - content.y};
  const auto& controls = window->controls();
  // From the last control to the first, so where two overlap the later one wins.
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    Control& c = **it;
    if (c.shown() && c.dragTracking() && c.bounds().contains(local)) return &c;
  }
  return nullptr;
}

DragOutcome runDrag(Backend& backend, Drag& drag, Point start) {
  DragOutcome outcome;
  drag.mouse = start;
  DragPicture picture(backend.screen(), drag.image, start);
  backend.present();
  // The control the pointer is over, and whether it took the drag when the pointer entered it.
  Control* over = nullptr;
  bool accepted = false;
  // A control that declined the drag on entry gets no leave event.
  auto leave = [&] {
    if (over && accepted) {
      UiEvent e = DragEvent(kControlDragLeave, *over, drag, drag.mouse);
      over->eventTarget().send(e);
    }
    over = nullptr;
    accepted = false;
  };
  auto moveTo = [&](Point p) {
    drag.mouse = p;
    picture.follow(p);
    Control* now = dragTargetAt(backend, p);
    // Leave goes to the old control before enter goes to the new one, and acceptance is decided
    // once per entry.
    if (now != over) {
      leave();
      over = now;
      if (over) {
        UiEvent e = DragEvent(kControlDragEnter, *over, drag, p);
        // The control must both handle the event and set wouldAcceptDrop; either alone is a
        // refusal.
        accepted = over->eventTarget().send(e) != kEventNotHandled && e.wouldAcceptDrop;
      }
    }
    if (over && accepted) {
      UiEvent e = DragEvent(kControlDragWithin, *over, drag, p);
      over->eventTarget().send(e);
    }
    backend.present();
  };
  // A control already under the pointer gets its enter event before the mouse has moved.
  moveTo(start);
  outcome.released = trackMouse(backend, start, moveTo);
  // Brings target and picture to the release point, in case the last move reported was elsewhere.
  moveTo(outcome.released);
  // Kept before leave() clears over and accepted. The receiver thus gets its leave event first and
  // the receive event after it.
  Control* receiver = accepted ? over : nullptr;
  leave();
  if (receiver) {
    UiEvent e = DragEvent(kControlDragReceive, *receiver, drag, outcome.released);
    receiver->eventTarget().send(e);
    // Set whatever the handler returns, so a control that accepted on entry also prevents the
    // fly-back.
    outcome.received = true;
  }
  if (!outcome.received && drag.zoomBack && drag.image) {
    const Point size{cairo_image_surface_get_width(drag.image), cairo_image_surface_get_height(drag.image)};
    if (size.x > 0 && size.y > 0) {
      // Closed first, so that the outline travels back without the picture still standing at the
      // release point.
      picture.close();
      flyBack(backend, size, outcome.released, start);
      outcome.zoomedBack = true;
    }
  }
  return outcome;
}

}  // namespace platform
