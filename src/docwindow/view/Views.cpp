/*
 * Keeps a tree of views in step when one of them moves or changes size, and converts points
 * between a window and the screen. A view changes its own bounds first, then passes the change to
 * its children, whose rectangles are in the same window coordinates and not relative to the
 * parent. The window is found by climbing the parent links to the root.
 */
#include "docwindow/view/Views.h"

#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

TsryView::TsryView(TKVRect const& b) : bounds(b) {}

TsryView::~TsryView() {
  for (TsryView* child : children) delete child;
}

void TsryView::Show(bool visible) {
  for (TsryView* child : children) child->Show(visible);
}

void TsryView::Move(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  Invalidate();
  bounds.Offset(dx, dy);
  // The first call covered the old place; this one covers the new, so both get redrawn.
  Invalidate();
  BoundsChanged();
  for (TsryView* child : children) child->Move(dx, dy);
}

bool TsryView::Resize(int dx, int dy, bool growRight, bool growBottom) {
  if (dx == 0 && dy == 0) return false;
  Invalidate();
  (growRight ? bounds.right : bounds.left) += dx;
  (growBottom ? bounds.bottom : bounds.top) += dy;
  BoundsChanged();
  for (TsryView* child : children) {
    auto const& b = child->bindings;
    // A child bound to the far edge follows it: it grows when also bound to the near
    // edge, and moves when not; unbound to the far edge it stays as it is.
    const int growX = b[kRight] && b[kLeft] ? dx : 0;
    // With dx = 20, a child bound only to the right shifts by 20, and one bound to both sides
    // changes its width instead.
    const int moveX = b[kRight] && !b[kLeft] ? dx : 0;
    const int growY = b[kBottom] && b[kTop] ? dy : 0;
    const int moveY = b[kBottom] && !b[kTop] ? dy : 0;
    if (moveX != 0 || moveY != 0) child->Move(moveX, moveY);
    if (growX != 0 || growY != 0) child->Resize(growX, growY, growRight, growBottom);
  }
  return true;
}

void TsryView::AddChild(TsryView& child) {
  // The parent is set before Create runs, so that Create can already reach the window through
  // GetTsryWindow.
  child.parent = this;
  children.push_back(&child);
  child.Create();
}

TsryView* TsryView::FindChildView(TKVPoint p) const {
  for (TsryView* child : children)
    if (child->bounds.PtInside(p)) return child;
  return nullptr;
}

TsryWindow* TsryView::GetTsryWindow() const {
  const TsryView* root = this;
  while (root->parent) root = root->parent;
  return dynamic_cast<TsryWindow*>(const_cast<TsryView*>(root));
}

static TKVRect contentBounds(platform::Window* w) {
  if (!w) return TKVRect::kZero;
  const platform::Rect c = platform::contentRect(*w);
  return TKVRect(0, 0, c.width, c.height);
}

TsryWindow::TsryWindow(platform::Window* w) : TsryView(contentBounds(w)), windowRef(w) {}

void TsryWindow::LocalToGlobal(Point& p) const {
  if (!windowRef) return;
  SavePortHelper port(windowRef);
  const platform::Rect c = platform::contentRect(*windowRef);
  p.h = short(p.h + c.x);
  p.v = short(p.v + c.y);
}

void TsryWindow::GlobalToLocal(Point& p) const {
  if (!windowRef) return;
  SavePortHelper port(windowRef);
  const platform::Rect c = platform::contentRect(*windowRef);
  p.h = short(p.h - c.x);
  p.v = short(p.v - c.y);
}

Rect RectConverter::GetRect(TKVRect const& r) {
  // The casts keep 16 bits, so only coordinates within -32768 .. 32767 come through unchanged.
  return Rect{short(r.top), short(r.left), short(r.bottom), short(r.right)};
}

TKVRect RectConverter::GetKVRect(Rect const& r) { return TKVRect(r.left, r.top, r.right, r.bottom); }

// A null window leaves the port as it is, yet the destructor still puts the saved one back.
SavePortHelper::SavePortHelper(platform::Window* w) : saved(platform::currentPort()) {
  if (w) platform::setCurrentPort(w);
}

SavePortHelper::~SavePortHelper() { platform::setCurrentPort(saved); }
