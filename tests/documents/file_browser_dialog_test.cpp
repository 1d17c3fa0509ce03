// The file browser's dialog: its grid of cells (rows, the cell under a point, scrolling by rows),
// where it stands on screens of three sizes, previews read back from saved documents, and the
// running dialog: the scroll bar, a click and Return, a double click, Escape, an empty folder, and
// how it looks.

#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "ReferenceScreens.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "document_test_support.h"
#include "documents/files/FileBrowserDialog.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "documents/opening/OpenFiles.h"
#include "documents/saving/SaveCommands.h"
#include "documents/saving/SaveFileTypes.h"
#include "framework/files/FileDialogs.h"
#include "framework/StringTable.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/backends/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;
namespace strings = Vonti::Tessary::Framework::String;
namespace fw = Vonti::Tessary::Framework;

// Entries with nothing but a name, f0 upward, enough for the grid's arithmetic without files on
// disk.
std::vector<BrowseFile> Files(int count) {
  std::vector<BrowseFile> files(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) files[std::size_t(i)].name = "f" + std::to_string(i);
  return files;
}

// The grid takes the files, the columns and the rows shown. A part-filled row counts as a row, so
// 5 files in 4 columns make 2.
TEST(BrowseGrid, RowsCellsUnderPointsAndScrolling) {
  EXPECT_EQ(BrowseGrid(Files(0), 4, 2).rows(), 0);
  EXPECT_EQ(BrowseGrid(Files(4), 4, 2).rows(), 1);
  EXPECT_EQ(BrowseGrid(Files(5), 4, 2).rows(), 2);

  BrowseGrid grid(Files(10), 4, 2);  // rows of 4, 4 and 2; two shown
  EXPECT_EQ(grid.rows(), 3);
  EXPECT_EQ(grid.lastTopRow(), 1);
  struct Case {
    int top, x, y, file;
  };
  // Points are relative to the grid, whose cells repeat every 127 pixels across and 161 down. The
  // expected file is (top + y / 161) * 4 + x / 127: for top 0, x 507, y 321 that is row 1, column
  // 3, file 7. With top 1, x 254, y 161 it is 10, one past the last of the ten files, hence -1.
  Case const cases[] = {
      {0, 0, 0, 0},
      {0, 127, 0, 1},
      {0, 126, 160, 0},
      {0, 0, 161, 4},
      {0, 3 * 127 + 126, 321, 7},
      {0, 4 * 127, 0, -1},  // right of the last column
      {0, 0, 2 * 161, -1},  // under the rows shown
      {0, -1, 5, -1},
      {1, 0, 0, 4},
      {1, 127, 161, 9},
      {1, 2 * 127, 161, -1},  // a cell without a file
  };
  for (Case const& c : cases) {
    grid.scrollTo(c.top);
    EXPECT_EQ(grid.fileAt(c.x, c.y), c.file) << "top " << c.top << " at " << c.x << "," << c.y;
  }
  // Scrolling is held between 0 and lastTopRow(), so 5 becomes 1. File 9 is in row 2, column 1;
  // with row 1 at the top its cell starts one row down and one column in, at (127, 161).
  grid.scrollTo(5);
  EXPECT_EQ(grid.topRow(), 1);
  EXPECT_EQ(grid.cellTop(9), 161);
  EXPECT_EQ(grid.cellLeft(9), 127);
  grid.scrollTo(-3);
  EXPECT_EQ(grid.topRow(), 0);
  BrowseGrid few(Files(3), 4, 2);
  few.scrollTo(1);
  EXPECT_EQ(few.topRow(), 0) << "nothing to scroll when every row shows";

  // An index past the end clears the selection instead of keeping the old one.
  grid.select(9);
  EXPECT_EQ(grid.selected(), 9);
  grid.select(10);
  EXPECT_EQ(grid.selected(), -1);
}

// The usable area is the screen less the 22-pixel menu bar, inset by 8.
TEST(BrowseGrid, TheDialogStandsOnScreensOfThreeSizes) {
  struct Case {
    int width, height;
    BrowseLayout want;
  };
  // In these sizes the width is columns * 127 + 18 and the height rows * 161 + 32, with as many of
  // both as the usable area holds. On 640 x 480 that area is 624 x 442: 4 columns take 526 where 5
  // would need 653, and 2 rows take 354 where 3 would need 515. The corner lies 7 pixels left of
  // and above the centred position, as in 8 + (624 - 526) / 2 - 7 = 50.
  Case const cases[] = {
      {640, 480, {4, 2, 50, 67, 526, 354}},
      {1024, 768, {7, 4, 51, 50, 907, 676}},
      {1280, 1024, {9, 5, 52, 97, 1161, 837}},
  };
  for (Case const& c : cases) {
    BrowseLayout const l = browse_layout(8, 30, c.width - 16, c.height - 22 - 16);
    // Both sides become vectors so that one comparison covers all six fields and a failure prints
    // them.
    EXPECT_EQ((std::vector<int>{l.columns, l.visibleRows, l.left, l.top, l.width, l.height}),
              (std::vector<int>{c.want.columns, c.want.visibleRows, c.want.left, c.want.top, c.want.width,
                                c.want.height}))
        << c.width << " x " << c.height;
  }
}

// Runs the real dialog on a headless 640 x 480 screen. A test saves documents into its folder,
// posts mouse and key events or pushes scripted answers, and then calls browser(), which works
// through them; everything therefore has to be queued before that call or from inside a scripted
// answer.
class FileBrowserDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    strings::Table::finalize();
    ASSERT_TRUE(strings::Table::instance().load(SourceDir() + "/resources/locale/en/StringData.xml"));
    platform::DialogHost::setCurrent(&host);
    // The process id keeps test processes that run side by side out of each other's folder.
    // canonical() needs the scratch root to exist already.
    folder = fs::canonical(ScratchRoot()) / ("jot-browse-dialog-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    // The host is a member of the fixture and dies after TearDown, so the global pointer to it is
    // cleared here first.
    platform::DialogHost::setCurrent(nullptr);
    strings::Table::finalize();
    // With an error code, remove_all reports a failure instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // A document of one colour saved in the folder as `name` in `type`.
  void Save(std::string const& name, short height, short width, std::uint32_t colour,
            short type = kSaveNative) {
    // The pixel function captures nothing and reads the colour from this static, which is set anew
    // before each document is made.
    static std::uint32_t painted;
    painted = colour;
    canvas* doc = MakeDocument(height, width, [](short, short) { return painted; });
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(doc, nullptr);
    TKVStringUTF8 path, file;
    path.FromCPtr((folder.string() + "/").c_str());
    file.FromCPtr(name.c_str());
    doc->setPathPOSIX(path);
    doc->setFileName(file);
    set_document_save_type(doc, type);
    EXPECT_EQ(write_out_file(doc, 0, false, false, true, false), 0) << name;
    doc->Dispose();
  }
  // Screen points of the 640 × 480 dialog: its grid's content starts at (51, 68), the scroll
  // bar's down arrow sits at the foot of the bar right of the grid.
  static platform::Point Cell(int row, int column) { return {51 + column * 127 + 63, 68 + row * 161 + 80}; }
  // 50 and 67 are the dialog's left and top on a 640 x 480 screen, as in the layout test above,
  // and 322 is two rows of 161. The arrows come out at (567, 383) and (567, 75), so a change to
  // the layout moves these points too.
  static constexpr platform::Point kDownArrow{50 + 510 + 7, 67 + 1 + 322 - 7};
  static constexpr platform::Point kUpArrow{50 + 510 + 7, 67 + 1 + 7};
  // A press at `at` released at `released`, moving there first.
  void Press(platform::Point at, platform::Point released) {
    // The later events are copies of the earlier ones, so the button carries over and the release
    // takes the move's position. A move is posted only when the two points differ, which is what
    // separates a drag from a click.
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.button = 1;
    down.where = at;
    platform::Event move = down;
    move.type = platform::EventType::MouseMoved;
    move.where = released;
    platform::Event up = move;
    up.type = platform::EventType::MouseUp;
    backend.events().post(down);
    if (released.x != at.x || released.y != at.y) backend.events().post(move);
    backend.events().post(up);
  }
  void Click(platform::Point at) { Press(at, at); }
  void Key(std::uint32_t key) { backend.events().post(testevents::Key(key, 0, char32_t(key))); }

  // The host holds on to the backend, so the backend is declared first: it is built before the
  // host and destroyed after it.
  platform::HeadlessBackend backend{640, 480};
  platform::DialogHost host{backend};
  fs::path folder;
  // The stop alert is replaced by a function that does nothing, so a test that provokes one, say
  // with a damaged file, does not put up an alert.
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short) {}};
};

TEST_F(FileBrowserDialog, PreviewsComeFromSavedDocumentsOnly) {
  Save("Tall.rif", 200, 100, 0xFF3060C0);
  Save("Tall.png", 200, 100, 0xFF3060C0, kSavePng);
  // The surface belongs to the caller, who destroys it below; a file without a preview gives null.
  cairo_surface_t* preview = extract_thumbnail((folder / "Tall.rif").string());
  ASSERT_NE(preview, nullptr);
  // At most 120 pixels, at a step that divides the raster's tiles: half size.
  EXPECT_EQ(cairo_image_surface_get_width(preview), 50);
  EXPECT_EQ(cairo_image_surface_get_height(preview), 100);
  // Cairo asks for a flush before an image surface's memory is read directly.
  cairo_surface_flush(preview);
  auto const* pixels = reinterpret_cast<std::uint32_t const*>(cairo_image_surface_get_data(preview));
  // The stride is in bytes and may include padding, so rows are stepped by it and not by the
  // width. Dividing by 4 turns it into 32-bit pixels.
  int const stride = cairo_image_surface_get_stride(preview) / 4;
  // Row 50, column 25 is the middle of the 50 x 100 preview; the mask drops the alpha byte.
  EXPECT_EQ(pixels[50 * stride + 25] & 0xFFFFFF, 0x3060C0u);
  cairo_surface_destroy(preview);
  EXPECT_EQ(extract_thumbnail((folder / "Tall.png").string()), nullptr) << "no preview in a PNG file";
  EXPECT_EQ(extract_thumbnail((folder / "Gone.rif").string()), nullptr);
  // The file holds just these four bytes, so it starts like a document and ends before any of its
  // fields.
  std::ofstream(folder / "Short.rif") << "RIFF";
  EXPECT_EQ(extract_thumbnail((folder / "Short.rif").string()), nullptr) << "a damaged document";
}

// Ten files in rows of four, two rows shown: each part of the scroll bar brings the last two rows
// up, after which the second cell is page 5.
TEST_F(FileBrowserDialog, TheScrollBarAClickAndReturnChooseAFile) {
  for (int i = 0; i < 10; ++i)
    Save("page " + std::to_string(i) + ".rif", 30, 20, 0xFF000000u | std::uint32_t(i));
  // The thumb is pressed at y 103 and the track at y 368, near its foot. Ten files leave a single
  // row to scroll, so a 200-pixel drag is ample to reach the end.
  platform::Point const thumb{kDownArrow.x, 67 + 1 + 15 + 20}, underThumb{kDownArrow.x, kDownArrow.y - 15};
  struct Case {
    char const* what;
    std::vector<std::pair<platform::Point, platform::Point>> presses;  // pressed at, released at
    std::string chosen;
  } const cases[] = {
      {"nothing scrolled", {}, "page 1.rif"},
      {"the down arrow", {{kDownArrow, kDownArrow}}, "page 5.rif"},
      {"the down arrow, then the up arrow", {{kDownArrow, kDownArrow}, {kUpArrow, kUpArrow}}, "page 1.rif"},
      {"the track under the thumb", {{underThumb, underThumb}}, "page 5.rif"},
      {"the thumb dragged down", {{thumb, {thumb.x, thumb.y + 200}}}, "page 5.rif"},
  };
  // The presses, the click and Return are queued before the dialog opens and handled in that
  // order, so the click meets the grid as the scroll bar left it. Cell (0, 1) is file 1 unscrolled
  // and file 4 + 1 = 5 with the second row on top.
  for (Case const& c : cases) {
    for (auto const& [at, released] : c.presses) Press(at, released);
    Click(Cell(0, 1));
    Key(platform::kKeyReturn);
    std::string chosen;
    ASSERT_TRUE(browser(folder.string(), chosen, false)) << c.what;
    EXPECT_EQ(chosen, c.chosen) << c.what;
  }
  // Shows that the choices came through the browser's own dialog.
  ASSERT_NE(host.recorder().last(), nullptr);
  EXPECT_EQ(host.recorder().last()->templateId, kFileBrowserDialog);
}

TEST_F(FileBrowserDialog, ADoubleClickChoosesEscapeAndAnEmptyCellChooseNothing) {
  // The third character tells the types apart: 'p' in "c.png", 'r' in "b.rif". The files are saved
  // out of order, but the cells are sorted by name: a.rif, b.rif, c.png.
  for (char const* name : {"b.rif", "a.rif", "c.png"})
    Save(name, 30, 20, 0xFF808080, name[2] == 'p' ? kSavePng : kSaveNative);
  // A scripted Cancel waits behind the events of some cases: only a dialog that the events
  // ended does not take it.
  struct Case {
    char const* what;
    std::vector<platform::Point> clicks;
    // Zero means that no key is posted.
    std::uint32_t key;
    bool cancelWaits;
    bool chosen;
    std::string name;
  } const cases[] = {
      {"a double click", {Cell(0, 1), Cell(0, 1)}, 0, true, true, "b.rif"},
      {"two cells clicked quickly", {Cell(0, 0), Cell(0, 1)}, 0, true, false, ""},
      {"a click, then Escape", {Cell(0, 2)}, platform::kKeyEscape, false, false, ""},
      {"a click, then one on a cell without a file", {Cell(0, 0), Cell(0, 3)}, 0, false, false, ""},
      {"Return with nothing selected", {}, platform::kKeyReturn, false, false, ""},
      {"a click and nothing more: OK answers", {Cell(0, 2)}, 0, false, true, "c.png"},
  };
  // `chosen` starts with a marker text, so a dialog that ends without a choice is also shown to
  // leave the caller's string as it was.
  for (Case const& c : cases) {
    for (platform::Point at : c.clicks) Click(at);
    if (c.key) Key(c.key);
    if (c.cancelWaits) host.script().push(platform::DialogAnswer::hit(kBrowseCancel, kFileBrowserDialog));
    std::string chosen = "untouched";
    EXPECT_EQ(browser(folder.string(), chosen, false), c.chosen) << c.what;
    EXPECT_EQ(chosen, c.chosen ? c.name : "untouched") << c.what;
    // After the double click the scripted Cancel is still waiting; left there, it would answer a
    // later case's dialog.
    host.script().clear();
  }
  std::string chosen;
  // No key and no scripted answer follow the click, so the dialog is answered with OK, as in the
  // last case above.
  Click(Cell(0, 0));
  ASSERT_TRUE(browser(folder.string(), chosen, true));
  EXPECT_EQ(chosen, "a.rif") << "native documents only";
}

TEST_F(FileBrowserDialog, AnEmptyFolderShowsNoCellsAndCancels) {
  // Cell (0, 0) has no file in an empty folder, so the click selects nothing and Return has
  // nothing to choose.
  Click(Cell(0, 0));
  Key(platform::kKeyReturn);
  std::string chosen;
  EXPECT_FALSE(browser(folder.string(), chosen, false));
  EXPECT_FALSE(browser((folder / "none").string(), chosen, false));
  // Without a current host the call returns false too; TearDown clears the pointer again, which
  // does no harm.
  platform::DialogHost::setCurrent(nullptr);
  EXPECT_FALSE(browser(folder.string(), chosen, false)) << "no screen to show it on";
}

// The documents cover a tall preview, a wide one, a PNG that has none and a name too long for its
// cell. Sorted by name, Meadow comes third, in the cell clicked.
TEST_F(FileBrowserDialog, LooksLikeItsReference) {
  Save("Harbour at dusk.rif", 160, 90, 0xFF2A4D8F);
  Save("Meadow.rif", 90, 160, 0xFF5C9E3A);
  Save("Sketch.png", 40, 30, 0xFFE0C080, kSavePng);
  Save("A page whose name is far too long for its cell.rif", 100, 100, 0xFFB03030);
  Click(Cell(0, 2));  // Meadow
  platform::DialogAnswer answer;
  answer.templateId = kFileBrowserDialog;
  // The look runs while the dialog is still up, before the Cancel that closes it. The screen is
  // composed first so that its surface holds the dialog as it stands.
  answer.thenLook([&](platform::Dialog&) {
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "file-browser-dialog.png", 24);
  });
  answer.thenHit(kBrowseCancel);
  host.script().push(answer);
  std::string chosen;
  EXPECT_FALSE(browser(folder.string(), chosen, false));
}

// File ▸ Import Page's "Browse…": the folder's pictures by their previews; the cell chosen is
// the file imported, and a browse given up leaves the open dialog to go on.
TEST_F(FileBrowserDialog, ImportPageBrowsesTheFolderByPreviews) {
  // A copy of the global naming, put back at the end of the test, so that later tests in the same
  // process do not use the function installed here.
  fw::FileTypeNaming const naming = fw::file_type_naming();
  // The type is read from the file itself through get_cfs_type and stays 0 if that call sets none.
  fw::file_type_naming().typeOfFile = [](std::string const& path) {
    std::uint32_t type = 0;
    TKVStringUTF8 p;
    p.FromCPtr(path.c_str());
    get_cfs_type(p, &type, false);
    return type;
  };
  // Earlier locations are dropped before the default is set, so that the open dialog starts in the
  // test's folder.
  fw::FileLocationMgr::reset();
  fw::FileLocationMgr::setDefaultFolder(folder.string());
  Save("Page.rif", 30, 20, 0xFF204060);
  Save("Page.png", 40, 50, 0xFF604020, kSavePng);  // sorts first: 'p' before 'r'

  // Two dialogs run, one inside the other: this answer presses the open dialog's extra button, and
  // the next, bound to the browser's template, chooses in the browser that the button opens.
  host.script().push(platform::DialogAnswer::hit(platform::kFileDialogExtra));
  platform::DialogAnswer pick;
  pick.templateId = kFileBrowserDialog;
  // The click is posted once the browser is up. Posted before import_page, it could be taken by
  // the open dialog, which runs first.
  pick.thenLook([&](platform::Dialog&) { Click(Cell(0, 1)); });
  pick.thenHit(kBrowseOK);
  host.script().push(pick);
  canvas* page = import_page(nullptr);
  ASSERT_NE(page, nullptr);
  // The sizes tell the files apart: Page.rif is 30 x 20 and Page.png 40 x 50, so these values
  // prove that the second cell was imported.
  EXPECT_EQ(page->height, 30);
  EXPECT_EQ(page->width, 20);
  page->Dispose();
  // Looks through every dialog recorded so far for an open dialog whose extra item carried the
  // button's text.
  bool offered = false;
  for (platform::DialogRecord const& r : host.recorder().records())
    if (r.templateId == platform::kOpenFileDialogId)
      for (auto const& [item, text] : r.staticTexts)
        offered |= item == platform::kFileDialogExtra && text == "Browse…";
  EXPECT_TRUE(offered) << "the open dialog shows the button";

  // One answer serves the open dialog twice: it presses the browse button, and after the browser
  // has been cancelled it types a path and chooses it. The browser's Cancel is pushed separately,
  // bound to its own template.
  host.script().push(platform::DialogAnswer::hit(platform::kFileDialogExtra)
                         .thenHit(platform::kFileDialogChoose)
                         .type(platform::kFileDialogPath, (folder / "Page.png").string()));
  host.script().push(platform::DialogAnswer::hit(kBrowseCancel, kFileBrowserDialog));
  page = import_page(nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->height, 40) << "the name typed, once the browser was cancelled";
  page->Dispose();
  // The global naming and the file locations outlive the fixture, so both are put back here.
  fw::file_type_naming() = naming;
  fw::FileLocationMgr::reset();
}

}  // namespace
