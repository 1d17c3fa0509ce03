// The library browser: the kinds table, the item grid's shape and cells, what the browser asks of
// the program's open dialog, its two buttons, the preview's library opened once per file, and the
// lost-item message.

#include <gtest/gtest.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LibraryFixtures.h"
#include "LiveDialogSteps.h"
#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "ReferenceScreens.h"
#include "TestPaths.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "documents/files/SavedSFState.h"
#include "materials/LibraryBrowser.h"
#include "materials/MaterialHooks.h"
#include "materials/libraries/GlobalLibraries.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/FileDialogLive.h"
#include "platform/surfaces/Surface.h"

namespace {

using platform::fourCharCode;

// Packs four characters with the first in the highest byte: "PICT" gives 0x50494354. The casts to
// unsigned bytes keep a character above 127 from spreading its sign over the others. The text must
// have at least four characters, so kinds without a type are handled before the call.
std::uint32_t Code(const char* text) {
  return std::uint32_t(std::uint8_t(text[0])) << 24 | std::uint32_t(std::uint8_t(text[1])) << 16 |
         std::uint32_t(std::uint8_t(text[2])) << 8 | std::uint8_t(text[3]);
}

TEST(LibraryKinds, TheTableGivesTypesItemsAndButtons) {
  struct Case {
    short kind;
    const char* fileType;  // "" for 0
    const char* iconType;
    int typeCount;
    bool newLibrary;
    bool dataBased;  // for a file of the kind's own type
  } cases[] = {
      {0, "", "PICT", 0, false, false},     {1, "QZPP", "QZPG", 1, false, false},
      {2, "QZPF", "QZKT", 1, true, false},  {3, "QZBL", "BLKS", 2, false, false},
      {4, "T4SD", "RECS", 2, true, true},   {5, "PICD", "PICT", 1, true, true},
      {6, "QZGZ", "QZRI", 2, false, false}, {7, "QZWZ", "QZWI", 2, false, false},
      {8, "QZLZ", "LITE", 2, true, false},  {9, "PATL", "PICT", 1, false, true},
      {10, "NOZL", "PICT", 1, true, true},  {11, "", "PICT", 0, false, false},
  };
  for (const Case& c : cases) {
    const std::uint32_t fileType = *c.fileType ? Code(c.fileType) : 0;
    EXPECT_EQ(get_library_ostype(c.kind), fileType) << c.kind;
    EXPECT_EQ(get_library_item_icon_ostype(c.kind), Code(c.iconType)) << c.kind;
    // Two entries are enough because no kind in the table reports more than two file types.
    std::uint32_t types[2] = {};
    EXPECT_EQ(library_browser_types(c.kind, types), c.typeCount) << c.kind;
    const LibraryKindRow* row = library_kind_row(c.kind);
    // A kind has a row exactly when it has file types. Kinds 0 and 11 have neither, though they
    // still get an icon type, so the row must be checked before it is read.
    EXPECT_EQ(row != nullptr, c.typeCount > 0) << c.kind;
    if (row) {
      EXPECT_EQ(row->newLibrary, c.newLibrary) << c.kind;
    }
    EXPECT_EQ(library_is_data_based(c.kind, fileType), c.dataBased) << c.kind;
  }
  // What a cell shows: the picture of the item's name where the kind keeps small pixel pictures.
  struct Picture {
    short kind;
    std::uint32_t type;
  } pictures[] = {{1, Code("QZPI")}, {2, 0}, {6, Code("QZRI")}, {7, Code("QZWI")}, {8, 0}, {9, 0}};
  // The row is read without a check, which holds because the listed kinds all lie in 1 to 10. A
  // picture type of 0 means the kind has no such pictures.
  for (const Picture& p : pictures) EXPECT_EQ(library_kind_row(p.kind)->pictureType, p.type) << p.kind;
  // A script library kept as a resource file is not data-based; the presets file serves four kinds.
  EXPECT_FALSE(library_is_data_based(kLibraryKindScripts, fourCharCode("QZSE")));
  std::uint32_t types[2] = {};
  library_browser_types(kLibraryKindWeaves, types);
  EXPECT_EQ(types[1], fourCharCode("TPRE"));
}

TEST(LibraryKinds, LostItemNamesCoverEveryKindButLightings) {
  std::string name;
  for (short kind : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12})
    EXPECT_TRUE(get_library_item_str(kind, name)) << kind;
  // The name still holds the text of the loop's last kind at this point, so finding it empty shows
  // that a failed call clears it.
  EXPECT_FALSE(get_library_item_str(kLibraryKindLightings, name));
  EXPECT_TRUE(name.empty());
  get_library_item_str(kLibraryKindWeaves, name);
  // The item's kind fills the first and third %s and its own name the second. The %d is left in
  // place for a later formatting step.
  EXPECT_EQ(lost_item_message("No %s \"%s\"; keep the %s? %d", name, "Twill"),
            "No weave \"Twill\"; keep the weave? %d");
}

// Columns are (width + 1) / 40 and visible rows (height + 1) / 55, or / 40 for the mover, rounded
// down. Rows are the items divided by the columns, rounded up: a width of 198 gives 199 / 40 = 4
// columns, so 10 items need 3 rows.
TEST(LibraryGrid, CellsFitTheRectangle) {
  struct Case {
    platform::Rect rect;
    bool mover;
    int items;
    int columns, visibleRows, rows;
  } cases[] = {
      {{0, 0, 200, 120}, false, 11, 5, 2, 3},  // browser cells of 55
      {{0, 0, 200, 120}, true, 11, 5, 3, 3},   // mover cells of 40
      {{0, 0, 199, 109}, false, 10, 5, 2, 2},  // one pixel short still fits (width + 1)
      {{0, 0, 198, 108}, false, 10, 4, 1, 3}, {{0, 0, 200, 120}, false, 0, 5, 2, 0},
      {{0, 0, 20, 20}, false, 3, 0, 0, 0},  // no column: no rows
  };
  for (const Case& c : cases) {
    const LibraryGridShape s = library_grid_shape(c.rect, c.mover, c.items);
    EXPECT_EQ(s.columns, c.columns) << c.rect.width << " " << c.mover;
    EXPECT_EQ(s.visibleRows, c.visibleRows) << c.rect.height << " " << c.mover;
    EXPECT_EQ(s.rows, c.rows) << c.items;
    // The view is narrowed to whole columns: a rectangle 198 wide gets a view of 160, and one too
    // narrow for a single cell gets 0.
    EXPECT_EQ(s.view.width, c.columns * kLibraryCellWidth);
  }
  LibraryGrid grid;
  grid.shape = library_grid_shape({10, 10, 200, 120}, false, 7);
  // Seven names to match the seven items of the shape, since a hit past the last name has to be
  // refused.
  grid.names = {"a", "b", "c", "d", "e", "f", "g"};
  EXPECT_EQ(grid.cellAt({10, 10}), 0);
  EXPECT_EQ(grid.cellAt({89, 64}), 1);
  // Relative to the view this is (41, 60): column 41 / 40 = 1, row 60 / 55 = 1, and 1 * 5 + 1 = 6.
  // The next point falls in column 2 and would be item 7, which does not exist.
  EXPECT_EQ(grid.cellAt({51, 70}), 6);
  EXPECT_EQ(grid.cellAt({91, 70}), -1) << "past the last item";
  EXPECT_EQ(grid.cellAt({9, 10}), -1);
}

// Replaces the program's dialogs with prepared answers: a test sets what the user chooses and
// presses, calls library_browser, and then inspects the recorded requests. The defaults stand for
// a cancelled dialog with no button pressed.
class LibraryBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the hooks, since they find the running test through this pointer.
    current() = this;
    material_hooks().open_library_dialog = [](const LibraryDialogRequest& r, std::string& chosen,
                                              int& pressed) {
      LibraryBrowser& self = *current();
      self.asked.push_back(r);
      // Runs the request's preview callback as a real dialog would, on a surface that is then
      // thrown away. This exercises the callback; what it draws is compared elsewhere.
      if (r.preview) {
        platform::Surface pane(r.previewWidth, 240);
        platform::CairoContext cr(pane);
        r.preview(cr, {0, 0, r.previewWidth, 240}, self.previewPath);
      }
      // The press is reported even when no file is chosen. The button tests depend on this: they
      // leave the answer empty, so the hook returns false and the browser has to act on the press
      // alone.
      pressed = self.press;
      chosen = self.answer;
      return !self.answer.empty();
    };
    material_hooks().save_library_dialog = [](const std::string&, const std::string&, std::uint32_t,
                                              const std::string&, std::string& chosen) {
      chosen = current()->saveAnswer;
      return !chosen.empty();
    };
    material_hooks().open_web_address = [](const std::string& address) { current()->web.push_back(address); };
  }
  void TearDown() override { current() = nullptr; }
  // Returns a reference to one static pointer, so SetUp and TearDown can assign through it while
  // the hooks, which capture nothing, read it.
  static LibraryBrowser*& current() {
    static LibraryBrowser* self = nullptr;
    return self;
  }

  MaterialScratch scratch;
  MaterialAlerts alerts;
  // Declared after alerts, so it is destroyed first and returns the hooks to what they were once
  // alerts had been made.
  ScopedRestore<MaterialHooks> keepHooks{material_hooks()};
  std::vector<LibraryDialogRequest> asked;
  std::string answer, saveAnswer, previewPath;  // previewPath: what the dialog shows selected
  // -1 means no button, which keeps it apart from the button indexes.
  int press = -1;
  std::vector<std::string> web;
};

TEST_F(LibraryBrowser, AsksForTheKindsFilesAndReturnsTheChoice) {
  std::string path = scratch.folder() + "/";
  answer = scratch.path("Mine.grd");
  EXPECT_TRUE(library_browser(kLibraryKindGradients, path));
  EXPECT_EQ(path, answer);
  ASSERT_EQ(asked.size(), 1u);
  const LibraryDialogRequest& r = asked.front();
  EXPECT_EQ(r.title, "Open Gradient Library");
  EXPECT_EQ(r.types, (std::vector<std::uint32_t>{fourCharCode("QZGZ"), fourCharCode("TPRE")}));
  // Asserted rather than expected, because the next lines index the buttons by their constants.
  ASSERT_EQ(r.buttons.size(), 2u);
  EXPECT_FALSE(r.buttons[kBrowserNewLibrary].enabled) << "gradient libraries are not made empty";
  EXPECT_TRUE(r.buttons[kBrowserWeb].enabled);
  EXPECT_EQ(r.previewWidth, kBrowserPreviewWidth);

  answer.clear();
  // A path no dialog would give, so any write to it on cancelling would show.
  path = "kept";
  EXPECT_FALSE(library_browser(kLibraryKindGradients, path)) << "cancelled";
  EXPECT_EQ(path, "kept");
  EXPECT_FALSE(library_browser(0, path));
  EXPECT_FALSE(library_browser(11, path));
  // The two requests are the choice and the cancel above; kinds 0 and 11 must be turned away
  // before a dialog is asked for.
  EXPECT_EQ(asked.size(), 2u) << "no dialog for a kind outside 1 to 10";
}

// Each kind reopens where its libraries were last chosen from; a folder that went is not used.
TEST_F(LibraryBrowser, EachKindStartsInTheFolderItWasLastChosenFrom) {
  // The kept folders are shared by the whole program. They are saved here and then emptied, so the
  // first step starts with nothing kept and later tests get the old values back.
  ScopedRestore<SFDirectory> keepPapers{*SavedSFState::GetDefaultFolder(kLibraryKindPapers)};
  ScopedRestore<SFDirectory> keepWeaves{*SavedSFState::GetDefaultFolder(kLibraryKindWeaves)};
  *SavedSFState::GetDefaultFolder(kLibraryKindPapers) = {};
  *SavedSFState::GetDefaultFolder(kLibraryKindWeaves) = {};
  const std::string first = scratch.path("first"), second = scratch.path("second");
  // The folders must really exist, because a kept folder that is missing is passed over.
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);
  // The steps share the kept folders, so their order matters. The first stores "second" for
  // papers; the next must start there although the caller's path lies in "first". The weaves
  // choice must not disturb it, and neither must the cancel in between.
  struct Step {
    const char* what;
    short kind;
    std::string path;    // what the caller passes
    std::string answer;  // what the user chooses; empty: cancel
    std::string startsIn;
  } steps[] = {
      {"nothing kept: the caller's folder", kLibraryKindPapers, first + "/Old.pap", second + "/New.pap",
       first},
      {"kept for papers", kLibraryKindPapers, first + "/Old.pap", "", second},
      {"weaves keep their own", kLibraryKindWeaves, first + "/Old.wev", first + "/W.wev", first},
      {"papers still", kLibraryKindPapers, "", "", second},
  };
  for (const Step& s : steps) {
    // Cleared so that the front request is the one made by this step.
    asked.clear();
    answer = s.answer;
    std::string path = s.path;
    library_browser(s.kind, path);
    ASSERT_EQ(asked.size(), 1u) << s.what;
    EXPECT_EQ(asked.front().folder, s.startsIn) << s.what;
  }
  // Papers still have this folder kept, so removing it forces the fall back to the folder of the
  // caller's path.
  std::filesystem::remove_all(second);
  asked.clear();
  std::string path = first + "/Old.pap";
  library_browser(kLibraryKindPapers, path);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front().folder, first) << "a kept folder that went";
}

// No case chooses a file, so the result comes from the button alone. The hook reports a press even
// for a disabled button, so the patterns case shows that the browser itself refuses it.
TEST_F(LibraryBrowser, TheButtonsEndTheBrowser) {
  struct Case {
    const char* what;
    short kind;
    int press;
    bool result;
    bool web, made;
  } cases[] = {
      {"web, then nothing chosen", kLibraryKindPapers, kBrowserWeb, false, true, false},
      {"New Library for nozzles", kLibraryKindNozzles, kBrowserNewLibrary, true, false, true},
      {"New Library, disabled for patterns", kLibraryKindPatterns, kBrowserNewLibrary, false, false, false},
      {"New Library for selections", kLibraryKindSelections, kBrowserNewLibrary, true, false, true},
  };
  int made = 0;
  for (const Case& c : cases) {
    web.clear();
    press = c.press;
    // Each case gets its own name, New1 to New4, so a file found there was made by that case. The
    // checks after the loop rely on this numbering: New2 is the nozzle library and New4 the
    // selection library.
    saveAnswer = scratch.path("New" + std::to_string(++made));
    std::string path = scratch.folder() + "/";
    EXPECT_EQ(library_browser(c.kind, path), c.result) << c.what;
    EXPECT_EQ(!web.empty(), c.web) << c.what;
    EXPECT_EQ(std::filesystem::exists(saveAnswer), c.made) << c.what;
    if (c.made) {
      // A new library counts as the choice, so its path comes back to the caller as if it had been
      // picked.
      EXPECT_EQ(path, saveAnswer) << c.what;
    }
  }
  // A new nozzle library is an empty portfolio of its type; a new selection library a resource file.
  libraryfixtures::Port nozzles(open_port_file(scratch.path("New2")));
  ASSERT_TRUE(nozzles);
  EXPECT_EQ(nozzles->header.fileType, fourCharCode("NOZL"));
  EXPECT_EQ(nozzles->header.items, 0);
  bool wasOpen = false;
  const std::int16_t file = open_library_rsrc_file(scratch.path("New4"), wasOpen);
  EXPECT_NE(file, -1);
  // The resource store is shared by the whole process, so a file opened here has to be closed by
  // hand.
  platform::ResourceStore::Instance().CloseFile(file);
}

TEST_F(LibraryBrowser, ThePreviewOpensEachFileOnceAndLeavesHeldLibrariesOpen) {
  libraryfixtures::WriteGradientLibrary(scratch.path("A.grd"), {{"Red", 0xFF0000}});
  libraryfixtures::WriteGradientLibrary(scratch.path("B.grd"), {{"Blue", 0x0000FF}, {"Green", 0x00FF00}});
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  LibraryPreview preview(kLibraryKindGradients);
  preview.take(scratch.path("A.grd"));
  // Taking the path already shown must neither reopen the file nor count as an open.
  preview.take(scratch.path("A.grd"));
  EXPECT_EQ(preview.opens(), 1) << "the same file twice opens it once";
  EXPECT_EQ(library_item_names(preview.source(), kGradientItemType), (std::vector<std::string>{"Red"}));
  preview.take(scratch.path("B.grd"));
  EXPECT_EQ(preview.opens(), 2);
  // The store answers -1 for a file it does not have open, so this shows that taking B let go of
  // A.
  EXPECT_EQ(store.OpenReference(scratch.path("A.grd")), -1) << "the previous library closed";

  // A library the program holds open is shared and stays open.
  const std::int16_t held = store.OpenFile(scratch.path("A.grd"));
  ASSERT_NE(held, -1);
  preview.take(scratch.path("A.grd"));
  // The preview uses the very reference the program holds. It must therefore remember that it did
  // not open the file, or its close would pull the library from under the holder.
  EXPECT_EQ(preview.source().file, held);
  preview.close();
  EXPECT_EQ(store.OpenReference(scratch.path("A.grd")), held);
  // The preview left the file open, so the test closes what it opened.
  store.CloseFile(held);

  // A file that is no library shows nothing and is not an error for the list.
  std::ofstream(scratch.path("Broken.grd")) << "not a resource file";
  preview.take(scratch.path("Broken.grd"));
  EXPECT_FALSE(preview.source().open());
  // The comparison covers the whole test: the broken file raises this one alert, and the earlier
  // takes raised none.
  EXPECT_EQ(alerts.shown, (std::vector<short>{kAlertLibraryNotOpened}));
}

TEST_F(LibraryBrowser, ThePreviewShowsTheItemsWithTheirIconsAndNames) {
  // The last name is too wide for its cell, so the picture also covers how such a label is drawn.
  libraryfixtures::WriteGradientLibrary(scratch.path("Shades.grd"),
                                        {{"Red", 0xFF0000},
                                         {"Amber", 0xFFB000},
                                         {"Leaf", 0x30A030},
                                         {"Sky", 0x4080FF},
                                         {"Plum", 0x803080},
                                         {"Ink", 0x101010},
                                         {"A name too long for one cell", 0xC0C0FF}});
  LibraryPreview preview(kLibraryKindGradients);
  preview.take(scratch.path("Shades.grd"));
  platform::Surface pane(kBrowserPreviewWidth, 240);
  {
    // The context lives in its own block so that drawing has ended before the surface is compared.
    platform::CairoContext cr(pane);
    preview.draw(cr, {0, 0, kBrowserPreviewWidth, 240});
  }
  referencescreens::ExpectLikeReference(pane, "library-browser-preview.png", 24);
}

// The shipped weave library as the browser previews it: each weave's icon and name.
// The shipped weaves are kept under localized keys: their labels are the texts of the program's
// string tables.
TEST_F(LibraryBrowser, ThePreviewOfTheShippedWeaves) {
  Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
  Vonti::Tessary::Framework::String::Table::finalize();
  // Turns a localized key into its text: "<str t=5 i=3>" looks up entry 3 of list 5. Both numbers
  // must be read, otherwise the key is returned as it stands, so plain names pass through. The
  // variables are short because %hd writes a short.
  material_hooks().display_name = [](const std::string& key) {
    short list = 0, index = 0;
    if (std::sscanf(key.c_str(), "<str t=%hd i=%hd>", &list, &index) != 2) return key;
    TKVStringUTF8 text;
    GetIndexString(text, list, index);
    return text.ToUTF8();
  };
  // A destructor does the resetting so that it also happens when an ASSERT leaves the test early.
  // It is declared before the preview and therefore runs after the preview is gone.
  struct Back {
    ~Back() {
      Vonti::Tessary::Framework::SetBundleResourceFolder("");
      Vonti::Tessary::Framework::String::Table::finalize();
    }
  } back;
  LibraryPreview preview(kLibraryKindWeaves);
  preview.take(BinaryDir() + "/resources/Weaves");
  ASSERT_TRUE(preview.source().open());
  // Items are counted by the kind's icon type, the resources whose names the browser lists.
  EXPECT_EQ(library_item_names(preview.source(), get_library_item_icon_ostype(kLibraryKindWeaves)).size(),
            8u);
  platform::Surface pane(kBrowserPreviewWidth, 240);
  {
    platform::CairoContext cr(pane);
    preview.draw(cr, {0, 0, kBrowserPreviewWidth, 240});
  }
  referencescreens::ExpectLikeReference(pane, "library-browser-weaves.png", 24);
}

// Makes an item with a red thumbnail, then takes the thumbnail away inside the file, so any red
// left in the drawn cell would mean that the old picture was still used.
TEST_F(LibraryBrowser, AMissingThumbnailDrawsThePlaceholderAndTheName) {
  libraryfixtures::Port port = libraryfixtures::NewPort(scratch.path("P.ptl"));
  const attr_pointer at = libraryfixtures::AddItem(port.get(), "Bare", 0x00FF0000);
  std::uint32_t type = 0;
  port_handle body = read_attr(port.get(), at, type);
  // A copy of the record at the start of the body. Changes to it reach the file only after it is
  // copied back over those bytes and the body is written.
  item_attr_record item = item_record_of(*body);
  // Deleted before the pointer is nulled, as the item's pointer is what leads to the thumbnail
  // record.
  delete_attr_record(port.get(), item.thumbnail);
  item.thumbnail = kNullAttrPointer;
  std::memcpy(body->data(), &item, sizeof item);
  // The offset skips the attribute's header to reach its body. The body keeps its size, so it is
  // written back in the same place.
  ASSERT_TRUE(write_attr_body(port.get(), at.tile, at.offset + kAttrHeaderSize, body->data(),
                              std::int32_t(body->size()), kAttrItem));
  platform::Surface cell(40, 55);
  {
    platform::CairoContext cr(cell);
    LibrarySource source;
    // The source is filled in by hand with the open port, so no preview is needed to draw one
    // cell.
    source.portA = port.get();
    draw_library_item_icon(cr, kLibraryKindPatterns, source, "Bare", {0, 0, 40, 55}, false, false);
  }
  // The icon square shows the grey pattern (no red), the label is drawn in black.
  bool red = false, dark = false;
  for (int y = 0; y < 55; ++y)
    for (int x = 0; x < 40; ++x) {
      const std::uint32_t p = cell.pixel(x, y);
      // Strong red with little blue: 0xFF0000 counts, while white and grey do not because their
      // blue is as high as their red.
      red |= ((p >> 16) & 0xFF) > 0xE0 && (p & 0xFF) < 0x40;
      // Only the bottom 18 rows are searched for dark pixels, so that a dark spot in the icon
      // above cannot pass for the label.
      if (y >= 37) dark |= ((p >> 16) & 0xFF) < 0x60;
    }
  EXPECT_FALSE(red);
  EXPECT_TRUE(dark);
}

// The browser as the user sees it: the open dialog with the library files alone, a library's
// items in the preview pane once it is clicked, and the web button ending it.
class LibraryBrowserOnScreen : public LibraryBrowser {
 protected:
  // The base puts in its hooks first, and then the open dialog alone is replaced. The web button
  // still reports to the base's list.
  void SetUp() override {
    LibraryBrowser::SetUp();
    // The dialog has to stay open and wait for the clicks that the test injects.
    host.setAnswersAutomatically(false);
    platform::DialogHost::setCurrent(&host);
    // The program's adapter in short: the live file dialog with the request's pane and buttons.
    material_hooks().open_library_dialog = [](const LibraryDialogRequest& r, std::string& chosen,
                                              int& pressed) {
      platform::FileDialogRequest request;
      request.title = r.title;
      request.folder = r.folder;
      // Folders are shown so that the user can move about, and files by extension alone; the
      // request's list of types is not consulted here.
      request.show = [](const std::string& path, bool folder) {
        return folder || std::filesystem::path(path).extension() == ".grd";
      };
      for (const LibraryDialogRequest::Button& b : r.buttons)
        request.buttons.push_back({b.caption, b.enabled});
      // Holding the caller's variable by reference works because the dialog runs to its end inside
      // this hook.
      request.buttonPressed = [&pressed](int button) { pressed = button; };
      request.preview = r.preview;
      request.previewWidth = r.previewWidth;
      chosen = platform::RunFileDialog(request);
      return !chosen.empty();
    };
  }
  // The host is a member and is destroyed after this, so the current pointer is cleared while it
  // is still valid.
  void TearDown() override {
    platform::DialogHost::setCurrent(nullptr);
    LibraryBrowser::TearDown();
  }
  // Turns a point in the dialog into a screen point. The preview pane and its 16 pixels widen the
  // centred dialog, which moves its left edge by half of that: a pane of 200 would move it 108 to
  // the left.
  platform::Point at(int x, int y) const {
    const platform::Point o = platform::LiveFileDialogOrigin(800, 600);
    return {o.x - (kBrowserPreviewWidth + 16) / 2 + x, o.y + y};
  }
  void click(platform::Point p) {
    for (platform::EventType type : {platform::EventType::MouseDown, platform::EventType::MouseUp}) {
      platform::Event e;
      e.type = type;
      e.where = p;
      e.button = 1;
      screen.inject(e);
    }
  }
  // The folder shown lies under the scratch root, which differs from run to run: its text is
  // covered with the dialog's background before the screen is compared.
  void look(const std::string& name) {
    // Composed first so that the copy holds the latest state. The covering is done on the copy,
    // which leaves the live screen as it was.
    screen.screen().compose();
    platform::Surface shot = screen.screen().surface().clone();
    const platform::Point text = at(16, 14);
    // Sampled just left of the text, where the dialog's plain background shows.
    const std::uint32_t background = shot.pixel(text.x - 4, text.y);
    for (int y = text.y; y < text.y + 18; ++y)
      for (int x = text.x; x < text.x + 310; ++x) shot.setPixel(x, y, background);
    referencescreens::ExpectLikeReference(shot, name, 40);
  }

  // Declared before the host, which is built on it and so must be destroyed first.
  platform::HeadlessBackend screen{800, 600};
  platform::DialogHost host{screen};
};

TEST_F(LibraryBrowserOnScreen, AClickedLibraryShowsItsItemsAndTheWebButtonEndsTheBrowser) {
  libraryfixtures::WriteGradientLibrary(scratch.path("Shades.grd"), {{"Red", 0xFF0000},
                                                                     {"Amber", 0xFFB000},
                                                                     {"Leaf", 0x30A030},
                                                                     {"Sky", 0x4080FF},
                                                                     {"Plum", 0x803080},
                                                                     {"Ink", 0x101010}});
  // The filter hides this file. That leaves the library in the first row, where the click lands,
  // and the picture would show a stray entry.
  std::ofstream(scratch.path("notes.txt")) << "not a library";
  const platform::Point firstRow = at(16 + 40, 44 + platform::ListView::kHeaderHeight + 9);
  // New Library (dimmed for gradients) and then the web button along the bottom.
  const platform::Point webButton = at(16 + 97 + 8 + 60, 360 - 36 + 12);
  // Set up before the browser is called, since that call does not return until the dialog ends.
  // The first step selects the library; the second compares the screen with the preview filled and
  // then presses the web button.
  platform::testing::Steps steps(screen, {[&] { click(firstRow); },
                                          [&] {
                                            look("library-browser.png");
                                            click(webButton);
                                          }});
  std::string path = scratch.folder() + "/";
  EXPECT_FALSE(library_browser(kLibraryKindGradients, path));
  // Both steps must have run; a dialog that ended early would otherwise look like an ordinary
  // cancel.
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(web.size(), 1u) << "the web page asked for";
  // The web button ends the browser without a choice, so the selected library must not reach the
  // caller's path.
  EXPECT_EQ(path, scratch.folder() + "/");
}

}  // namespace
