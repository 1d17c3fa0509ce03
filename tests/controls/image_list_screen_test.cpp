// A scrolling image list of ten entries in a window: drawn at both ends and scrolled from the
// bottom (compared with reference pictures; JOT_WRITE_REFERENCES=1 writes them anew), its scroll
// buttons clicked and held, the selection scrolled into view and an entry moved by dragging it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ReferenceScreens.h"
#include "ImageListFixture.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"

namespace Vonti::Tessary::Framework {
namespace {

class ImageListScreen : public ImageListTest {
 protected:
  void shoot(const std::string& name) {
    listWindow->surface().fill(0xFFE8E8E8);
    platform::drawViews(*listWindow);
    const platform::Point origin = platform::contentOrigin(*listWindow);
    platform::Surface shot(70, 230);
    {
      platform::CairoContext cr(shot);
      cairo_set_source_surface(cr, listWindow->surface().cairoSurface(), -origin.x, -origin.y);
      cairo_paint(cr);
    }
    referencescreens::ExpectLikeReference(shot, name, 2, "jot-controls-diffs");
  }
  platform::Event at(platform::EventType type, int cx, int cy) {
    const platform::Rect content = platform::contentRect(*listWindow);
    platform::Event e;
    e.type = type;
    e.where = {content.x + cx, content.y + cy};
    e.when = clock.ticks();
    e.button = 1;
    return e;
  }
  void click(int cx, int cy) {
    platform::dispatchMouseDown(*listWindow, at(platform::EventType::MouseDown, cx, cy));
    platform::dispatchMouseUp(*listWindow, at(platform::EventType::MouseUp, cx, cy));
    advance(600);  // no double click next time
  }
  // The content point of a part of the list (the box stands at x 10, y 0).
  static int contentX(long boxX) { return int(10 + boxX); }
  static bool enabled(Button* b) { return b->isEnabled(); }

  ImageListControl* scrolling(const char* how) {
    return build({{"numCols", "1"}, {"scrolling", how}, {"numInView", "4"}, {"drag-drop", "true"}});
  }
};

TEST_F(ImageListScreen, ScrollingFromTheTopClicksAndHoldsToBothEnds) {
  ImageListControl* list = scrolling("from-top");
  ASSERT_EQ(list->getThumbnails().size(), 10u);
  Button* up = list->getScrollUpButton();
  Button* down = list->getScrollDownButton();
  ASSERT_TRUE(up && down);
  EXPECT_EQ(list->getVisibleCount(), 4);
  EXPECT_FALSE(enabled(up));
  EXPECT_TRUE(enabled(down));
  EXPECT_EQ(up->getObjectRect(), Rect(3, 3, 42, 17));
  EXPECT_EQ(up->getImageFile(), L"IMScrollArrow_Up.png");
  shoot("imagelist-top.png");

  const Rect downAt = down->getObjectRect();
  for (int i = 0; i < 6; ++i) click(contentX(downAt.x + 5), int(downAt.y + 5));
  EXPECT_EQ(list->getFirstVisible(), 6);
  EXPECT_TRUE(enabled(up));
  EXPECT_FALSE(enabled(down));
  shoot("imagelist-end.png");
  click(contentX(downAt.x + 5), int(downAt.y + 5));  // disabled: no step past the end
  EXPECT_EQ(list->getFirstVisible(), 6);

  // Held, the up button steps after the hold time, then at every interval.
  const Rect upAt = up->getObjectRect();
  platform::dispatchMouseDown(*listWindow,
                              at(platform::EventType::MouseDown, contentX(upAt.x + 5), int(upAt.y + 5)));
  advance(499);
  EXPECT_EQ(list->getFirstVisible(), 6);
  advance(1);
  EXPECT_EQ(list->getFirstVisible(), 5);
  advance(250);
  EXPECT_EQ(list->getFirstVisible(), 4);
  platform::dispatchMouseUp(*listWindow,
                            at(platform::EventType::MouseUp, contentX(upAt.x + 5), int(upAt.y + 5)));
  EXPECT_EQ(list->getFirstVisible(), 4);  // a held press does not also click
  advance(1000);
  EXPECT_EQ(list->getFirstVisible(), 4);
}

TEST_F(ImageListScreen, TheSelectionIsScrolledIntoView) {
  ImageListControl* list = scrolling("top");
  const struct {
    const char* key;
    long first;
  } steps[] = {{"9", 6}, {"7", 6}, {"2", 2}, {"3", 2}, {"0", 0}, {"nothing", 0}};
  for (const auto& s : steps) {
    selection = TKVStringUTF8(s.key);
    EXPECT_EQ(list->getFirstVisible(), s.first) << s.key;
  }
  // The selected entry's thumbnail shows itself chosen.
  selection = TKVStringUTF8("2");
  EXPECT_TRUE(list->getThumbnails()[2]->isPushed());
  EXPECT_FALSE(list->getThumbnails()[3]->isPushed());
  // A list that shows every entry has nothing to scroll.
  entries = Entries(keeper, 3);
  EXPECT_FALSE(enabled(list->getScrollUpButton()));
  EXPECT_FALSE(enabled(list->getScrollDownButton()));
  EXPECT_EQ(list->getVisibleCount(), 3);
}

TEST_F(ImageListScreen, ScrollingFromTheBottomDrawsTheFirstVisibleEntryLowest) {
  ImageListControl* list = scrolling("bottom");
  Button* up = list->getScrollUpButton();
  EXPECT_EQ(up->getImageFile(), L"IMScrollArrow_Down.png");
  EXPECT_GT(up->getObjectRect().y, list->getScrollDownButton()->getObjectRect().y);
  EXPECT_GT(list->getThumbnails()[0]->getObjectRect().y, list->getThumbnails()[1]->getObjectRect().y);
  list->scrollToIndex(5);
  EXPECT_EQ(list->getFirstVisible(), 2);
  shoot("imagelist-bottom.png");
}

TEST_F(ImageListScreen, DraggingAThumbnailMovesItsEntry) {
  ImageListControl* list = scrolling("top");
  struct Counter : IDataListener {
    void onSourceChanged(const IDataSource*) override { ++count; }
    int count = 0;
  } changes;
  entries.registerForChangeNotifications(&changes, false);
  // Entry 1 sits at box (4, 65) and is 40 wide; the cell of index 3 spans y 151 to 195 in the box.
  auto drag = [&](int fromY, int toY) {
    backend.events().post(at(platform::EventType::MouseMoved, contentX(24), fromY + 15));
    backend.events().post(at(platform::EventType::MouseMoved, contentX(24), (fromY + toY) / 2));
    backend.events().post(at(platform::EventType::MouseMoved, contentX(24), toY));
    backend.events().post(at(platform::EventType::MouseUp, contentX(24), toY));
    platform::dispatchMouseDown(*listWindow, at(platform::EventType::MouseDown, contentX(24), fromY));
    advance(1);
  };
  drag(85, 170);
  EXPECT_EQ(keys(), (std::vector<std::wstring>{L"0", L"2", L"3", L"1", L"4", L"5", L"6", L"7", L"8", L"9"}));
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(list->getDropIndex(), -1);
  EXPECT_FALSE(list->isDragInProgress());
  ASSERT_EQ(list->getThumbnails().size(), 10u);
  EXPECT_EQ(*static_cast<const std::wstring*>(list->getThumbnails()[3]->getUserData()), L"1");
  EXPECT_EQ(list->getThumbnails()[3]->getObjectRect().y, 21 + 3 * 44);

  // Dropped on its own cell, the entry stays: the source does not change and keeps its buttons.
  const std::vector<Button*> before = list->getThumbnails();
  drag(129, 125);
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(list->getThumbnails(), before);
  EXPECT_EQ(list->getThumbnails()[2]->getObjectRect().y, 21 + 2 * 44);
  EXPECT_TRUE(list->getThumbnails()[2]->getVisibility());
  entries.unregisterForChangeNotifications(&changes);
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
