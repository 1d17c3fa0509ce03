// The dialog preview control: an image smaller than the item is drawn centred and does not pan, a
// wider one pans only across, a drag far past the image's edge stops with that edge at the item's
// edge, and a press outside the item neither pans nor changes the cursor.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ScopedRestore.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/PreviewCtrl.h"

namespace {

using Edges = std::tuple<short, short, short, short>;
Edges edges(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

class RecordingPreview : public CPreviewCtrl {
 public:
  void DrawPreview(platform::Surface&, Rect const& source, Rect const& target) override {
    sources.push_back(source);
    targets.push_back(target);
  }
  std::vector<Rect> sources, targets;
};

std::vector<short>& cursors() {
  static std::vector<short> shown;
  return shown;
}

class PreviewCtrl : public ::testing::Test {
 protected:
  ScopedRestore<WindowObjectHooks> hooks_{window_object_hooks()};
  platform::Surface surface{60, 50};
  RecordingPreview preview;

  void SetUp() override {
    window_object_hooks() = {};
    window_object_hooks().set_cursor = [](short id) { cursors().push_back(id); };
    cursors().clear();
    preview.SetSurface(&surface);
    preview.SetItemRect(Rect{10, 5, 40, 45});  // 40 wide, 30 high
  }
  Edges last_source() const { return edges(preview.sources.back()); }
  Edges last_target() const { return edges(preview.targets.back()); }
};

TEST_F(PreviewCtrl, ASmallImageIsCentredAndDoesNotPan) {
  preview.SetImageInfo(10, 8);
  EXPECT_FALSE(preview.bIsHandEnabled());
  preview.UpdatePreview();
  EXPECT_EQ(last_source(), Edges(0, 0, 8, 10));
  EXPECT_EQ(last_target(), Edges(10 + 11, 5 + 15, 10 + 19, 5 + 25));
  EXPECT_FALSE(preview.OnMouseDown(20, 20));
}

TEST_F(PreviewCtrl, AWideImagePansAcrossOnlyAndStopsAtItsEdges) {
  preview.SetImageInfo(80, 20);
  ASSERT_TRUE(preview.bIsHandEnabled());
  preview.UpdatePreview();
  EXPECT_EQ(last_source(), Edges(0, 0, 20, 40)) << "the middle of the image is the middle of the item";
  EXPECT_EQ(last_target(), Edges(10 + 5, 5, 10 + 25, 45));
  struct Case {
    int dx, dy;
    short source_left;
  } const cases[] = {
      {-5, 50, 5},       // five pixels left: the image shows five further right; no vertical move
      {1000, 0, 0},      // far right: the image's left edge at the item's left edge
      {-1000, -70, 40},  // far left: its right edge at the item's right edge
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(preview.OnMouseDown(20, 20));
    preview.OnMouseMove(20 + c.dx, 20 + c.dy);
    preview.OnMouseUp();
    EXPECT_EQ(last_source(), Edges(0, c.source_left, 20, short(c.source_left + 40))) << c.dx;
    EXPECT_EQ(last_target(), Edges(10 + 5, 5, 10 + 25, 45)) << "still centred vertically";
  }
  // After the release, moves pan nothing.
  const std::size_t draws = preview.sources.size();
  preview.OnMouseMove(0, 0);
  EXPECT_EQ(preview.sources.size(), draws);
}

TEST_F(PreviewCtrl, APressOutsideTheItemNeitherPansNorChangesTheCursor) {
  preview.SetImageInfo(200, 200);
  preview.SetSurfaceOrigin(100, 100);
  platform::Event outside;
  outside.type = platform::EventType::MouseDown;
  outside.where = {100 + 4, 100 + 20};  // left of the item
  EXPECT_FALSE(preview.DoPreviewMouse(outside));
  EXPECT_TRUE(cursors().empty());
  EXPECT_TRUE(preview.sources.empty());
  // On the item's edge the press is taken: the hand shows, and the arrow again after.
  platform::Event edge = outside;
  edge.where = {100 + 5, 100 + 10};
  EXPECT_TRUE(preview.DoPreviewMouse(edge));
  EXPECT_EQ(cursors(), (std::vector<short>{CPreviewCtrl::kHandCursor, -1}));
  EXPECT_EQ(preview.CentreX(), 100);
}

}  // namespace
