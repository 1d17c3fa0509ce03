#pragma once
// One window on the screen: its own surface, where it stands, its title and
// whether it shows. The Screen owns windows and orders them.

#include "platform/controls/Control.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/UpdateRegion.h"
#include "platform/windows/WindowLook.h"
#include "platform/windows/WindowViews.h"
#include "platform/windows/XorOverlay.h"
#include "base/Geometry.h"
#include "base/WindowId.h"

#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The program's object for a window (its methods and place in the window
// queue); the platform only keeps the pointer.
struct window_obj;

namespace platform {

// Layers from bottom to top: a backdrop behind everything (it never takes the pointer), then
// every floating palette above every document, every modal dialog above both, and the picture
// of a drag above those, and overlays that follow the pointer (brush rings) on top of everything.
enum class WindowLayer { Backdrop, Document, Floating, Modal, Drag, Overlay };
constexpr int kWindowLayerCount = 6;

class Window {
 public:
  // Sizes below 1 pixel are raised to 1.
  Window(WindowId id, WindowLayer layer, std::string title, Rect bounds, bool visible);

  WindowId id() const { return id_; }
  WindowLayer layer() const { return layer_; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  Rect bounds() const { return bounds_; }
  void moveTo(Point topLeft);
  // A new size gives the window a new, cleared surface (made at its first read, like the first
  // one) and the plain look, and asks for an update.
  void resize(int width, int height);

  // Boxes the frame draws: by default a document has both, a floating
  // palette a close box, a modal dialog neither.
  bool hasCloseBox() const { return closeBox_; }
  bool hasGrowBox() const { return growBox_; }
  void setFrameBoxes(bool closeBox, bool growBox) {
    closeBox_ = closeBox;
    growBox_ = growBox;
  }
  // What a click in the close box does for a window no program object answers for (a palette of
  // the interface framework); without one the click does nothing.
  void setCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }
  const std::function<void()>& closeAction() const { return closeAction_; }
  // A window may go without a title bar (and so without a close box): anchored palettes, tags.
  bool hasTitleBar() const { return titleBar_; }
  void setTitleBar(bool on) { titleBar_ = on; }
  // A document with unsaved changes: the frame marks its close box with a dot.
  bool modified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }
  // A floating palette may carry its title bar down its left side instead of on top.
  bool sideTitleBar() const { return sideTitleBar_; }
  void setSideTitleBar(bool side) { sideTitleBar_ = side; }

  bool visible() const { return visible_; }
  // Showing a hidden window asks for an update.
  void setVisible(bool visible);

  // Reading the pixels first draws those owed (paintWhenRead, paintOverWhenRead). The surface is
  // made, clear, at its first read: a window nobody draws or looks at (a palette made hidden, a
  // bar resized again before it shows) touches no pixel memory.
  Surface& surface() {
    payOwedPaints();
    return pixels();
  }
  const Surface& surface() const {
    payOwedPaints();
    return pixels();
  }
  // Whether the pixels were made yet; reading them makes them.
  bool hasPixels() const { return !surface_.empty(); }
  // How the screen composes the window beyond its pixels (WindowLook.h); reading it costs no
  // paints and no pixels.
  const WindowLook& look() const { return look_; }
  void setLook(const WindowLook& look) { look_ = look; }
  // Pixels nobody may look at yet: `paint` draws the whole surface at the next read of it (a
  // compose of the screen, a look at the pixels), once; a window that goes before anyone looks is
  // never drawn. It draws over every paint owed before, so it replaces them; null forgets them.
  void paintWhenRead(std::function<void()> paint);
  // A paint over part of the pixels (a frame), drawn at the next read after those owed before it.
  void paintOverWhenRead(std::function<void()> paint);
  bool paintOwed() const { return !owedPaints_.empty(); }
  // The exclusive-or drawing over the window's pixels (surface coordinates), shown when the
  // screen is composed; a new size clears it.
  XorOverlay& overlay() { return overlay_; }
  const XorOverlay& overlay() const { return overlay_; }

  // Marks the whole window, or a rectangle of its surface, as needing to be drawn; the
  // event wait then returns an update event for it.
  void invalidate();
  void invalidate(const Rect& surfaceRect);
  bool needsUpdate() const { return !updateRegion_.empty(); }
  // What waits to be drawn, in surface coordinates.
  const UpdateRegion& updateRegion() const { return updateRegion_; }
  void validate() { updateRegion_.clear(); }
  void validate(const Rect& surfaceRect) { updateRegion_.subtract(surfaceRect); }

  // Moves the pixels inside `surfaceRect` by (dx, dy), as a view scrolls: what moves
  // out is lost, the part left vacated is invalidated, and whatever of the update
  // region lay inside moves with the pixels.
  void scrollRect(const Rect& surfaceRect, int dx, int dy);

  // Controls, in the order added (the last added is on top). The window owns them.
  Control& addControl(std::unique_ptr<Control> control);
  // Removes and destroys the control; one the window does not hold is ignored.
  void removeControl(const Control* control);
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  // The top-most shown control under a content point, or nullptr.
  Control* controlAt(Point contentPoint) const;
  // Draws every shown control; `origin` is the content's top left in the surface.
  void drawControls(Point origin);

  // The window's handlers, keyboard focus, tracking regions and click counting (ViewDispatch.h).
  WindowViews& views() { return views_; }
  const WindowViews& views() const { return views_; }

  // The object that serves this window's events; null when none does.
  window_obj* object() const { return object_; }
  void setObject(window_obj* object) { object_ = object; }

 private:
  WindowId id_;
  WindowLayer layer_;
  std::string title_;
  Rect bounds_;
  bool visible_;
  UpdateRegion updateRegion_;
  bool closeBox_;
  std::function<void()> closeAction_;
  bool growBox_;
  bool sideTitleBar_ = false;
  bool titleBar_ = true;
  bool modified_ = false;
  window_obj* object_ = nullptr;
  WindowLook look_;
  // Made by the first read (pixels()); reading is not a change, so a const window makes it too.
  mutable Surface surface_;
  Surface& pixels() const {
    if (surface_.empty()) surface_ = Surface(bounds_.width, bounds_.height);
    return surface_;
  }
  // Reading the surface is not a change of it: owed paints run on a const window too.
  mutable std::vector<std::function<void()>> owedPaints_;
  void payOwedPaints() const {
    if (!owedPaints_.empty()) payOwedPaintsNow();
  }
  void payOwedPaintsNow() const;
  XorOverlay overlay_;
  std::vector<std::unique_ptr<Control>> controls_;
  WindowViews views_;
};

}  // namespace platform
