// The image list's attributes, metrics, hit testing and drag data, and the refused description.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ImageListFixture.h"
#include "framework/FrameworkHost.h"
#include "framework/Messages.h"
#include "framework/controls/Badge.h"

namespace Vonti::Tessary::Framework {
namespace {

// Checks lists built from attribute maps: which settings the attributes give, how cells are laid
// out and hit, when thumbnails, pictures and badges come to exist, and how a drag's key and type
// are flattened and decide a drop. The lists draw on the fixture's entries, and assigning new
// entries makes a built list renew its thumbnails. Tests that loop over several lists may take
// each one from listOwner and delete it before the next. The pointer behind visibility is static,
// so it outlives a test and has to be cleared by the one that sets it.
class ImageList : public ImageListTest {
 protected:
  // Returns a reference, so a test can set the pointer and a lambda without captures can read it
  // later.
  static IDataSource*& visibility() {
    static IDataSource* source = nullptr;
    return source;
  }
};

TEST_F(ImageList, AttributesAsTheDescriptionGivesThem) {
  // The initial values are those of a list with no attributes beyond its columns; a case states
  // only what differs from them.
  struct Expect {
    bool scrolling = false, fromTop = false, dragEnabled = false, badge = false, centre = false,
         square = false;
    std::uint32_t dragType = ImageListControl::kDefaultDragType;
    long interval = 250, hold = 500, inView = 0;
    Button::ImageAlignOptions badgeAlign = Button::AlignTopRight;
  };
  auto expect = [](auto change) {
    Expect e;
    change(e);
    return e;
  };
  // Numbers are read leniently: " 50x" gives 50, while "fast" has no digits and leaves the
  // interval at 250. In "drag-drop", "true" keeps the default type, 1234 both enables dragging and
  // becomes the type, and 0 sets the type but leaves dragging off. "yes" is no badge, and the
  // alignment "left" falls back to top right.
  const struct {
    Attributes attributes;
    Expect expected;
  } cases[] = {
      {{}, {}},
      {{{"interval-time", "100"}, {"hold-time", "50"}, {"numInView", "3"}}, {}},  // read only when scrolling
      {{{"scrolling", "top"}, {"interval-time", "100"}, {"hold-time", " 50x"}, {"numInView", "3"}},
       expect(
           [](Expect& e) { e.scrolling = e.fromTop = true, e.interval = 100, e.hold = 50, e.inView = 3; })},
      {{{"scrolling", "bottom"}, {"interval-time", "fast"}}, expect([](Expect& e) { e.scrolling = true; })},
      {{{"drag-drop", "0"}}, expect([](Expect& e) { e.dragType = 0; })},
      {{{"drag-drop", "true"}}, expect([](Expect& e) { e.dragEnabled = true; })},
      {{{"drag-drop", "1234"}}, expect([](Expect& e) { e.dragEnabled = true, e.dragType = 1234; })},
      {{{"badge", "yes"}}, {}},
      {{{"badge", "true"}, {"badge-align", "top-left"}},
       expect([](Expect& e) { e.badge = true, e.badgeAlign = Button::AlignTopLeft; })},
      {{{"badge-click", "eye-click"}, {"badge-align", "left"}}, expect([](Expect& e) { e.badge = true; })},
      {{{"cropThumbnails", "toCenter largestSquare"}}, expect([](Expect& e) { e.centre = e.square = true; })},
  };
  for (const auto& c : cases) {
    Attributes all = c.attributes;
    // A list without columns is refused, so each case gets one column on top of its own
    // attributes.
    all["numCols"] = "1";
    auto* list =
        dynamic_cast<ImageListControl*>(ItemFactory::instance()->createObject("imagelist", listOwner, all));
    const Expect& e = c.expected;
    // An empty map has no first entry to take a name from.
    const std::string name = c.attributes.empty() ? "none" : c.attributes.begin()->first;
    EXPECT_EQ(list->isScrolling(), e.scrolling) << name;
    EXPECT_EQ(list->scrollsFromTop(), e.fromTop) << name;
    EXPECT_EQ(list->isDragEnabled(), e.dragEnabled) << name;
    EXPECT_EQ(list->getDragType(), e.dragType) << name;
    EXPECT_EQ(list->hasBadge(), e.badge) << name;
    EXPECT_EQ(list->getBadgeAlignment(), e.badgeAlign) << name;
    EXPECT_EQ(list->getIntervalTime(), e.interval) << name;
    EXPECT_EQ(list->getHoldTime(), e.hold) << name;
    EXPECT_EQ(list->getEntriesInView(), e.inView) << name;
    EXPECT_EQ(list->cropsToCentre(), e.centre) << name;
    EXPECT_EQ(list->cropsLargestSquare(), e.square) << name;
  }
}

TEST_F(ImageList, FiveEntriesInTwoColumnsLayOutThreeRowsInABoxOfTwo) {
  entries = Entries(keeper, 5);
  ImageListControl* list = build({{"numCols", "2"}, {"width", "100"}, {"buttonSize", "30"}});
  EXPECT_EQ(list->getEntryCount(), 5);
  EXPECT_EQ(list->getRowCount(), 3);
  EXPECT_EQ(list->getRows(), 2);
  // A cell is the button's 30 plus a spacing of 4, so two cells and a closing spacing make 2 * 34
  // + 4 = 72 each way. The third row has no part in the height.
  EXPECT_EQ(list->getBoxSize(), Size(2 * 34 + 4, 2 * 34 + 4));
  ASSERT_EQ(list->getThumbnails().size(), 5u);
  // Entry 4 is in row 2, column 0. Its top is 4 + 68 = 72, just where the box ends, yet it still
  // counts as visible below.
  EXPECT_EQ(list->getThumbnails()[4]->getObjectRect(), Rect(4, 4 + 2 * 34, 30, 30));
  EXPECT_EQ(list->getVisibleCount(), 5);
  // Cells start half a spacing in and are 34 wide and high; only two rows are hit.
  const struct {
    Point point;
    long index;
  } hits[] = {{{20, 20}, 0}, {{50, 20}, 1},  {{50, 40}, 3},  {{1, 40}, 2},       {{500, 40}, 3},
              {{20, 2}, -1}, {{20, 71}, -1}, {{20, 80}, -1}, {{kNotSet, 20}, -1}};
  // For (50, 40), (50 - 2) / 34 and (40 - 2) / 34 both give 1, so the index is 1 * 2 + 1 = 3.
  // Sideways, a point outside goes to the nearest column, as x = 1 and x = 500 show; up and down
  // there is no such leniency, and y = 2 and y = 71 hit nothing.
  for (const auto& h : hits)
    EXPECT_EQ(list->findIndexAtPoint(h.point), h.index) << h.point.x << "," << h.point.y;
}

TEST_F(ImageList, ADescriptionWithoutColumnsIsRefusedAndFewEntriesStillMakeARow) {
  const struct {
    const char* columns;
    int entryCount;
    bool built;
    long rows;
    std::size_t lines;
  } cases[] = {
      {"0", 5, false, 0, 1},
      {"-2", 5, false, 0, 1},
      {"", 5, false, 0, 1},  // no "numCols": no columns
      {"3", 2, true, 1, 0},
  };
  for (const auto& c : cases) {
    // The line count below is per case, so what earlier cases logged has to go first.
    logged().clear();
    entries = Entries(keeper, c.entryCount);
    Attributes attributes{{"width", "100"}, {"buttonSize", "30"}};
    if (*c.columns) attributes["numCols"] = c.columns;
    ImageListControl* list = build(attributes);
    // A refused description still yields a control; the missing group box is what tells it apart.
    EXPECT_EQ(list->getGroupBox() != nullptr, c.built) << c.columns;
    EXPECT_EQ(list->getThumbnails().size(), c.built ? std::size_t(c.entryCount) : 0u) << c.columns;
    EXPECT_EQ(list->getRows(), c.rows) << c.columns;
    EXPECT_EQ(logged().size(), c.lines) << c.columns;
    // Nothing divides by zero, whatever was built.
    EXPECT_EQ(list->findIndexAtPoint(Point(20, 20)), c.built ? 0 : -1) << c.columns;
    // A refused list must also stay empty through a resize and a change of entries, while a built
    // one follows the entries from 2 to 3.
    list->moveAndSize(10, 0, 100, 240);
    entries = Entries(keeper, c.entryCount + 1);
    EXPECT_EQ(list->getThumbnails().size(), c.built ? std::size_t(c.entryCount + 1) : 0u) << c.columns;
    listOwner->removeChild(list);
    delete list;
  }
}

TEST_F(ImageList, WithoutAResponderOrASelectionNoThumbnailIsMade) {
  // Each row spoils one thing: a responder nobody registered, a click without the
  // "event-responder:" prefix, and a selection source that does not exist. The group box is made
  // all the same.
  const struct {
    const char* onClick;
    const char* selection;
  } cases[] = {{"event-responder:nobody", "Test Image List Selection"},
               {"test-image-list-click", "Test Image List Selection"},
               {"event-responder:test-image-list-click", "No Such Source"}};
  for (const auto& c : cases) {
    ImageListControl* list = build({{"numCols", "1"}, {"onClick", c.onClick}, {"data-source", c.selection}});
    EXPECT_NE(list->getGroupBox(), nullptr) << c.onClick;
    EXPECT_TRUE(list->getThumbnails().empty()) << c.onClick;
  }
}

// A list on a hidden window asks its keeper for no picture (making one may be costly); once the
// window shows, those of the entries in view are made, and no others.
TEST_F(ImageList, PicturesAreMadeOnlyOnceTheWindowShows) {
  const struct {
    Attributes attributes;
    // With scrolling, only the 3 entries in view count; without it, all 10 do.
    std::size_t madeWhenShown;
  } cases[] = {{{{"numCols", "1"}, {"scrolling", "from-top"}, {"numInView", "3"}}, 3u},
               {{{"numCols", "2"}}, 10u}};
  for (const auto& c : cases) {
    ColourKeeper fresh;  // holds only what this case's list asked for
    entries = Entries(fresh, 10);
    // Hidden again for each case, because the case before left the window showing.
    listOwner->hide();
    ImageListControl* list = build(c.attributes);
    list->moveAndSize(10, 0, 100, 240);
    ASSERT_EQ(list->getThumbnails().size(), 10u);
    EXPECT_TRUE(fresh.getPictures().empty()) << c.madeWhenShown;
    for (Button* button : list->getThumbnails()) EXPECT_EQ(button->getPicture(), nullptr);

    listOwner->show();
    listOwner->notify(Messages::kWindow_Shown);
    EXPECT_EQ(fresh.getPictures().size(), c.madeWhenShown);
    // The pictures made must be those of the first entries, not just the right number of them.
    for (std::size_t i = 0; i < list->getThumbnails().size(); ++i)
      EXPECT_EQ(list->getThumbnails()[i]->getPicture() != nullptr, i < c.madeWhenShown) << i;
    listOwner->removeChild(list);
    delete list;
    // fresh ends with this pass of the loop, so the entries go back to the fixture's keeper before
    // that.
    entries = Entries(keeper, 10);
  }
}

TEST_F(ImageList, TheDragDataKeepsItsFlatForm) {
  Button* button = dynamic_cast<Button*>(ItemFactory::instance()->createObject("button", listOwner));
  std::wstring longKey(600, L'k');
  longKey[0] = L'\x1F600';  // beyond 16 bits
  button->setUserData(&longKey);
  ImageListDragDropData data(button, 0x01020304);
  // The layout is 4 reserved bytes, 4 for the type, 512 characters of 4 bytes, then the flag at
  // 2056 and 3 bytes after it: 4 + 4 + 2048 + 4 = 2060. One character is kept for the NUL, so the
  // key of 600 is cut to 511.
  EXPECT_EQ(data.getSize(), 2060u);
  EXPECT_EQ(data.getKey().size(), 511u);
  data.setDragComplete();
  // The 0xEE filling shows afterwards which bytes copyTo left alone.
  std::vector<unsigned char> flat(2060, 0xEE);
  data.copyTo(flat.data());
  EXPECT_EQ(flat[4], 0x04);
  EXPECT_EQ(flat[7], 0x01);
  EXPECT_EQ(flat[8], 0x00);  // U+1F600, little-endian
  EXPECT_EQ(flat[9], 0xF6);
  EXPECT_EQ(flat[10], 0x01);
  EXPECT_EQ(flat[8 + 4 * 511], 0);  // the terminating NUL
  EXPECT_EQ(flat[2056], 1);
  EXPECT_EQ(flat[0], 0xEE);  // the reserved bytes are not written
  EXPECT_EQ(flat[2059], 0xEE);
  ImageListDragDropData back(0);
  back.copyFrom(flat.data());
  EXPECT_EQ(back.getIdentifier(), 0x01020304u);
  EXPECT_EQ(back.getKey(), data.getKey());
  EXPECT_TRUE(back.isDragComplete());
  // A flat form without a terminating NUL reads at most 511 characters.
  std::fill(flat.begin() + 8, flat.begin() + 2056, 0x41);
  back.copyFrom(flat.data());
  EXPECT_EQ(back.getKey().size(), 511u);
  // A button without a key gives an empty key.
  button->setUserData(nullptr);
  EXPECT_TRUE(ImageListDragDropData(button, 1).getKey().empty());
}

TEST_F(ImageList, ADroppedKeyThatNamesNoEntryChangesNothing) {
  ImageListControl* list = build({{"numCols", "1"}, {"drag-drop", "true"}});
  const std::vector<std::wstring> before = keys();
  const struct {
    std::wstring key;
    std::uint32_t type;
    bool moved;
  } drops[] = {{L"zz", ImageListControl::kDefaultDragType, false},
               {L"4", 99, false},  // another list's kind
               {L"4", ImageListControl::kDefaultDragType, true}};
  // The refused drops come first, so the order checked after the loop can only come from the last
  // one.
  for (const auto& d : drops) {
    Button* carrier = dynamic_cast<Button*>(ItemFactory::instance()->createObject("button", listOwner));
    std::wstring key = d.key;
    carrier->setUserData(&key);
    ImageListDragDropData data(carrier, d.type);
    EXPECT_EQ(list->onDrop(Point(20, 10), &data), d.moved);
    EXPECT_EQ(data.isDragComplete(), d.moved);
    EXPECT_EQ(list->getDropIndex(), -1);
  }
  EXPECT_EQ(keys().front(), L"4");
  // The entry is moved, not copied: the number of keys stays the same.
  EXPECT_EQ(keys().size(), before.size());
}

TEST_F(ImageList, TheVisibilityBadgeNeedsTheLayersModel) {
  DataSource<bool> shown(true);
  ScopedRestore<FrameworkHostHooks> restore{framework_host_hooks()};
  const struct {
    bool model;
    bool badges;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    // Cleared on every pass, so a case without the model cannot use a hook set by another.
    framework_host_hooks().layer_visibility_source = nullptr;
    if (c.model)
      framework_host_hooks().layer_visibility_source = [](const std::wstring&) -> IDataSource* {
        return visibility();
      };
    visibility() = &shown;
    ImageListControl* list = build({{"numCols", "2"}, {"width", "100"}, {"badge", "true"}});
    // Without this check an empty list would pass the loop below unnoticed.
    ASSERT_EQ(list->getThumbnails().size(), 10u);
    for (Button* b : list->getThumbnails()) EXPECT_EQ(b->getBadge() != nullptr, c.badges) << c.model;
    if (c.badges) {
      EXPECT_NE(list->getThumbnails()[0]->getBadge()->getBadgePicture(), nullptr);
    }
    listOwner->removeChild(list);
    delete list;
  }
  // shown is a local of this test, and the static pointer would outlive it.
  visibility() = nullptr;
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
