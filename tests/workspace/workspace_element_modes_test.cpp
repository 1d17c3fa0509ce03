// The elements as the Customize Workspace dialog shows them: a click on a list item's visibility
// box flips only its visibility, the preview mode goes round, and rows and previews draw the
// program's eye and blank pictures.
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "platform/surfaces/Surface.h"
#include "workspace/WSMElement.h"

namespace {

class ElementModes : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1) << "the program's resource file is missing";
  }
  void TearDown() override { platform::ResourceStore::Instance().CloseFile(resources); }
  std::int16_t resources = -1;
};

TEST_F(ElementModes, OnlyAClickInTheVisibilityBoxFlipsTheVisibility) {
  const platform::Rect row{10, 40, 200, 21};  // the box is the right 21 pixels
  struct Case {
    const char* what;
    platform::Point at;
    bool handled, visible;
  } const cases[] = {
      {"in the box", {200, 50}, true, false},           {"the box's left edge", {189, 40}, true, false},
      {"just left of the box", {188, 50}, false, true}, {"on the name", {40, 50}, false, true},
      {"below the row", {200, 61}, false, true},
  };
  for (const Case& c : cases) {
    CWSMListElement item("Chalk");
    EXPECT_EQ(item.click(c.at, row), c.handled) << c.what;
    EXPECT_EQ(item.isVisible(), c.visible) << c.what;
  }
  CWSMListElement item("Chalk");
  item.click({200, 50}, row);
  item.click({200, 50}, row);
  EXPECT_TRUE(item.isVisible()) << "a second click shows it again";
  CWSMCollection collection("papers", "Papers", 2, false);
  EXPECT_FALSE(collection.click({200, 50}, row)) << "a collection has no box";
}

TEST_F(ElementModes, ThePreviewModeGoesRound) {
  CWSMListElement item("Chalk");
  std::vector<int> modes;
  for (int i = 0; i < 4; ++i) {
    modes.push_back(item.previewMode());
    item.togglePreviewDisplay();
  }
  EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 0}));
}

// The box shows the open eye while visible and the closed one while hidden: the two differ there
// and nowhere left of it; a selected row keeps the selection's colour behind its name.
TEST_F(ElementModes, RowsShowTheirVisibilityAndSelection) {
  const platform::Rect row{0, 0, 160, 21};
  const auto draw = [&](bool visible, bool selected) {
    platform::Surface s(160, 21);
    CWSMListElement item("Chalk");
    item.setVisible(visible);
    {
      platform::CairoContext cr(s);
      item.drawListItem(cr, row, selected);
    }
    EXPECT_EQ(item.isSelected(), selected);
    return s;
  };
  const platform::Surface shown = draw(true, false), hidden = draw(false, false), selected = draw(true, true);
  int boxDiffers = 0, nameDiffers = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 160; ++x)
      (x >= 139 ? boxDiffers : nameDiffers) += shown.pixel(x, y) != hidden.pixel(x, y) ? 1 : 0;
  EXPECT_GT(boxDiffers, 0);
  EXPECT_EQ(nameDiffers, 0);
  EXPECT_EQ(shown.pixel(120, 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NE(selected.pixel(120, 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(selected.pixel(150, 2), shown.pixel(150, 2)) << "the box is not highlighted";
}

TEST_F(ElementModes, TheBlankPreviewIsWhiteInsideItsFrameWithThePicture) {
  platform::Surface s(80, 60);
  {
    platform::CairoContext cr(s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    CWSMCollection collection("papers", "Papers", 2, false);
    collection.drawPreview(cr, {0, 0, 80, 60});
  }
  EXPECT_EQ(s.pixel(0, 0) & 0xFFFFFF, 0u) << "the frame's pixel is left to the caller";
  EXPECT_EQ(s.pixel(3, 3) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NE(s.pixel(40, 30) & 0xFFFFFF, 0xFFFFFFu) << "the picture's cross at the middle";
}

}  // namespace
