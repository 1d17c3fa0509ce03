/*
 * Keeps a tree of views that share one coordinate system and passes painting, mouse, visibility
 * and activation events down through it. Each view owns its children and finds its window through
 * the topmost view, so a view outside a window's tree has nothing to invalidate. Mouse events go
 * to the deepest visible view under the point, while painting runs from parent to child. One
 * record shared by all views remembers which of them the mouse was last over.
 */
#include "brushlab/creator/BLView.h"

#include <algorithm>

#include "brushlab/creator/BLDraw.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/windows/ToolTips.h"
#include "platform/dialogs/DialogArt.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

struct BLViewStatics {
  BLView* lastMoused = nullptr;
};

BLViewStatics& view_statics() {
  static BLViewStatics s;
  return s;
}

// Right and bottom are exclusive: with left 0 and right 10, 9 is inside and 10 is not, so views
// that touch don't both claim a point.
bool contains(Rect const& r, Point p) {
  return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

}  // namespace

BLView* BLView::LastMousedView() { return view_statics().lastMoused; }
void BLView::ForgetLastMoused() { view_statics().lastMoused = nullptr; }

void BLView::init() {
  children.clear();
  superView = nullptr;
  hidden = kShown;
  disabled = kShown;
  active = false;
  opaque = true;
  bindings = {};
  toolTip.clear();
  updateRgn.clear();
}

// Children are deleted here, so they must come from new. The list is emptied and each superView
// cleared first; otherwise a child's destructor would call back into removeView during the
// teardown.
BLView::~BLView() {
  if (view_statics().lastMoused == this) view_statics().lastMoused = nullptr;
  const std::vector<BLView*> owned = children;
  children.clear();
  for (BLView* child : owned) {
    child->superView = nullptr;
    delete child;
  }
  if (superView) superView->removeView(this);
}

// The child is listed before putInside, which runs its create(). A view may be added only once,
// since a second entry would be deleted twice.
void BLView::addView(BLView* child) {
  if (!child) return;
  children.push_back(child);
  child->putInside(this);
}

// Only unlinks: the caller now owns the child and has to delete it, as BLTransposer::dropRecord
// does.
void BLView::removeView(BLView* child) {
  if (auto it = std::find(children.begin(), children.end(), child); it != children.end()) children.erase(it);
}

// State is taken from the parent once, at this moment, and a child's own kByRequest is kept.
// create() comes last so that the views it adds inherit the settled state.
void BLView::putInside(BLView* super) {
  superView = super;
  if (!super) return;
  active = super->active;
  if (hidden == kShown && super->hidden != kShown) hidden = kByAncestor;
  if (disabled == kShown && super->disabled != kShown) disabled = kByAncestor;
  create();
}

platform::Window* BLView::getWindow() { return superView ? getTopView()->getWindow() : nullptr; }

BLView* BLView::getTopView() {
  BLView* v = this;
  while (v->superView) v = v->superView;
  return v;
}

void BLView::invalidate() {
  platform::Window* w = getWindow();
  if (!w || bl_rect_empty(viewRect)) return;
  platform::invalidateContent(*w, platform::Rect{viewRect.left, viewRect.top, viewRect.right - viewRect.left,
                                                 viewRect.bottom - viewRect.top});
}

bool BLView::isHitBy(Point p) const { return contains(viewRect, p); }

// Where children overlap, the one added first wins. Disabled children are found too, so a click on
// one stops there and doesn't fall through to the parent.
BLView* BLView::findViewHitBy(Point p) const {
  for (BLView* child : children)
    if (child->isVisible() && child->isHitBy(p)) return child;
  return nullptr;
}

void BLView::moveSelf(int dx, int dy) {
  invalidate();
  viewRect.left = short(viewRect.left + dx);
  viewRect.right = short(viewRect.right + dx);
  viewRect.top = short(viewRect.top + dy);
  viewRect.bottom = short(viewRect.bottom + dy);
  invalidate();
}

void BLView::move(int dx, int dy) {
  moveSelf(dx, dy);
  for (BLView* child : children) child->move(dx, dy);
}

// A shrinking view invalidates its old, larger rectangle and a growing one its new rectangle; with
// dx -5 and dy 10 both are done.
void BLView::resizeSelf(int dx, int dy) {
  if ((dx < 0 || dy < 0) && isVisible()) invalidate();
  viewRect.right = short(viewRect.right + dx);
  viewRect.bottom = short(viewRect.bottom + dy);
  if ((dx > 0 || dy > 0) && isVisible()) invalidate();
}

void BLView::resize(int dx, int dy) {
  // This must stay ahead of the loop, because an override may add or remove children, as
  // BLTransposer does, and that would break the iteration.
  resizeSelf(dx, dy);
  for (BLView* child : children) {
    BLBindings const& b = child->bindings;
    if (!b.right && !b.bottom) continue;
    int moveX = 0, moveY = 0, growX = 0, growY = 0;
    // With dx 20, a child bound on the right alone moves by 20, one bound left and right grows by
    // 20, and one not bound on the right keeps its horizontal place.
    if (b.right) (b.left ? growX : moveX) = dx;
    if (b.bottom) (b.top ? growY : moveY) = dy;
    if (moveX || moveY) child->move(moveX, moveY);
    if (growX || growY) child->resize(growX, growY);
  }
}

// Under a hidden ancestor only the wish is recorded: kByAncestor comes back when the ancestor is
// shown, kByRequest stays hidden until asked for. enable follows the same scheme, with kShown
// standing for enabled.
void BLView::show(bool on) {
  if (superView && superView->hidden != kShown) {
    hidden = on ? kByAncestor : kByRequest;
    return;
  }
  if (isVisible() == on) {
    if (!on) hidden = kByRequest;  // hidden by an ancestor until now: from here on by request
    return;
  }
  hidden = on ? kShown : kByRequest;
  invalidate();
  showSelf(on);
  for (BLView* child : children) child->showSuper(on);
}

void BLView::showSuper(bool on) {
  if (hidden == kByRequest || isVisible() == on) return;
  hidden = on ? kShown : kByAncestor;
  showSelf(on);
  for (BLView* child : children) child->showSuper(on);
}

void BLView::enable(bool on) {
  if (superView && superView->disabled != kShown) {
    disabled = on ? kByAncestor : kByRequest;
    return;
  }
  if (isEnabled() == on) {
    if (!on) disabled = kByRequest;
    return;
  }
  disabled = on ? kShown : kByRequest;
  enableSelf(on);
  for (BLView* child : children) child->enableSuper(on);
}

void BLView::enableSuper(bool on) {
  if (disabled == kByRequest || isEnabled() == on) return;
  disabled = on ? kShown : kByAncestor;
  enableSelf(on);
  for (BLView* child : children) child->enableSuper(on);
}

void BLView::activate_event(bool on, bool flag) {
  if (active == on) return;
  active = on;
  activateSelf(on);
  for (BLView* child : children) child->activate_event(on, flag);
}

void BLView::getStructRgn(BLRegion& rgn) {
  rgn.clear();
  rgn.add(viewRect);
}

void BLView::getChildsOpaqueRgn(BLRegion& rgn) {
  rgn.clear();
  for (BLView* child : children) {
    if (!child->isVisible()) continue;
    BLRegion part;
    child->getOpaqueRgn(part);
    rgn.add(part);
  }
}

void BLView::getOpaqueRgn(BLRegion& rgn) {
  if (opaque) {
    rgn.clear();
    rgn.add(viewRect);
  } else {
    getChildsOpaqueRgn(rgn);
  }
}

// A null region means the whole view. The view paints itself without the areas its opaque children
// cover, then hands them its full update region, which also keeps their painting within its
// bounds. A child that isn't opaque gives up only the areas of its own opaque children, so the
// parent still paints behind the rest.
void BLView::update_event(BLRegion const* rgn) {
  getStructRgn(updateRgn);
  if (rgn) updateRgn.intersect(*rgn);
  if (!updateRgn.empty()) {
    clip = updateRgn;
    if (!children.empty()) {
      BLRegion covered;
      getChildsOpaqueRgn(covered);
      clip.subtract(covered);
    }
    updateSelf();
    clip.clear();
    for (BLView* child : children)
      if (child->isVisible()) child->update_event(&updateRgn);
  }
  updateRgn.clear();
}

bool BLView::mouse_down_event(BLEvent const& event) {
  if (BLView* child = findViewHitBy(event.where)) return child->isEnabled() && child->mouse_down_event(event);
  palettes::dispose_global_tool_tip();
  return mouseDownSelf(event);
}

// The release goes to the view under the pointer at that moment, which need not be the one that
// was pressed.
bool BLView::mouse_up_event(BLEvent const& event) {
  if (BLView* child = findViewHitBy(event.where)) return child->isEnabled() && child->mouse_up_event(event);
  return mouseUpSelf(event);
}

// Enabled state isn't tested, so disabled views also get mouseIn and mouseOut. The old view is
// told before the new one, and last is a reference, so assigning it updates the shared record.
bool BLView::track_cursor(BLEvent const& event) {
  if (!isVisible()) return false;
  if (BLView* child = findViewHitBy(event.where)) return child->track_cursor(event);
  BLView*& last = view_statics().lastMoused;
  if (last != this) {
    if (last) last->mouseOut();
    last = this;
    mouseIn();
  }
  return trackCursorSelf(event);
}

bool BLView::trackCursorSelf(BLEvent const&) {
  bl_set_arrow_cursor();
  return true;
}

void BLView::setToolTip(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  toolTip = text.ToUTF8();
}

void BLView::ShowToolTip(Point point) {
  platform::Window* w = getWindow();
  if (toolTip.empty() || !w) return;
  if (platform::Window* tip = palettes::create_tool_tip(toolTip, point, w))
    palettes::set_global_tool_tip(tip);
}

// The rectangle starts at 0, 0, which makes all view coordinates relative to the window's content.
// With a null window it is left untouched.
BLWindow::BLWindow(platform::Window* w) : window(w) {
  if (w) {
    const platform::Rect c = platform::contentRect(*w);
    viewRect = Rect{0, 0, short(c.height), short(c.width)};
  }
}

void BLWindow::updateSelf() { bl_fill(getWindow(), drawClip(), platform::kDialogBackground); }

void BLStaticText::updateSelf() { bl_draw_label(getWindow(), drawClip(), viewRect, text); }
