// A document window's views: a small tree with the window at its root and the
// edit area and the scroll bars as children. Each view keeps its rectangle in
// the window's content coordinates; a child may follow its parent's edges when
// the window changes size. A view owns its children.
#pragma once

#include <array>
#include <vector>

#include "kvcore/KVPoint.h"
#include "kvcore/KVRect.h"
#include "raster/RasterTypes.h"

namespace platform {
class Window;
class Control;
}  // namespace platform

class TsryWindow;

class TsryView {
 public:
  explicit TsryView(TKVRect const& bounds);
  virtual ~TsryView();
  TsryView(TsryView const&) = delete;
  TsryView& operator=(TsryView const&) = delete;

  virtual void Create() {}
  virtual void Invalidate() const {}
  virtual void Invalidate(TKVRect const&) const {}
  // Shows or hides the children, in order; a plain view has nothing of its own.
  virtual void Show(bool visible);
  // Moves one edge horizontally and one vertically (the right and bottom when growing
  // that way) and the children by their bindings. False when both changes are 0.
  virtual bool Resize(int dx, int dy, bool growRight, bool growBottom);
  virtual void Move(int dx, int dy);
  virtual void BoundsChanged() {}
  virtual int GetToolTipIndex() const { return toolTipIndex; }
  virtual void SetToolTipIndex(int index) { toolTipIndex = index; }

  // Takes ownership of the child and lets it create itself.
  void AddChild(TsryView& child);
  // The first direct child whose bounds hold the point (right and bottom exclusive).
  TsryView* FindChildView(TKVPoint p) const;
  // The root as a window, or null when the root is not one.
  TsryWindow* GetTsryWindow() const;

  TKVRect const& GetBounds() const { return bounds; }
  // Left, right, top, bottom: whether that edge follows the parent's.
  std::array<bool, 4>& GetBindings() { return bindings; }
  std::vector<TsryView*> const& GetChildren() const { return children; }
  TsryView* GetParent() const { return parent; }

  enum Binding { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

 protected:
  TsryView* parent = nullptr;
  TKVRect bounds;
  std::array<bool, 4> bindings{false, false, false, false};
  std::vector<TsryView*> children;
  int toolTipIndex = 0;
};

// The root of a tree: a platform window; its bounds are the window's content.
class TsryWindow : public TsryView {
 public:
  explicit TsryWindow(platform::Window* w);
  platform::Window* GetWindowRef() const { return windowRef; }
  // Between the window's content coordinates and the screen's.
  void LocalToGlobal(Point& p) const;
  void GlobalToLocal(Point& p) const;

 protected:
  platform::Window* windowRef;
};

// Between the two rectangle forms: QuickDraw's 16-bit top, left, bottom, right and
// the library's 32-bit left, top, right, bottom.
struct RectConverter {
  static Rect GetRect(TKVRect const& r);
  static TKVRect GetKVRect(Rect const& r);
};

// Makes a window's drawing current for a scope and restores the one before.
class SavePortHelper {
 public:
  explicit SavePortHelper(platform::Window* w = nullptr);
  ~SavePortHelper();
  SavePortHelper(SavePortHelper const&) = delete;
  SavePortHelper& operator=(SavePortHelper const&) = delete;

 private:
  platform::Window* saved;
};
