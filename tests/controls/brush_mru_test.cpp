// The strip of recent and favourite brushes: its metrics, how many of each list it shows, the
// placeholder of a drag, clicks, the drawer's messages, the panels' corners, drops into the
// favourites and dragging a favourite out, a damaged favourites file kept aside, and descriptions
// that leave no room for a button.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "BrushListFixture.h"
#include "framework/FrameworkHost.h"
#include "framework/Messages.h"
#include "framework/controls/Button.h"
#include "framework/windows/DrawerDragData.h"
#include "framework/mac/MacBrushMRU.h"
#include "framework/mac/MacButton.h"
#include "platform/events/DragLoop.h"
#include "platform/events/ViewDispatch.h"

namespace brushlisttest {
namespace {

// The cursor the strip last asked for; 0 when it asked for none.
int& cursorShown() {
  static int id = 0;
  return id;
}

int& warnings() {
  static int n = 0;
  return n;
}
std::tuple<FrameworkMessage, std::string, std::string>& lastWarning() {
  static std::tuple<FrameworkMessage, std::string, std::string> w;
  return w;
}

class BrushMRUTest : public BrushListTest {
 protected:
  BrushMRUTest() {
    ItemFactory::initialize();
    cursorShown() = 0;
    framework_host_hooks().set_cursor = [](int id) { cursorShown() = id; };
  }

  // A strip of `w` × `h` at (10, 10) of the window, laid out.
  Mac::Brush_MRU* strip(long w = 40, long h = 300, std::map<std::string, std::string> extra = {}) {
    auto* s = new Mac::Brush_MRU(owner);
    std::map<std::string, std::string> a{
        {"x", "10"}, {"y", "10"}, {"width", std::to_string(w)}, {"height", std::to_string(h)}};
    for (const auto& [k, v] : extra) a[k] = v;
    s->initializeAttributes(a);
    s->preCreate();
    s->create();
    s->postCreate();
    s->onParentSizeChanged();
    return s;
  }
  Button* favouriteButton(Mac::Brush_MRU* s, int fromEnd) {
    return s->getButtons()[s->getButtons().size() - 1 - std::size_t(fromEnd)];
  }
  std::vector<unsigned char> record(unsigned char mark, std::uint32_t size = DrawerDragData::kSize) {
    DrawerDragData d;
    d.FillFromTrackerItem({"Scrivelle", "Pen", "Pen", Brush(mark)});
    std::vector<unsigned char> bytes(DrawerDragData::kSize);
    d.copyTo(bytes.data());
    bytes.resize(size);
    return bytes;
  }
  // A drag of the bytes at a point of the window's content.
  std::unique_ptr<platform::Drag> dragAt(const std::vector<unsigned char>& bytes, int cx, int cy) {
    auto drag = std::make_unique<platform::Drag>();
    drag->addFlavour(1, DrawerDragData::kFlavour, bytes.data(), bytes.size());
    drag->mouse = screenPoint(cx, cy);
    return drag;
  }
  void drawerToggled(Mac::Brush_MRU* s, const std::string& value) {
    std::map<std::string, std::string> p{{Messages::kDrawer_Toggle, value}};
    s->notify(Messages::kDrawer_Toggle, p);
  }
};

TEST_F(BrushMRUTest, MetricsOfAStrip) {
  struct Case {
    long w, h;
    std::map<std::string, std::string> attributes;
    long button;
    int slots;
    long separator;
  } cases[] = {
      {40, 300, {}, 30, 6, 8},  // (300 - 20 - 5) / 35 - 1
      {40, 60, {}, 30, 0, 8},   // no room: none, never below 0
      {50, 300, {{"x-button-inset", "10"}}, 30, 6, 8},
      {40, 300, {{"y-button-offset", "10"}}, 30, 5, 13},  // (300 - 20 - 10) / 40 - 1
      {40, 300, {{"y-button-inset", "wide"}}, 30, 6, 8},  // a text that is no number keeps 10
  };
  for (const Case& c : cases) {
    Mac::Brush_MRU* s = strip(c.w, c.h, c.attributes);
    EXPECT_EQ(s->getButtonSize(), c.button) << c.w << "x" << c.h;
    EXPECT_EQ(s->getSlots(), c.slots) << c.w << "x" << c.h;
    EXPECT_EQ(s->getSeparator(), c.separator);
    EXPECT_EQ(int(s->getButtons().size()), c.slots);
    owner->removeChild(s);
    delete s;
  }
}

TEST_F(BrushMRUTest, ADescriptionWithoutRoomForAButtonIsRefused) {
  struct Case {
    long w;
    std::map<std::string, std::string> attributes;
    bool refused;
  } cases[] = {{9, {}, true}, {10, {}, false}, {40, {{"y-button-offset", "-30"}}, true}, {40, {}, false}};
  for (const Case& c : cases) {
    Mac::Brush_MRU* s = strip(c.w, 300, c.attributes);
    std::string why;
    EXPECT_EQ(s->isRefused(why), c.refused) << c.w;
    EXPECT_EQ(why.empty(), !c.refused);
    owner->removeChild(s);
    delete s;
  }
}

TEST_F(BrushMRUTest, HowManyOfEachListAreShown) {
  struct Case {
    int favourites, recent, favouritesShown, recentShown;
  } cases[] = {{10, 0, 5, 0}, {10, 3, 5, 1}, {2, 10, 2, 4}, {0, 10, 0, 6}, {0, 0, 0, 0}, {5, 1, 5, 1}};
  for (const Case& c : cases) {
    Mac::Brush_MRU* s = strip();
    list("favorites")->fill(c.favourites);
    list("main")->fill(c.recent);
    EXPECT_EQ(s->getFavoritesShown(), c.favouritesShown) << c.favourites << "/" << c.recent;
    EXPECT_EQ(s->getRecentShown(), c.recentShown) << c.favourites << "/" << c.recent;
    int shown = 0;
    for (Button* b : s->getButtons()) shown += b->getVisibility() ? 1 : 0;
    EXPECT_EQ(shown, c.favouritesShown + c.recentShown);
    owner->removeChild(s);
    delete s;
  }
}

TEST_F(BrushMRUTest, FavouritesStandAboveTheAddButtonFirstOneHighest) {
  Mac::Brush_MRU* s = strip();
  list("favorites")->fill(2);
  const Rect add = s->getAddRemoveRect();
  EXPECT_EQ(add, Rect(15, 10 + 300 - 30 - 5, 30, 30));
  Button* last = favouriteButton(s, 0);
  Button* first = favouriteButton(s, 1);
  EXPECT_EQ(last->getObjectRect().y, add.y - 5 - 30);
  EXPECT_EQ(first->getObjectRect().y, add.y - 2 * 35);
  EXPECT_EQ(static_cast<BrushTrackerIndex*>(first->getUserData())->index, 1);
  EXPECT_EQ(static_cast<BrushTrackerIndex*>(last->getUserData())->index, 2);
  EXPECT_TRUE(first->allowDragDrop());
}

TEST_F(BrushMRUTest, ThePlaceholderStandsAtShownButNotBeyond) {
  Mac::Brush_MRU* s = strip();
  list("favorites")->fill(3);
  struct Case {
    int position, dropPoint, count;
  } cases[] = {{3, 3, 4}, {4, -1, 3}, {0, 0, 4}, {-1, -1, 3}};
  for (const Case& c : cases) {
    s->setDropPoint(c.position);
    EXPECT_EQ(s->getDropPoint(), c.dropPoint) << c.position;
    EXPECT_EQ(int(list("favorites")->Count()), c.count) << c.position;
    s->removeDropPoint();
  }
  EXPECT_EQ(list("favorites")->Count(), 3u);
}

TEST_F(BrushMRUTest, AClickSelectsTheBrushAndTheBrushTool) {
  Mac::Brush_MRU* s = strip();
  list("main")->fill(2);
  Button* second = s->getButtons()[1];
  second->onClick();
  EXPECT_EQ(list("main")->selections, (std::vector<int>{2}));
  EXPECT_EQ(list("main")->added, 1);
  EXPECT_EQ(lib.brushToolSelections, 1);
  // A hidden button past the shown ones has no item: nothing happens.
  s->getButtons()[4]->onClick();
  EXPECT_EQ(lib.brushToolSelections, 1);
}

TEST_F(BrushMRUTest, TheDrawersMessagesSetTheFavouritesColourAndTheDragState) {
  Mac::Brush_MRU* s = strip();
  list("favorites")->fill(1);
  struct Case {
    std::string message, value;
    unsigned long colour;
    bool dragging;
  } cases[] = {{Messages::kDrawer_Toggle, "open", 0xFEFEFE, false},
               {Messages::kDrawer_Drag, "start", 0xFEFEFE, true},
               {Messages::kDrawer_Toggle, "closed", 0xF6F6F6, true},
               {Messages::kDrawer_Drag, "end", 0xF6F6F6, false},
               {Messages::kDrawer_Toggle, "", 0xF6F6F6, false}};
  for (const Case& c : cases) {
    std::map<std::string, std::string> p{{c.message, c.value}};
    s->notify(c.message, p);
    EXPECT_EQ(s->getFavoritesColour(), c.colour) << c.message << " " << c.value;
    EXPECT_EQ(s->isBrushDragging(), c.dragging);
    EXPECT_EQ(favouriteButton(s, 0)->getBackgroundColor(), 0xFF000000ul | c.colour);
  }
}

TEST_F(BrushMRUTest, APanelsCornersHaveARadiusOfTen) {
  strip();
  platform::drawViews(*window);
  const platform::Point o = platform::contentOrigin(*window);
  auto grey = [&](int cx, int cy) { return window->surface().pixel(o.x + cx, o.y + cy) & 0xFFu; };
  // The strip's top left corner at (10, 10): outside the rounded outline the pane's grey 240
  // shows; ten pixels in, the panel's own grey.
  EXPECT_EQ(grey(11, 11), 240u);
  EXPECT_EQ(grey(30, 30), 0xF6u);
}

TEST_F(BrushMRUTest, ADropAmongTheFavouritesInsertsTheBrushWhereThePlaceholderStood) {
  Mac::Brush_MRU* s = strip();
  list("favorites")->fill(2);
  // Above the first favourite, in the panel's top margin: the drop goes before it.
  const long top = 10 + 300 - s->favoritesHeight();
  bool accept = false;
  auto drag = dragAt(record(90), 25, int(top + 5));
  EXPECT_EQ(s->onDragEnter(drag.get(), accept), platform::kEventHandled);
  EXPECT_TRUE(accept);
  EXPECT_EQ(s->getDropPoint(), 0);
  EXPECT_EQ(list("favorites")->Count(), 3u);  // the placeholder
  EXPECT_EQ(s->onDragReceive(drag.get()), platform::kEventHandled);
  ASSERT_EQ(list("favorites")->Count(), 3u);
  EXPECT_EQ(list("favorites")->entries[0].brush, Brush(90));
  EXPECT_EQ(list("favorites")->entries[0].variantKey, "Pen");
  EXPECT_EQ(s->getDropPoint(), -1);
  EXPECT_TRUE(drag->dropCompleted);
}

TEST_F(BrushMRUTest, DragsThatAreNotTaken) {
  struct Case {
    const char* what;
    std::uint32_t size;
    unsigned char mark;
    int cy;
    bool accept;
    int receive;
  } cases[] = {
      {"a record one byte short", DrawerDragData::kSize - 1, 90, 250, false, platform::kEventNotHandled},
      {"a brush among the favourites already", DrawerDragData::kSize, 1, 250, false, platform::kEventHandled},
      {"a drop over the recent brushes", DrawerDragData::kSize, 90, 30, true, platform::kEventNotHandled},
  };
  for (const Case& c : cases) {
    Mac::Brush_MRU* s = strip();
    list("favorites")->fill(2);
    bool accept = false;
    auto drag = dragAt(record(c.mark, c.size), 25, c.cy);
    s->onDragEnter(drag.get(), accept);
    EXPECT_EQ(accept, c.accept) << c.what;
    if (c.receive == platform::kEventNotHandled) EXPECT_EQ(s->onDragReceive(drag.get()), c.receive) << c.what;
    else s->onDragLeave(drag.get());
    EXPECT_EQ(list("favorites")->Count(), 2u) << c.what;
    owner->removeChild(s);
    delete s;
  }
}

TEST_F(BrushMRUTest, TheCopyArrowShowsOnlyWhileADropOnTheFavouritesWouldAddTheBrush) {
  constexpr int kArrow = -1, kCopy = Mac::Brush_MRU::kCopyArrowCursor;
  struct Case {
    const char* what;
    int cy;
    bool addIcon;  // off while a favourite is being dragged out
    bool receive;
    int cursor;
  } cases[] = {
      {"over the favourites", 250, true, false, kCopy},
      {"over the recent brushes", 30, true, false, kArrow},
      {"over the favourites while one is dragged out", 250, false, false, kArrow},
      {"dropped on the favourites", 250, true, true, kArrow},
  };
  for (const Case& c : cases) {
    Mac::Brush_MRU* s = strip();
    list("favorites")->fill(2);
    s->setAddRemoveIconState(c.addIcon);
    cursorShown() = 0;
    bool accept = false;
    auto drag = dragAt(record(90), 25, c.cy);
    s->onDragEnter(drag.get(), accept);
    if (c.receive) s->onDragReceive(drag.get());
    EXPECT_EQ(cursorShown(), c.cursor) << c.what;
    s->onDragLeave(drag.get());
    EXPECT_EQ(cursorShown(), kArrow) << c.what << ", then left";
    owner->removeChild(s);
    delete s;
  }
}

TEST_F(BrushMRUTest, TheIndexCountsOnlyRealFavouritesAboveThePointer) {
  Mac::Brush_MRU* s = strip();
  list("favorites")->fill(3);
  const long top = 10 + 300 - s->favoritesHeight();
  // Rows start 10 below the panel's top, 35 apart; a point counts the favourites whose row begins
  // above it.
  EXPECT_EQ(s->indexInFavorites(20, top + 5, false), 0);
  EXPECT_EQ(s->indexInFavorites(20, top + 20, false), 1);
  EXPECT_EQ(s->indexInFavorites(20, top + 60, false), 2);
  EXPECT_EQ(s->indexInFavorites(20, top + 200, false), 2);  // at most shown - 1
  s->setDropPoint(0);
  // The placeholder is item 1 now and the panel has grown upwards by a row: the placeholder does
  // not count.
  const long grown = 10 + 300 - s->favoritesHeight();
  EXPECT_EQ(grown, top - 35);
  EXPECT_EQ(s->indexInFavorites(20, grown + 20, false), 0);
  EXPECT_EQ(s->indexInFavorites(20, grown + 60, false), 1);
}

TEST_F(BrushMRUTest, DraggingTheFirstFavouriteOutLeavesAPlaceholderOnlyWhileTheDrawerIsOpen) {
  Mac::Brush_MRU* s = strip();
  FakeTrackerList* favourites = list("favorites");
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30);
  favourites->picture = std::make_unique<NativePicture>(image);
  cairo_surface_destroy(image);
  favourites->fill(2);
  // What the list holds at each change: its count and its first brush's mark.
  struct Snapshots : IDataListener {
    explicit Snapshots(FakeTrackerList& l) : list(l) {}
    void onSourceChanged(const IDataSource*) override {
      seen.push_back({list.Count(), list.entries.empty() ? 0 : list.entries[0].brush[0]});
    }
    FakeTrackerList& list;
    std::vector<std::pair<unsigned, int>> seen;
  } snapshots(*favourites);
  favourites->counter.registerForChangeNotifications(&snapshots, false);
  Button* first = favouriteButton(s, 1);
  first->onDrag();  // the drawer is closed: nothing happens
  EXPECT_TRUE(snapshots.seen.empty());
  drawerToggled(s, "open");
  first->onDrag();  // the pointer is released at once: the drag ends where it began
  // The first favourite (mark 1) left, a placeholder (the current brush, mark 200) took its place
  // at the top, and went again when the drag ended outside the favourites.
  using Seen = std::vector<std::pair<unsigned, int>>;
  EXPECT_EQ(snapshots.seen, (Seen{{1, 2}, {2, 200}, {1, 2}}));
  EXPECT_EQ(s->getDropPoint(), -1);
  EXPECT_TRUE(s->isAddIcon());
  EXPECT_FALSE(s->isBrushDragging());
  favourites->counter.unregisterForChangeNotifications(&snapshots);
}

TEST_F(BrushMRUTest, TheAddRemoveButtonIsHeldWhileAFavouriteIsDraggedOut) {
  Mac::Brush_MRU* s = strip(40, 180);
  FakeTrackerList* favourites = list("favorites");
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30);
  favourites->picture = std::make_unique<NativePicture>(image);
  cairo_surface_destroy(image);
  favourites->fill(2);
  auto* button = dynamic_cast<Mac::Button*>(s->getAddRemoveButton());
  ASSERT_NE(button, nullptr);
  // Whether the button was held at each change of the list.
  struct Holds : IDataListener {
    explicit Holds(Mac::Button& b) : button(b) {}
    void onSourceChanged(const IDataSource*) override { seen.push_back(button.isHeld()); }
    Mac::Button& button;
    std::vector<bool> seen;
  } holds(*button);
  favourites->counter.registerForChangeNotifications(&holds, false);
  drawerToggled(s, "open");
  // During the drag the pointer moves down to the second favourite's row: the placeholder moves.
  backend.inject(pointer(platform::EventType::MouseMoved, 25, 140));
  favouriteButton(s, 1)->onDrag();
  favourites->counter.unregisterForChangeNotifications(&holds);
  ASSERT_GE(holds.seen.size(), 4u);
  EXPECT_FALSE(holds.seen.front()) << "the favourite left before the button was held";
  EXPECT_TRUE(std::find(holds.seen.begin(), holds.seen.end(), true) != holds.seen.end())
      << "never held while the placeholder moved";
  EXPECT_FALSE(button->isHeld()) << "still held after the drag";
}

TEST_F(BrushMRUTest, DestroyingTheStripWritesTheFavouritesButNotTheRecentList) {
  Mac::Brush_MRU* s = strip();
  owner->removeChild(s);
  delete s;
  ASSERT_EQ(lib.retired.size(), 2u);
  for (const auto& dropped : lib.retired) {
    const bool isFavourites = dropped->path.ends_with("Favorites.xml");
    EXPECT_EQ(dropped->saves, isFavourites ? 1 : 0) << dropped->path;
  }
  EXPECT_TRUE(lib.lists.empty());
}

TEST_F(BrushMRUTest, ADamagedFavouritesFileIsKeptAsideOnceAndTheListStartsEmpty) {
  const std::filesystem::path file = folder / "Favorites.xml";
  std::ofstream(file) << "<tessary-tracker-list><tessary-tracker-item>";
  framework_host_hooks().warn = [](FrameworkMessage m, const std::string& f, const std::string& d) {
    ++warnings();
    lastWarning() = {m, f, d};
  };
  warnings() = 0;
  auto* s = new Mac::Brush_MRU(owner);
  list("favorites")->loadSucceeds = false;
  std::map<std::string, std::string> a{{"x", "10"}, {"y", "10"}, {"width", "40"}, {"height", "300"}};
  s->initializeAttributes(a);
  s->create();
  s->onParentSizeChanged();
  s->onParentSizeChanged();  // a second layout reads nothing again
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(std::get<0>(lastWarning()), FrameworkMessage::FavoritesDamaged);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(folder / "Favorites.xml.damaged"));
  EXPECT_EQ(list("favorites")->loads, 1);
  owner->removeChild(s);
  delete s;
  // The empty list may be written now: the damaged file is safe.
  EXPECT_EQ(lib.retired.back()->saves + lib.retired.front()->saves, 1);
}

}  // namespace
}  // namespace brushlisttest
