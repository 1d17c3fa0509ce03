// The creator's view tree: regions stay disjoint, bound children follow a resize, hiding and
// disabling pass down the tree and a wish made under a hidden parent waits for it, an update
// clips a parent to what its opaque children leave, and clicks and cursor tracking reach the
// view under the point (a disabled one refuses).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brushlab/creator/BLRegion.h"
#include "brushlab/creator/BLView.h"

namespace {

Rect R(short top, short left, short bottom, short right) { return Rect{top, left, bottom, right}; }

bool Same(Rect const& a, Rect const& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

std::string Str(Rect const& r) {
  return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
         std::to_string(r.right);
}

// Records what happens to it.
class Probe : public BLView {
 public:
  explicit Probe(Rect const& r, std::vector<std::string>* log = nullptr, std::string name = "")
      : BLView(r), log(log), name(std::move(name)) {}
  long clippedArea = -1;
  int downs = 0;
  int ins = 0, outs = 0;

 protected:
  void updateSelf() override {
    clippedArea = drawClip().area();
    if (log) log->push_back(name);
  }
  bool mouseDownSelf(BLEvent const&) override {
    ++downs;
    return true;
  }
  void mouseIn() override { ++ins; }
  void mouseOut() override { ++outs; }
  bool trackCursorSelf(BLEvent const&) override { return true; }

 private:
  std::vector<std::string>* log;
  std::string name;
};

TEST(RegionTest, AddSubtractIntersect) {
  BLRegion r(R(0, 0, 10, 10));
  r.add(R(5, 5, 15, 15));  // overlaps by 25
  EXPECT_EQ(r.area(), 175);
  r.subtract(R(2, 2, 4, 4));
  EXPECT_EQ(r.area(), 171);
  EXPECT_FALSE(r.contains(3, 3));
  EXPECT_TRUE(r.contains(12, 12));
  r.intersect(R(0, 0, 10, 10));
  EXPECT_EQ(r.area(), 96);
  EXPECT_TRUE(Same(r.bounds(), R(0, 0, 10, 10)));
  r.add(R(3, 3, 3, 9));  // empty: nothing
  EXPECT_EQ(r.area(), 96);
  r.subtract(R(-5, -5, 50, 50));
  EXPECT_TRUE(r.empty());
}

TEST(ViewTreeTest, ResizeFollowsBindings) {
  struct Case {
    const char* name;
    BLBindings bindings;
    Rect after;
  };
  const Case cases[] = {
      {"unbound", {}, R(10, 10, 20, 20)},
      {"left and top only", {true, false, true, false}, R(10, 10, 20, 20)},
      {"right", {false, true, false, false}, R(10, 40, 20, 50)},
      {"left and right", {true, true, false, false}, R(10, 10, 20, 50)},
      {"bottom", {false, false, false, true}, R(30, 10, 40, 20)},
      {"top and bottom", {false, false, true, true}, R(10, 10, 40, 20)},
      {"right and bottom", {false, true, false, true}, R(30, 40, 40, 50)},
      {"all four", {true, true, true, true}, R(10, 10, 40, 50)},
  };
  for (Case const& c : cases) {
    BLView root(R(0, 0, 100, 100));
    auto* child = new Probe(R(10, 10, 20, 20));
    auto* grandchild = new Probe(R(12, 12, 14, 14));
    grandchild->setBindings(false, true, false, true);
    child->getBindings() = c.bindings;
    root.addView(child);
    child->addView(grandchild);
    root.resize(30, 20);
    EXPECT_TRUE(Same(root.getViewRect(), R(0, 0, 120, 130)));
    EXPECT_TRUE(Same(child->getViewRect(), c.after)) << c.name << ": " << Str(child->getViewRect());
    // A grandchild moves with its parent and follows its parent's growth.
    const int growX = c.bindings.right && c.bindings.left ? 30 : 0;
    const int growY = c.bindings.bottom && c.bindings.top ? 20 : 0;
    const int moveX = c.after.left - 10, moveY = c.after.top - 10;
    EXPECT_TRUE(Same(grandchild->getViewRect(), R(short(12 + moveY + growY), short(12 + moveX + growX),
                                                  short(14 + moveY + growY), short(14 + moveX + growX))))
        << c.name << ": " << Str(grandchild->getViewRect());
  }
}

TEST(ViewTreeTest, HidingPassesDownAndWishesWait) {
  BLView root(R(0, 0, 50, 50));
  auto* parent = new BLView(R(0, 0, 40, 40));
  auto* child = new BLView(R(0, 0, 10, 10));
  root.addView(parent);
  parent->addView(child);
  parent->show(false);
  EXPECT_EQ(parent->hiddenState(), BLView::kByRequest);
  EXPECT_EQ(child->hiddenState(), BLView::kByAncestor);
  child->show(false);  // under a hidden parent: a wish
  EXPECT_EQ(child->hiddenState(), BLView::kByRequest);
  parent->show(true);
  EXPECT_TRUE(parent->isVisible());
  EXPECT_FALSE(child->isVisible());  // hidden on request stays hidden
  child->show(true);
  EXPECT_TRUE(child->isVisible());
  // A view added under a hidden parent starts hidden by it.
  parent->show(false);
  auto* late = new BLView(R(0, 0, 5, 5));
  parent->addView(late);
  EXPECT_EQ(late->hiddenState(), BLView::kByAncestor);
  parent->show(true);
  EXPECT_TRUE(late->isVisible());
  // Disabling follows the same rules.
  parent->enable(false);
  EXPECT_FALSE(child->isEnabled());
  parent->enable(true);
  EXPECT_TRUE(child->isEnabled());
}

TEST(ViewTreeTest, UpdateClipsParentToWhatOpaqueChildrenLeave) {
  std::vector<std::string> order;
  BLView root(R(0, 0, 100, 100));
  auto* parent = new Probe(R(0, 0, 100, 100), &order, "parent");
  auto* opaque = new Probe(R(0, 0, 10, 10), &order, "opaque");
  auto* clear = new Probe(R(20, 20, 30, 30), &order, "clear");
  auto* hidden = new Probe(R(50, 50, 60, 60), &order, "hidden");
  clear->setOpaque(false);
  root.addView(parent);
  parent->addView(opaque);
  parent->addView(clear);
  parent->addView(hidden);
  hidden->show(false);
  root.update_event(nullptr);
  EXPECT_EQ(parent->clippedArea, 10000 - 100);  // the see-through child and the hidden one are painted under
  EXPECT_EQ(opaque->clippedArea, 100);
  EXPECT_EQ(hidden->clippedArea, -1);
  EXPECT_EQ(order, (std::vector<std::string>{"parent", "opaque", "clear"}));
  // An update of a part only: views outside it are left alone.
  order.clear();
  BLRegion part(R(15, 15, 40, 40));
  root.update_event(&part);
  EXPECT_EQ(order, (std::vector<std::string>{"parent", "clear"}));
  EXPECT_EQ(parent->clippedArea, 625);
  EXPECT_EQ(clear->clippedArea, 100);
}

TEST(ViewTreeTest, ClicksAndCursorReachTheViewUnderThePoint) {
  BLView root(R(0, 0, 100, 100));
  auto* a = new Probe(R(0, 0, 50, 50));
  auto* b = new Probe(R(0, 50, 50, 100));
  root.addView(a);
  root.addView(b);
  EXPECT_TRUE(root.mouse_down_event(BLEvent{Point{10, 10}}));
  EXPECT_EQ(a->downs, 1);
  b->enable(false);
  EXPECT_FALSE(root.mouse_down_event(BLEvent{Point{10, 60}}));
  EXPECT_EQ(b->downs, 0);
  EXPECT_TRUE(root.mouse_down_event(BLEvent{Point{80, 80}}));  // nobody under it: the root consumes it
  BLView::ForgetLastMoused();
  root.track_cursor(BLEvent{Point{10, 10}});
  root.track_cursor(BLEvent{Point{11, 11}});
  EXPECT_EQ(a->ins, 1);
  root.track_cursor(BLEvent{Point{10, 60}});
  EXPECT_EQ(a->outs, 1);
  EXPECT_EQ(BLView::LastMousedView(), b);
  delete b;  // removes itself from its parent and is forgotten as the last moused view
  EXPECT_EQ(BLView::LastMousedView(), nullptr);
  EXPECT_EQ(root.getChildren().size(), 1u);
}

}  // namespace
