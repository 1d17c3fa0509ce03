/*
 * Builds small view trees and headless windows to check how resizing, moving, lookup and deletion
 * act on them. Views log their callbacks into a vector owned by the test, so both the resulting
 * bounds and the order of calls can be compared. Children are allocated on the heap and handed to
 * a parent, whose destruction deletes them. The last tests tie views to platform windows, covering
 * coordinate conversion, the current port and the area marked for redrawing.
 */
#include "docwindow/view/ViewControls.h"
#include "docwindow/view/Views.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view that logs what the tree asks of it.
struct LoggingView : TsryView {
  // The log is kept by reference and must outlive the view. alive is optional; when given, it
  // counts the views that currently exist.
  LoggingView(std::string name, TKVRect b, std::vector<std::string>& log, int* alive = nullptr)
      : TsryView(b), name(std::move(name)), log(log), alive(alive) {
    if (alive) ++*alive;
  }
  ~LoggingView() override {
    if (alive) --*alive;
  }
  void Create() override { log.push_back(name + " create"); }
  void Invalidate() const override { log.push_back(name + " invalidate"); }
  void BoundsChanged() override { log.push_back(name + " changed"); }
  std::string name;
  std::vector<std::string>& log;
  int* alive;
};

// The parent takes ownership, so the returned reference is good only while the parent lives.
// Bindings run left, right, top, bottom and are set before AddChild, which already calls back into
// the view through Create.
LoggingView& child(TsryView& parent, std::string name, TKVRect b, std::vector<std::string>& log,
                   std::array<bool, 4> bindings, int* alive = nullptr) {
  auto* v = new LoggingView(std::move(name), b, log, alive);
  v->GetBindings() = bindings;
  parent.AddChild(*v);
  return *v;
}

TEST(Views, ResizeMovesOrGrowsEachChildByItsBindings) {
  std::vector<std::string> log;
  LoggingView root("root", {0, 0, 400, 300}, log);
  //                                               left   right  top    bottom
  auto& all = child(root, "all", {0, 0, 385, 285}, log, {true, true, true, true});
  // Width grows by 40 and height by 30. With only its right edge bound horizontally, vbar shifts
  // from 385..401 to 425..441; bound at both top and bottom, it stretches from 286 to 316.
  auto& vbar = child(root, "vbar", {385, 0, 401, 286}, log, {false, true, true, true});
  auto& hbar = child(root, "hbar", {0, 285, 386, 301}, log, {true, true, false, true});
  auto& fixed = child(root, "fixed", {10, 10, 20, 20}, log, {true, false, true, false});
  // Drops what building the tree logged, so that front() below is the first call made by Resize.
  log.clear();
  EXPECT_TRUE(root.Resize(40, 30, true, true));
  EXPECT_EQ(root.GetBounds(), (TKVRect{0, 0, 440, 330}));
  EXPECT_EQ(all.GetBounds(), (TKVRect{0, 0, 425, 315}));
  EXPECT_EQ(vbar.GetBounds(), (TKVRect{425, 0, 441, 316}));
  EXPECT_EQ(hbar.GetBounds(), (TKVRect{0, 315, 426, 331}));
  EXPECT_EQ(fixed.GetBounds(), (TKVRect{10, 10, 20, 20}));
  EXPECT_EQ(log.front(), "root invalidate");  // the old area first
  // Growing to the left and top moves those edges instead.
  EXPECT_TRUE(fixed.Resize(-5, -5, false, false));
  // The amounts are edge offsets, not size changes: -5 moves left and top from 10 to 5, and the
  // view grows from 10 to 15 each way.
  EXPECT_EQ(fixed.GetBounds(), (TKVRect{5, 5, 20, 20}));
}

TEST(Views, AZeroResizeAndAZeroMoveDoNothing) {
  std::vector<std::string> log;
  LoggingView root("root", {0, 0, 10, 10}, log);
  EXPECT_FALSE(root.Resize(0, 0, true, true));
  root.Move(0, 0);
  EXPECT_TRUE(log.empty());
  root.Move(3, -2);
  EXPECT_EQ(root.GetBounds(), (TKVRect{3, -2, 13, 8}));
  // A real move asks for two invalidates before its one change notice; the zero move above skips
  // all three.
  EXPECT_EQ(log, (std::vector<std::string>{"root invalidate", "root invalidate", "root changed"}));
}

TEST(Views, FindChildViewTakesDirectChildrenWithExclusiveEdges) {
  std::vector<std::string> log;
  LoggingView root("root", {0, 0, 100, 100}, log);
  auto& a = child(root, "a", {0, 0, 50, 50}, log, {});
  // Placed outside its parent but inside the root, so a search that went below direct children
  // could find it at {65, 65}.
  child(a, "grandchild", {60, 60, 70, 70}, log, {});
  EXPECT_EQ(root.FindChildView({49, 49}), &a);
  EXPECT_EQ(root.FindChildView({50, 10}), nullptr);  // on the right edge
  EXPECT_EQ(root.FindChildView({10, 50}), nullptr);  // on the bottom edge
  EXPECT_EQ(root.FindChildView({65, 65}), nullptr);  // grandchildren are not searched
}

TEST(Views, DeletingAViewDeletesItsSubtree) {
  std::vector<std::string> log;
  int alive = 0;
  // Allocated on the heap so that the count can be checked after its deletion; b, two levels down,
  // shows that the deletion goes deeper than direct children.
  auto* root = new LoggingView("root", {0, 0, 100, 100}, log, &alive);
  auto& a = child(*root, "a", {0, 0, 50, 50}, log, {}, &alive);
  child(a, "b", {0, 0, 5, 5}, log, {}, &alive);
  child(*root, "c", {50, 50, 60, 60}, log, {}, &alive);
  EXPECT_EQ(alive, 4);
  EXPECT_EQ(a.GetParent(), root);
  delete root;
  EXPECT_EQ(alive, 0);
}

TEST(Views, RectanglesConvertBothWays) {
  const Rect qd = RectConverter::GetRect(TKVRect{1, 2, 3, 4});
  EXPECT_EQ(qd.left, 1);
  EXPECT_EQ(qd.top, 2);
  EXPECT_EQ(qd.right, 3);
  EXPECT_EQ(qd.bottom, 4);
  EXPECT_EQ(RectConverter::GetKVRect(qd), (TKVRect{1, 2, 3, 4}));
}

TEST(Views, AWindowConvertsPointsAndRestoresTheCurrentPort) {
  platform::HeadlessBackend backend(800, 600);
  platform::Window& w =
      backend.screen().createWindow(platform::WindowLayer::Document, "d", {100, 50, 300, 200});
  platform::Window& other =
      backend.screen().createWindow(platform::WindowLayer::Document, "o", {0, 0, 50, 50});
  // Another window is made current first, so that a conversion leaving its own window's port
  // behind would be noticed.
  platform::setCurrentPort(&other);
  TsryWindow view(&w);
  const platform::Rect content = platform::contentRect(w);
  EXPECT_EQ(view.GetBounds(), (TKVRect{0, 0, content.width, content.height}));
  Point p{10, 20};  // v, h
  view.LocalToGlobal(p);
  // Point lists v before h, so {10, 20} is h 20 and v 10; each gains the content area's offset on
  // its own axis.
  EXPECT_EQ(p.h, 20 + content.x);
  EXPECT_EQ(p.v, 10 + content.y);
  view.GlobalToLocal(p);
  EXPECT_EQ(p.h, 20);
  EXPECT_EQ(p.v, 10);
  EXPECT_EQ(platform::currentPort(), &other);
  {
    SavePortHelper port(&w);
    EXPECT_EQ(platform::currentPort(), &w);
  }
  EXPECT_EQ(platform::currentPort(), &other);
  backend.screen().closeWindow(other.id());
  EXPECT_EQ(platform::currentPort(), nullptr);  // never left pointing at a closed window
}

TEST(Views, AControlInvalidatesItsBoundsInTheRootWindow) {
  platform::HeadlessBackend backend(800, 600);
  platform::Window& w = backend.screen().createWindow(platform::WindowLayer::Document, "d", {0, 0, 300, 200});
  // Empties the update region, so that what is found there later comes from the bar.
  w.validate();
  auto* root = new TsryWindow(&w);
  struct Bar : TsryDocControl {
    using TsryDocControl::TsryDocControl;
    void Create() override {
      auto& c =
          GetTsryWindow()->GetWindowRef()->addControl(std::make_unique<platform::Control>(platform::Rect{}));
      // Stored before BoundsChanged(), which gives the control, created with an empty rectangle,
      // the view's bounds.
      controlRef = &c;
      BoundsChanged();
    }
  };
  auto* bar = new Bar(TKVRect{10, 20, 30, 60});
  root->AddChild(*bar);
  // TKVRect holds edges and platform::Rect holds a size: 30 - 10 = 20 wide, 60 - 20 = 40 high.
  EXPECT_EQ(bar->GetControlRef()->bounds(), (platform::Rect{10, 20, 20, 40}));
  bar->Invalidate();
  const platform::Point origin = platform::contentOrigin(w);
  EXPECT_EQ(w.updateRegion().bounds(), (platform::Rect{10 + origin.x, 20 + origin.y, 20, 40}));
  bar->Show(false);
  EXPECT_FALSE(bar->GetControlRef()->shown());
  EXPECT_EQ(bar->GetDocWindow(), nullptr);  // the root is not a document window
  // Deletes the bar too, while the window that owns its control still exists.
  delete root;
}

}  // namespace
