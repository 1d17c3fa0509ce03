// The drawer's variant list: the scroll bar shown exactly when the rows do not fit, an empty
// category, the 14-pixel slop between a click and a drag, the highlight only in the current
// brush's category, the defaults of its two measures, and the brush drag record.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "BrushListFixture.h"
#include "framework/windows/DrawerDragData.h"
#include "framework/mac/MacBrushList.h"
#include "platform/events/ViewDispatch.h"

namespace brushlisttest {
namespace {

class BrushListControlTest : public BrushListTest {
 protected:
  // Leaving out `extra` supplies both measures, while passing an empty map leaves both out, which
  // is how the defaults are tested. Entries in `extra` replace the basic attributes of the same
  // name.
  Mac::BrushList* make(long h, std::map<std::string, std::string> extra = {{"cell-height", "40"},
                                                                           {"text-offset-y", "26"}}) {
    auto* l = new Mac::BrushList(owner);
    std::map<std::string, std::string> a{{"x", "0"},
                                         {"y", "0"},
                                         {"width", "200"},
                                         {"height", std::to_string(h)},
                                         {"data-source", "variants-under-test"}};
    for (const auto& [k, v] : extra) a[k] = v;
    l->initializeAttributes(a);
    l->preCreate();
    l->create();
    l->postCreate();
    return l;
  }
  // Changes only the library's names, "Variant 1" up to "Variant n". Call it before make(), or
  // change `shown` afterwards as the empty category case does.
  void variants(int n) {
    lib.variants.clear();
    for (int i = 0; i < n; ++i) lib.variants.push_back("Variant " + std::to_string(i + 1));
  }
  // A press on a row, moves by (dx, dy) in steps, then the release.
  void pressAndMove(Mac::BrushList* l, int cy, int dx, int dy) {
    // The move and the release are queued before trackRow is called, because the call follows the
    // pointer to its release and returns only then; nothing could be injected in between. The
    // press itself is not an event here but the `start` point handed over.
    const platform::Point start = screenPoint(50, cy);
    backend.inject(pointer(platform::EventType::MouseMoved, 50 + dx, cy + dy));
    backend.inject(pointer(platform::EventType::MouseUp, 50 + dx, cy + dy));
    l->trackRow(l->rowAt({50, cy}), start, 0);
    backend.events().flush(platform::kEveryEvent);  // a release a click leaves queued for the window
  }

  // The list finds this source by the name in its "data-source" attribute, so the two texts must
  // match.
  DataSource<short> shown{"variants-under-test", 0};
};

TEST_F(BrushListControlTest, TheScrollBarShowsExactlyWhenTheRowsDoNotFit) {
  variants(12);
  // Twelve rows of 40 make 480. At exactly 480 the bar still shows, so the rows fit only when the
  // height is greater than their total, as at 481.
  struct Case {
    long height;
    bool bar;
  } cases[] = {{480, true}, {481, false}, {200, true}};
  for (const Case& c : cases) {
    Mac::BrushList* l = make(c.height);
    EXPECT_EQ(l->getRowCount(), 12);
    EXPECT_EQ(l->isScrollBarShown(), c.bar) << c.height;
    // The list is taken out of its parent before it is deleted, so the owner is not left with a
    // pointer to a dead child when the next turn adds another.
    owner->removeChild(l);
    delete l;
  }
}

TEST_F(BrushListControlTest, AnEmptyCategoryHasNoRowsAndLeavesTheScrollBarAlone) {
  variants(12);
  Mac::BrushList* l = make(200);
  ASSERT_TRUE(l->isScrollBarShown());
  // The names are emptied first, so that the list meets an empty category when the source moves
  // from 0 to 1.
  variants(0);
  shown.setValue(1);
  EXPECT_EQ(l->getRowCount(), 0);
  EXPECT_TRUE(l->isScrollBarShown());  // unchanged
  EXPECT_TRUE(l->isShown());
  // Rows count from 1, so 0 means that no row lies at the point.
  EXPECT_EQ(l->rowAt({50, 10}), 0);
}

TEST_F(BrushListControlTest, FourteenPixelsStayAClickFifteenStartADrag) {
  // The press is at y 50, in row 2 (40 to 80), and `chosen` records it from 0, as 1. With dy -14
  // the release is at y 36, over row 1, yet 1 is still chosen: the row pressed counts, not the row
  // under the release. An empty `chosen` means that a drag took the place of the click.
  struct Case {
    int dx, dy;
    bool readable;
    std::vector<short> chosen;
  } cases[] = {
      {14, 0, true, {1}}, {0, -14, true, {1}}, {15, 0, true, {}},
      {0, 15, true, {}},  {15, 0, false, {1}},  // a brush that cannot be read cannot be dragged: the release
                                                // chooses it
  };
  for (const Case& c : cases) {
    Mac::BrushList* l = make(300);
    // The library lives through all turns of the loop, so the choice of the turn before has to be
    // cleared.
    lib.chosen.clear();
    lib.variantReadable = c.readable;
    pressAndMove(l, 50, c.dx, c.dy);  // row 2
    EXPECT_EQ(lib.chosen, c.chosen) << c.dx << "," << c.dy;
    owner->removeChild(l);
    delete l;
  }
}

TEST_F(BrushListControlTest, OnlyTheCurrentBrushsCategoryHighlightsARow) {
  writePicture("selected-brush.png", 200, 40, 0xFF0000);
  struct Case {
    std::string shownCategory;
    bool highlighted;
  } cases[] = {{"Scrivelle", true}, {"Oils", false}};
  for (const Case& c : cases) {
    lib.shownCategory = c.shownCategory;
    Mac::BrushList* l = make(300);
    // Makes sure the picture was read; otherwise the "Oils" case would find no red merely because
    // there was nothing to draw.
    ASSERT_NE(l->getSelectedPicture(), nullptr);
    // White wipes out the red of the previous turn, which draws in the same window.
    window->surface().fill(0xFFFFFFFF);
    platform::drawViews(*window);
    const platform::Point o = platform::contentOrigin(*window);
    // "Marker" is row 2 (40..80); the highlight picture's right half is red.
    const std::uint32_t p = window->surface().pixel(o.x + 150, o.y + 75);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ((p & 0x00FFFFFF) == 0xFF0000, c.highlighted) << c.shownCategory << " " << std::hex << p;
    owner->removeChild(l);
    delete l;
  }
}

TEST_F(BrushListControlTest, MissingMeasuresTakeTheirDefaults) {
  Mac::BrushList* l = make(300, {});
  EXPECT_EQ(l->getCellHeight(), 40);
  EXPECT_EQ(l->getTextOffsetY(), 26);
  // A measure that is given is used, while a text that is not a number falls back like a missing
  // one. The two are independent: 30 is kept although the other value is unusable.
  Mac::BrushList* m = make(300, {{"cell-height", "30"}, {"text-offset-y", "x"}});
  EXPECT_EQ(m->getCellHeight(), 30);
  EXPECT_EQ(m->getTextOffsetY(), 26);
}

// The highlight picture is read when first asked for, after the list is built: the same pixels
// as a picture read at once, and none for a damaged or missing file.
TEST_F(BrushListControlTest, TheHighlightReadLaterIsThePictureReadAtOnce) {
  namespace fs = std::filesystem;
  const fs::path at = folder / "Images" / "selected-brush.png";
  enum class Kind { kShipped, kWritten, kCutShort, kNotAPng, kMissing };
  const struct {
    const char* name;
    Kind kind;
    bool read;
  } cases[] = {
      {"the shipped picture", Kind::kShipped, true},
      {"a picture written here", Kind::kWritten, true},
      {"cut short after its header", Kind::kCutShort, false},
      {"no picture at all", Kind::kNotAPng, false},
      {"missing", Kind::kMissing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous turn left: copy_file would fail on an existing target, and the
    // missing case needs the path empty.
    fs::remove(at);
    if (c.kind == Kind::kShipped)
      fs::copy_file(fs::path(SourceDir()) / "contents/interface/Images/selected-brush.png", at);
    if (c.kind == Kind::kWritten || c.kind == Kind::kCutShort) writePicture("selected-brush.png", 120, 40);
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 50 bytes keep the size
    // readable but break off in what follows.
    if (c.kind == Kind::kCutShort) fs::resize_file(at, 50);
    if (c.kind == Kind::kNotAPng) std::ofstream(at) << "a highlight";
    Mac::BrushList* l = make(300);
    std::unique_ptr<NativePicture> once(NativePicture::Load(TKVStringUTF8(at.string()), 0, true));
    const NativePicture* later = l->getSelectedPicture();
    // Both ways of reading must agree on failure too. Stopping here also keeps the comparison
    // below from using a null picture.
    ASSERT_EQ(later != nullptr, c.read);
    ASSERT_EQ(once != nullptr, c.read);
    // The second call must return the same pointer, which for an unreadable file is null again.
    EXPECT_EQ(l->getSelectedPicture(), later) << "read once";
    if (c.read) {
      cairo_surface_t* a = later->GetPicture();
      cairo_surface_t* b = once->GetPicture();
      ASSERT_EQ(cairo_image_surface_get_width(a), cairo_image_surface_get_width(b));
      ASSERT_EQ(cairo_image_surface_get_height(a), cairo_image_surface_get_height(b));
      const int stride = cairo_image_surface_get_stride(a);
      // Compares whole rows, padding included, using the first picture's stride for both; the size
      // checks above must therefore come first.
      EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                            std::size_t(stride) * std::size_t(cairo_image_surface_get_height(a))),
                0);
    }
    owner->removeChild(l);
    delete l;
  }
}

class DrawerDragDataTest : public BrushListTest {};

TEST_F(DrawerDragDataTest, TheFlatFormCarriesNamesKeysAndTheBrush) {
  DrawerDragData d;
  // Three fields of 256 bytes come first, each beginning with its length: the display name at 0,
  // the variant key at 256 and the category key at 512. The brush record follows at 768.
  EXPECT_EQ(d.getSize(), 3u * 256u + kBrushRecordSize);
  EXPECT_EQ(d.getIdentifier(), 0x62727573u);  // 'brus'
  d.FillFromTrackerItem({"Scrivelle", "Pen", "Fine Pen", Brush(7)});
  std::vector<unsigned char> bytes(d.getSize());
  d.copyTo(bytes.data());
  EXPECT_EQ(bytes[0], 8);  // "Fine Pen"
  EXPECT_EQ(bytes[256], 3);
  EXPECT_EQ(bytes[512], 9);
  EXPECT_EQ(bytes[768], 7);
  DrawerDragData back;
  // Reading the bytes back into a fresh record shows that copyTo and copyFrom agree on the layout;
  // a change to one needs the same change in the other.
  back.copyFrom(bytes.data());
  EXPECT_EQ(back.getDisplayName(), "Fine Pen");
  EXPECT_EQ(back.getVariantKey(), "Pen");
  EXPECT_EQ(back.getCategoryKey(), "Scrivelle");
  EXPECT_EQ(back.getBrush(), Brush(7));
}

TEST_F(DrawerDragDataTest, FillingFromTheListSetsTheNamesEvenWhenTheFileIsMissing) {
  for (bool readable : {true, false}) {
    lib.variantReadable = readable;
    // A new record each turn, so names found after a failed read cannot be left over from the
    // successful one.
    DrawerDragData d;
    // The index counts from 0, so 1 is "Marker", the second variant. The result tells only whether
    // the brush was read.
    EXPECT_EQ(d.FillFromBrushList(1), readable);
    EXPECT_EQ(d.getVariantKey(), "Marker");
    EXPECT_EQ(d.getDisplayName(), "Marker");
    EXPECT_EQ(d.getCategoryKey(), "Scrivelle");
  }
}

TEST_F(DrawerDragDataTest, ABrushAmongTheFavouritesIsNotUniqueAndNoListNeverIs) {
  DrawerDragData d;
  d.FillFromTrackerItem({"Scrivelle", "Pen", "Pen", Brush(2)});
  EXPECT_FALSE(d.CheckUnique());  // no favourites
  d.InsertToFavorites(0);         // nothing to insert into
  auto* favourites =
      static_cast<FakeTrackerList*>(brush_list_hooks().make_tracker_list("favorites", "f", "F.xml"));
  // The three filled entries carry the brush marks 1 to 3, so Brush(2) is among them and Brush(9)
  // is not. The names stay the same between the two checks, so it is the brush that decides.
  favourites->fill(3);
  EXPECT_FALSE(d.CheckUnique());
  d.FillFromTrackerItem({"Scrivelle", "Pen", "Pen", Brush(9)});
  EXPECT_TRUE(d.CheckUnique());
  // The position counts from 0: the new brush becomes the second of four entries, ahead of the one
  // that stood there.
  d.InsertToFavorites(1);
  ASSERT_EQ(favourites->Count(), 4u);
  EXPECT_EQ(favourites->entries[1].brush, Brush(9));
}

}  // namespace
}  // namespace brushlisttest
