// The Brush Creator's view tree: rectangles in the window's content coordinates that dispatch
// updates, activation, clicks and cursor tracking, clip each view's drawing to what it really
// shows (its update area less its opaque children) and keep children on the edges they are bound
// to when the parent is resized. Operations that walk the tree have plain names; what a class
// overrides to act on itself ends in Self.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brushlab/creator/BLRegion.h"
#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

// A pointer event as the creator sees it: the point in the window's content coordinates.
struct BLEvent {
  Point where{};
  uint32_t modifiers = 0;
};

struct BLBindings {
  bool left = false, right = false, top = false, bottom = false;
};

class BLView {
 public:
  enum : uint8_t { kShown = 0, kByAncestor = 1, kByRequest = 2 };

  BLView() { init(); }
  explicit BLView(Rect const& r) : viewRect(r) { init(); }
  BLView(BLView const&) = delete;
  BLView& operator=(BLView const&) = delete;
  virtual ~BLView();

  // Tree building. The view owns what it adds.
  virtual void addView(BLView* child);
  virtual void removeView(BLView* child);
  virtual platform::Window* getWindow();
  virtual void show(bool on);
  virtual void enable(bool on);
  virtual void getStructRgn(BLRegion& rgn);
  virtual void getOpaqueRgn(BLRegion& rgn);
  virtual void activate_event(bool active, bool flag);
  // `rgn` null: the whole structure region.
  virtual void update_event(BLRegion const* rgn);
  virtual bool mouse_up_event(BLEvent const& event);
  virtual bool mouse_down_event(BLEvent const& event);
  virtual void move(int dx, int dy);
  virtual void resize(int dx, int dy);
  virtual bool track_cursor(BLEvent const& event);
  virtual void applyForeBackColor() {}
  virtual void ShowToolTip(Point point);

  void init();
  BLView* getTopView();
  void invalidate();
  bool isHitBy(Point p) const;
  BLView* findViewHitBy(Point p) const;
  void getChildsOpaqueRgn(BLRegion& rgn);
  // What a view may draw during its updateSelf (empty outside an update).
  BLRegion const& drawClip() const { return clip; }
  void setToolTip(std::string const& text) { toolTip = text; }
  void setToolTip(short list, short index);
  std::string const& getToolTip() const { return toolTip; }
  Rect const& getViewRect() const { return viewRect; }
  BLView* getSuperView() const { return superView; }
  BLBindings& getBindings() { return bindings; }
  void setBindings(bool left, bool right, bool top, bool bottom) { bindings = {left, right, top, bottom}; }
  bool isVisible() const { return hidden == kShown; }
  bool isEnabled() const { return disabled == kShown; }
  bool isActive() const { return active; }
  void setOpaque(bool on) { opaque = on; }
  uint8_t hiddenState() const { return hidden; }
  std::vector<BLView*> const& getChildren() const { return children; }
  static BLView* LastMousedView();
  // Tests and window teardown: forget the last moused view.
  static void ForgetLastMoused();

 protected:
  virtual void activateSelf(bool) {}
  virtual void updateSelf() {}
  virtual bool mouseUpSelf(BLEvent const&) { return true; }
  virtual bool mouseDownSelf(BLEvent const&) { return true; }
  virtual void moveSelf(int dx, int dy);
  virtual void resizeSelf(int dx, int dy);
  virtual bool trackCursorSelf(BLEvent const& event);
  virtual void create() {}
  virtual void putInside(BLView* super);
  virtual void showSelf(bool) {}
  virtual void enableSelf(bool) {}
  virtual void showSuper(bool on);
  virtual void enableSuper(bool on);
  virtual void mouseIn() {}
  virtual void mouseOut() {}

  Rect viewRect{0, 0, 0, 0};

 private:
  std::vector<BLView*> children;
  BLView* superView = nullptr;
  uint8_t hidden = kShown;
  uint8_t disabled = kShown;
  bool active = false;
  bool opaque = true;
  BLBindings bindings;
  std::string toolTip;
  BLRegion updateRgn;
  BLRegion clip;
};

// The root over a window: its rectangle is the window's content.
class BLWindow : public BLView {
 public:
  explicit BLWindow(platform::Window* window);
  platform::Window* getWindow() override { return window; }

 protected:
  void updateSelf() override;
  platform::Window* window;
};

// A line of text in the label font, left-aligned; not opaque.
class BLStaticText : public BLView {
 public:
  explicit BLStaticText(Rect const& r) : BLView(r) { setOpaque(false); }
  void setText(std::string const& t) {
    text = t.substr(0, 255);
    invalidate();
  }
  std::string const& getText() const { return text; }

 protected:
  void updateSelf() override;

 private:
  std::string text;
};
