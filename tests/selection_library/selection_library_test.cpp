// The selection library file: opening it repairs its previews (made where missing, remade where
// their name differs from their item's, removed without an item) and a file that cannot be read
// is refused and left as it is; placing an item replaces the selection as one undo step (an older
// bare point list becomes one path; one shorter than a point, or a damaged one, places nothing and
// leaves the selection); storing replaces an item of the same name only once the user agrees; a
// legacy name finds the item under its key; the shipped library holds its shapes; a library whose
// opening waits is opened by its first use.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "FileBytes.h"
#include "TestPaths.h"
#include "picture/model/UndoRedo.h"
#include "selection_library/SelectionPortfolio.h"
#include "selection_library_test_support.h"

namespace {

using namespace selection_library_test;
namespace fs = std::filesystem;

// The value mask() gives for a pixel outside the selection; a fully selected pixel reads 0, so the
// scale runs opposite to what one might expect.
constexpr std::uint32_t kUnselected = 0xFF;

class SelectionLibrary : public LibraryCase {};

// Skips the 8 bytes of bounds, then v whole rows and h pixels of 4 bytes each: with rows of 30,
// pixel (15, 15) starts at 8 + (15 * 30 + 15) * 4 = 1868. Nothing is checked here, so the preview
// must be full size and v and h in range. The copy through memcpy avoids an unaligned read.
std::uint32_t PreviewPixel(const Bytes& preview, int v, int h) {
  std::uint32_t p = 0;
  std::memcpy(&p, preview.data() + 8 + (std::size_t(v) * kSelectionPreviewSize + h) * 4, 4);
  return p;
}

TEST_F(SelectionLibrary, OpeningRepairsThePreviews) {
  const Bytes square = Square(0, 0, 10, 10);
  const Bytes kept(8 + 30 * 30 * 4, 0x5A);  // a preview whose pixels would show if it were remade
  // One item for each state a preview can be in: none at all, one under another name, a matching
  // one, and a preview whose id belongs to no item. The last item is in the older form and has no
  // preview either.
  WriteFile(path("Lib"), {{kStoredSelectionType, 128, "Missing", square},
                          {kStoredSelectionType, 129, "Renamed", square},
                          {kSelectionPreviewType, 129, "Old name", kept},
                          {kStoredSelectionType, 130, "Sound", square},
                          {kSelectionPreviewType, 130, "Sound", kept},
                          {kSelectionPreviewType, 500, "Orphan", kept},
                          {kStoredSelectionType, 131, "Older", BareList({{0, 0}, {5, 0}, {5, 5}})}});
  ASSERT_TRUE(open_frisket_file(path("Lib")));
  EXPECT_EQ(GetFrisketFileName(), "Lib");
  // Contents() opens the file by its path, so the library is closed first to have its changes in
  // the file.
  ContentsManager::GetInstance().GetSelections().Close();

  const auto after = Contents(path("Lib"));
  // Looks for an exact match of type, id and name, so a preview left under its old name counts as
  // missing for the new one. The pointer leads into `after` and is valid as long as that map is.
  const auto preview = [&](std::int16_t id, const std::string& name) -> const Bytes* {
    const auto it = after.find({std::uint32_t(kSelectionPreviewType), id, name});
    return it == after.end() ? nullptr : &it->second;
  };
  ASSERT_NE(preview(128, "Missing"), nullptr) << "a missing preview is made";
  ASSERT_NE(preview(129, "Renamed"), nullptr) << "one of another name is made again";
  EXPECT_EQ(preview(129, "Old name"), nullptr);
  ASSERT_NE(preview(130, "Sound"), nullptr);
  EXPECT_EQ(*preview(130, "Sound"), kept) << "a sound preview is left as it is";
  EXPECT_EQ(preview(500, "Orphan"), nullptr) << "one without an item goes";
  ASSERT_NE(preview(131, "Older"), nullptr);
  // Four items and one preview for each: the renamed item's old preview and the orphan must both
  // be gone, or the count would be higher.
  EXPECT_EQ(after.size(), 8u);

  // A made preview: 30 x 30 after its bounds, the interior black on white.
  const Bytes& made = *preview(128, "Missing");
  ASSERT_EQ(made.size(), 8u + 30 * 30 * 4);
  std::int16_t bounds[4];
  std::memcpy(bounds, made.data(), 8);
  EXPECT_EQ(bounds[2], 30);
  EXPECT_EQ(bounds[3], 30);
  // The top byte is masked off, so only the colour is compared. The square ends at 10, so a black
  // pixel at (15, 15) also shows that the shape is not simply drawn at its own coordinates.
  EXPECT_EQ(PreviewPixel(made, 15, 15) & 0xFFFFFF, 0u);
  EXPECT_EQ(PreviewPixel(*preview(131, "Older"), 15, 15) & 0xFFFFFF, 0xFFFFFFu) << "an older list: white";
}

TEST_F(SelectionLibrary, AFileThatCannotBeReadIsRefusedAndLeftAsItIs) {
  Write(path("Damaged"), "not a resource file at all, only some words that look like nothing");
  const auto before = ReadAll(path("Damaged"));
  EXPECT_FALSE(open_frisket_file(path("Damaged")));
  EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertSelectionLibraryNotOpened})) << "none was current";
  // -1 is the id reported while no library is open.
  EXPECT_EQ(GetFrisketRsrcid(), -1);

  WriteFile(path("Good"), {{kStoredSelectionType, 128, "A", Square(0, 0, 4, 4)}});
  ASSERT_TRUE(open_frisket_file(path("Good")));
  // Forgets the alert of the first attempt, so that the check below speaks for the second one
  // alone.
  alerts.shown.clear();
  EXPECT_FALSE(open_frisket_file(path("Damaged")));
  EXPECT_TRUE(alerts.shown.empty()) << "with a current library it stays, silently";
  EXPECT_EQ(GetFrisketFileName(), "Good");
  EXPECT_EQ(stored_selection_names(), (std::vector<std::string>{"A"}));
  EXPECT_EQ(ReadAll(path("Damaged")), before);
}

TEST_F(SelectionLibrary, PlacingReplacesTheSelectionAsOneUndoStep) {
  // A point takes two 4-byte values, so the 6 bytes of "Short" cannot hold even one, while "Empty"
  // has no bytes at all.
  WriteFile(path("Lib"),
            {{kStoredSelectionType, 128, "Tagged", Square(0, 0, 10, 10)},
             {kStoredSelectionType, 129, "Older", BareList({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
             {kStoredSelectionType, 130, "Short", Bytes{1, 2, 3, 4, 5, 6}},
             {kStoredSelectionType, 131, "Empty", Bytes{}}});
  ASSERT_TRUE(open_frisket_file(path("Lib")));
  // `npoints` is compared only when `placed` is true. The older list is stored as five points, its
  // four corners and the first again, yet its path must have 4: the closing repeat is not counted
  // as a point.
  struct Case {
    const char* what;
    std::int16_t id;
    bool placed;
    int npoints;  // of the placed path
  } const cases[] = {
      {"a packed item", 128, true, 4},
      {"an older bare list", 129, true, 4},
      {"a list shorter than one point", 130, false, 0},
      {"an empty item", 131, false, 0},
      {"a damaged packed item", 132, false, 0},
      {"no such item", 777, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lies at 30 to 36, clear of the placed square, so the mask at (33, 33) tells whether this
    // earlier selection survived.
    selectSquare(30, 30, 36, 36, "Before");
    // Read after selectSquare, so whatever that call does to the stacks is already part of the
    // starting figures.
    const auto [undos, redos] = stacks(doc);
    // Offsets are 16.16 fixed point: 5 << 16 is 327680, which stands for five whole pixels.
    const std::int32_t at[2] = {5 << 16, 3 << 16};
    EXPECT_EQ(install_frisket(doc, at, c.id), c.placed);
    if (c.placed) {
      ASSERT_EQ(countqueue(&doc->friskets), 1) << "the whole selection was replaced";
      // The document's queue head is not a path itself; `next` is the first path, and the count of
      // 1 checked just before makes the cast valid.
      const auto* f = static_cast<const frisket*>(doc->friskets.next);
      EXPECT_EQ(f->npoints, c.npoints);
      // An older list's path takes the item's name; packed paths keep their own.
      if (c.id == 129) {
        // Path names are Pascal strings: the length is in byte 0 and the characters follow from
        // byte 1, without a terminator to rely on.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(f->name + 1), f->name[0]), "Older");
      }
      EXPECT_TRUE(f->flags & kFrisketRendered);
      EXPECT_NE(mask(8, 10), kUnselected) << "moved by (5, 3)";
      // (2, 2) lies inside the stored square but outside the moved one, so it would be selected if
      // the offset were ignored.
      EXPECT_EQ(mask(2, 2), kUnselected);
      EXPECT_EQ(mask(33, 33), kUnselected) << "the selection before is gone";
      // Removing the old selection and adding the new path must share one step; with two, the
      // single undo below would not bring "Before" back.
      EXPECT_EQ(stacks(doc).first, undos + 1);
      undo(false);
      ASSERT_EQ(countqueue(&doc->friskets), 1);
      const auto* back = static_cast<const frisket*>(doc->friskets.next);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(back->name + 1), back->name[0]), "Before");
    } else {
      EXPECT_EQ(stacks(doc), std::make_pair(undos, redos)) << "no undo step";
      ASSERT_EQ(countqueue(&doc->friskets), 1);
      EXPECT_NE(mask(33, 33), kUnselected) << "the selection is as it was";
    }
    // The paths and the mask are cleared separately, over the whole 40 by 40 document.
    // selectSquare adds to the queue rather than replacing it, so a path left here would make the
    // next round start with two.
    delete_all_friskets(doc);
    Rect whole{0, 0, 40, 40};
    clear_friskets(doc, &whole, false);
  }
}

TEST_F(SelectionLibrary, StoringAnExistingNameReplacesItOnlyOnceTheUserAgrees) {
  WriteFile(path("Lib"), {});
  ASSERT_TRUE(open_frisket_file(path("Lib")));
  selectSquare(0, 0, 10, 10, "Square");
  bool fromPath = false;
  // The suggested name comes from the selected path, and the flag reports that origin.
  EXPECT_EQ(proposed_selection_name(doc, &fromPath), "Square");
  EXPECT_TRUE(fromPath);
  ASSERT_TRUE(store_selection(doc, "Kept", true));
  EXPECT_TRUE(alerts.shown.empty());
  const Bytes first = read_stored_selection("Kept");
  ASSERT_FALSE(first.empty());

  delete_all_friskets(doc);
  // A different shape from the stored one, so the bytes under "Kept" reveal whether the item was
  // replaced.
  selectSquare(0, 0, 20, 5);
  // Answer 2 is Cancel and answer 1 agrees to the replacement.
  alerts.cautionAnswer = 2;
  EXPECT_FALSE(store_selection(doc, "Kept", true));
  EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertSelectionExists}));
  EXPECT_EQ(read_stored_selection("Kept"), first) << "Cancel stores nothing";

  alerts.cautionAnswer = 1;
  ASSERT_TRUE(store_selection(doc, "Kept", true));
  EXPECT_EQ(stored_selection_names(), (std::vector<std::string>{"Kept"}));
  // The name list still has one entry, so the item was replaced rather than added beside the
  // first; the changed bytes prove the new shape went in.
  EXPECT_NE(read_stored_selection("Kept"), first);
  ContentsManager::GetInstance().GetSelections().Close();
  const auto after = Contents(path("Lib"));
  ASSERT_EQ(after.size(), 2u) << "the item and its rebuilt preview";
  for (const auto& [key, data] : after) {
    EXPECT_EQ(std::get<2>(key), "Kept");
    if (std::get<0>(key) == std::uint32_t(kSelectionPreviewType)) {
      // The arguments are row, then column. The 20 by 5 rectangle covers the left end of the
      // middle row but not the top of the middle column; a preview left over from the first square
      // would not show this difference.
      EXPECT_EQ(PreviewPixel(data, 15, 2) & 0xFFFFFF, 0u) << "the wide rectangle's preview";
      EXPECT_EQ(PreviewPixel(data, 2, 15) & 0xFFFFFF, 0xFFFFFFu);
    }
  }

  delete_all_friskets(doc);
  EXPECT_FALSE(store_selection(doc, "Nothing", true)) << "no selected path: nothing to keep";
}

// Start-up may leave the library's opening for its first use: each use below opens it first, once,
// and a selection stored then lands in the library's file.
TEST_F(SelectionLibrary, AUseOfALibraryStillWaitingOpensItFirst) {
  // The lambdas capture nothing, which lets them convert to plain function pointers; each round
  // hands them the document instead.
  struct Use {
    const char* name;
    void (*use)(canvas* doc);
  } const uses[] = {
      {"the file's id", [](canvas*) { EXPECT_NE(GetFrisketRsrcid(), -1); }},
      {"the file's name", [](canvas*) { EXPECT_EQ(GetFrisketFileName(), "the file's name"); }},
      {"the item names",
       [](canvas*) { EXPECT_EQ(stored_selection_names(), std::vector<std::string>{"Old"}); }},
      {"storing", [](canvas* doc) { EXPECT_TRUE(store_selection(doc, "Early", false)); }},
  };
  for (const Use& u : uses) {
    SCOPED_TRACE(u.name);
    // The file is named after the round, which is why the "the file's name" round can expect its
    // own label as the library's name.
    const std::string file = path(u.name);
    WriteFile(file, {{kStoredSelectionType, 128, "Old", Square(0, 0, 10, 10)}});
    selectSquare(0, 0, 10, 10);
    ResourceFile& library = ContentsManager::GetInstance().GetSelections();
    // The library of the round before must be closed first, or this round would start with one
    // open instead of one waiting.
    library.Close();
    int opened = 0;
    // The callback holds `opened` and `file` by reference, so it must have run or been dropped
    // before the round ends; the use below runs it.
    library.OpenLater([&] {
      ++opened;
      open_frisket_file(file);
    });
    EXPECT_TRUE(library.OpenIsWaiting());
    u.use(doc);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(library.OpenIsWaiting());
    ContentsManager::GetInstance().GetSelections().Close();
    // Closing a library that was opened late must not run its callback again.
    EXPECT_EQ(opened, 1);
    std::set<std::string> names;
    for (const auto& [key, data] : Contents(file))
      if (std::get<0>(key) == std::uint32_t(kStoredSelectionType)) names.insert(std::get<2>(key));
    // Previews are filtered out above, so these are item names alone. "Old" beside "Early" shows
    // that storing opened the existing file before adding to it.
    EXPECT_EQ(names, (std::string(u.name) == "storing" ? std::set<std::string>{"Early", "Old"}
                                                       : std::set<std::string>{"Old"}));
    delete_all_friskets(doc);
  }
  // A library closed while its opening waits is not opened later.
  int opened = 0;
  ResourceFile& library = ContentsManager::GetInstance().GetSelections();
  library.OpenLater([&] { ++opened; });
  library.Close();
  // Close has dropped the waiting callback, so there is nothing left to run; otherwise `opened`
  // would become 1.
  library.OpenWaiting();
  EXPECT_EQ(opened, 0);
}

TEST_F(SelectionLibrary, ALegacyNameFindsTheItemUnderItsKey) {
  const std::string key = "<str t=17600 i=001>";
  WriteFile(path("Lib"), {{kStoredSelectionType, 128, key, Square(0, 0, 4, 4)}});
  ASSERT_TRUE(open_frisket_file(path("Lib")));
  std::string name = "Circle";
  // `name` goes in and out: "Circle" is entry 1 of the legacy list, which leads to the key ending
  // in i=001, and that key is written back. A name that is not found comes back unchanged, as the
  // second call shows.
  EXPECT_TRUE(assure_frisket(true, "Lib", folder(), name, {}));
  EXPECT_EQ(name, key);
  std::string unknown = "Hexagon";
  EXPECT_FALSE(assure_frisket(true, "Lib", folder(), unknown, {}));
  EXPECT_EQ(unknown, "Hexagon");
}

TEST_F(SelectionLibrary, TheShippedLibraryHoldsItsShapesUnderTheirKeysWithPreviews) {
  // Works on a copy, because opening a library may rewrite its previews and must not alter the
  // shipped file.
  fs::copy_file(BinaryDir() + "/resources/Selections", path("Selections"));
  ASSERT_TRUE(open_frisket_file(path("Selections")));
  const std::vector<std::string> names = stored_selection_names();
  ASSERT_EQ(names.size(), 5u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    char key[48];
    // Keys count from 1 with three digits: index 0 gives i=001 and index 4 gives i=005, the frame
    // placed further down.
    std::snprintf(key, sizeof key, "<str t=17600 i=%03d>", int(i + 1));
    EXPECT_EQ(names[i], key);
  }
  ContentsManager::GetInstance().GetSelections().Close();
  // Each preview is the shape's interior: the frame's hole shows white in the middle.
  const auto all = Contents(path("Selections"));
  // The map is ordered by type, then id, so the centres come out in id order and the white one,
  // the frame's, is last.
  std::vector<std::uint32_t> centres;
  for (const auto& [key, data] : all)
    if (std::get<0>(key) == std::uint32_t(kSelectionPreviewType))
      centres.push_back(PreviewPixel(data, 15, 15) & 0xFFFFFF);
  EXPECT_EQ(centres, (std::vector<std::uint32_t>{0, 0, 0, 0, 0xFFFFFF}));
  // Placed, the frame selects its border and not its hole.
  std::int32_t at[2] = {0, 0};
  // Opened again because the library was closed to read its contents, and placing needs it
  // current.
  ASSERT_TRUE(open_frisket_file(path("Selections")));
  ASSERT_TRUE(install_frisket(doc, at, stored_selection_id("<str t=17600 i=005>")));
  // The hole begins at 20 pixels: a document of 40 shows the frame's corner and part of its hole.
  EXPECT_EQ(mask(5, 5), 0u);
  EXPECT_EQ(mask(5, 35), 0u);
  EXPECT_EQ(mask(25, 25), kUnselected);
  EXPECT_EQ(mask(35, 35), kUnselected);
}

// Runs without the fixture, so there is no document and no card; the calls must cope with that,
// down to the null first argument of sel_scroll_metrics.
TEST(SelectionPortfolio, WithoutTheCardEverythingDoesNothing) {
  EXPECT_EQ(selection_buddy_instance(), nullptr);
  redo_friskets();
  sel_list_mode(0, kSelectionThumbnailMode);
  platform::Window* window = nullptr;
  Rect r{};
  EXPECT_FALSE(get_selection_window_info(&window, &r));
  // Filled with 9 so that a 0 found afterwards must have been written by the call.
  short values[4] = {9, 9, 9, 9};
  sel_scroll_metrics(nullptr, &values[0], &values[1], &values[2], &values[3]);
  EXPECT_EQ(values[1], 0);
}

TEST(SelectionPortfolio, ScrollingStaysInRangeAndPagesAtLeastTwoRows) {
  constexpr int kUp = 20, kDown = 21, kPageUp = 22, kPageDown = 23, kThumb = 129;
  struct Case {
    int part;
    short value, maximum, visible, thumb, expected;
  } const cases[] = {
      {kDown, 0, 3, 10, 0, 1},     {kUp, 0, 3, 10, 0, 0},     {kPageDown, 0, 3, 10, 0, 2},
      {kPageDown, 2, 3, 10, 0, 3}, {kPageUp, 3, 3, 10, 0, 1}, {kPageDown, 0, 40, 6, 0, 6},
      {kPageDown, 0, 10, 6, 0, 5}, {kThumb, 0, 10, 6, 7, 7},  {kThumb, 0, 10, 6, 12, 10},
      {kDown, 0, 0, 10, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sel_scroll_target(c.part, c.value, c.maximum, c.visible, c.thumb), c.expected)
        << c.part << " from " << c.value << " of " << c.maximum;
}

}  // namespace
