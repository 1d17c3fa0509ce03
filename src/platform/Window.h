#pragma once
// One window on the screen: its own surface, where it stands, its title and
// whether it shows. The Screen owns windows and orders them.

#include "platform/Surface.h"
#include "platform/base/Geometry.h"
#include "platform/base/WindowId.h"

#include <cstdint>
#include <string>
#include <utility>

// The program's object for a window (its methods and place in the window
// queue); the platform only keeps the pointer.
struct window_obj;

namespace platform {

// Layers from bottom to top: every floating palette stands above every
// document, every modal dialog above both.
enum class WindowLayer { Document, Floating, Modal };
constexpr int kWindowLayerCount = 3;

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
  // A new size gives the window a new, cleared surface and asks for an update.
  void resize(int width, int height);

  // Boxes the frame draws: by default a document has both, a floating
  // palette a close box, a modal dialog neither.
  bool hasCloseBox() const { return closeBox_; }
  bool hasGrowBox() const { return growBox_; }
  void setFrameBoxes(bool closeBox, bool growBox) {
    closeBox_ = closeBox;
    growBox_ = growBox;
  }

  bool visible() const { return visible_; }
  // Showing a hidden window asks for an update.
  void setVisible(bool visible);

  Surface& surface() { return surface_; }
  const Surface& surface() const { return surface_; }

  // Marks the window as needing to be drawn; the event wait then returns an update event.
  void invalidate() { needsUpdate_ = true; }
  bool needsUpdate() const { return needsUpdate_; }
  void validate() { needsUpdate_ = false; }

  // The object that serves this window's events; null when none does.
  window_obj* object() const { return object_; }
  void setObject(window_obj* object) { object_ = object; }

 private:
  WindowId id_;
  WindowLayer layer_;
  std::string title_;
  Rect bounds_;
  bool visible_;
  bool needsUpdate_;
  bool closeBox_;
  bool growBox_;
  window_obj* object_ = nullptr;
  Surface surface_;
};

}  // namespace platform
