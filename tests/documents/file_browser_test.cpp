// The file browser's parts: the name order (bytes compared as signed values), the grid's layout
// on a screen, the scaling of previews, the folder's scan with each file's size and format.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/files/FileBrowser.h"
#include "documents/saving/SafeSave.h"
#include "documents/saving/SaveOptions.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;

// Checks the browser's order, layout and preview arithmetic with fixed tables, and its folder scan
// against real files in a scratch folder. The scan test saves one document in two formats, adds
// files that must be skipped or listed without a size, then turns the scanned entries into size
// lines.
TEST(FileBrowser, NamesSortBySignedBytesShorterFirst) {
  struct Case {
    std::string a, b;
    bool aFirst;
  };
  // Equal names must give false, because a sort needs a strict order. Upper case is not folded:
  // 'Z' (90) comes before 'a' (97).
  Case const cases[] = {
      {"abc", "abd", true},
      {"abd", "abc", false},
      {"ab", "abc", true},
      {"abc", "ab", false},
      {"\xC3\xA9t\xC3\xA9", "et", true},  // 0xC3 is negative as a signed byte
      {"Zebra", "apple", true},
      {"same", "same", false},
  };
  for (Case const& c : cases) EXPECT_EQ(file_gtr(c.a, c.b), c.aFirst) << c.a << " / " << c.b;
}

TEST(FileBrowser, TheGridFillsTheScreen) {
  // A 1024 × 768 monitor less a 22-pixel menu bar, inset by 8.
  BrowseLayout const l = browse_layout(8, 30, 1024 - 16, 768 - 22 - 16);
  // Seven columns take 7 * 127 = 889 of the 1008 pixels; an eighth would need 1016.
  EXPECT_EQ(l.columns, 7);
  EXPECT_EQ(l.visibleRows, (730 - 30) / 161);
  EXPECT_EQ(l.width, 7 * 127 + 18);
  EXPECT_EQ(l.height, l.visibleRows * 161 + 32);
  EXPECT_EQ(l.left, 8 + (1008 - 7 * 127 - 32) / 2);
  EXPECT_EQ(l.top, 30 + (730 - l.visibleRows * 161 - 46) / 2);
  short w = 0, h = 0;
  get_browse_size(w, h);
  EXPECT_EQ(w, 127);
  EXPECT_EQ(h, 161);
}

TEST(FileBrowser, PreviewsFillTheSquareAlongTheirLongerSide) {
  struct Case {
    int width, height;
    PreviewPlace want;
  };
  // The longer side becomes 120 and the other is scaled and centred: 40 x 400 gives 120 * 40 / 400
  // = 12 wide, at (120 - 12) / 2 = 54. Small pictures are enlarged, a side that would round to 0
  // stays 1, and an empty picture gives an empty place.
  Case const cases[] = {
      {40, 400, {54, 0, 12, 120}}, {400, 40, {0, 54, 120, 12}}, {300, 300, {0, 0, 120, 120}},
      {60, 30, {0, 30, 120, 60}},  {1, 1000, {59, 0, 1, 120}},  {0, 10, {0, 0, 0, 0}},
  };
  for (Case const& c : cases) {
    PreviewPlace const p = place_preview(c.width, c.height);
    EXPECT_EQ((std::vector<int>{p.left, p.top, p.width, p.height}),
              (std::vector<int>{c.want.left, c.want.top, c.want.width, c.want.height}))
        << c.width << " x " << c.height;
  }
}

// Each string starts with its length byte, 10 for the format. The arrays are static because the
// caller receives a pointer to them.
unsigned char const* SizeLine(short list, short index) {
  static unsigned char const format[] = "\x0a^1 x ^2 ^3";
  static unsigned char const png[] = "\x03PNG";
  static unsigned char const native[] = "\x06Native";
  if (list != 1) return nullptr;
  return index == 154 ? format : index == 155 ? png : index == 105 ? native : nullptr;
}

TEST(FileBrowser, TheScanListsImagesWithTheirSizeInNameOrder) {
  fs::path const root = fs::canonical(ScratchRoot()) / ("jot-browse-" + std::to_string(::getpid()));
  // A folder with an image's extension must not be listed.
  fs::create_directories(root / "folder.png");
  static std::vector<short> alerts;
  ScopedHook<void (*)(short)> alert{picture_hooks().stop_alert, [](short id) { alerts.push_back(id); }};
  // The height comes first: the scan below reports 20 wide and 30 high.
  canvas* doc = MakeDocument(30, 20, [](short, short) { return 0xFF000000u; });
  TKVStringUTF8 folder;
  folder.FromCPtr((root.string() + "/").c_str());
  doc->setPathPOSIX(folder);
  // Saved in reverse name order, so a scan that kept the order of creation would fail.
  for (auto [type, name] : {std::pair{kSaveNative, "b.rif"}, std::pair{kSavePng, "a.png"}}) {
    TKVStringUTF8 n;
    n.FromCPtr(name);
    doc->setFileName(n);
    set_document_save_type(doc, type);
    ASSERT_EQ(write_out_file(doc, 0, false, false, true, false), 0);
  }
  doc->Dispose();
  std::ofstream(root / "notes.txt") << "text";
  // Only the eight signature bytes are written, so the format is recognisable but there is no size
  // to read.
  std::ofstream(root / "broken.png") << "\x89PNG\r\n\x1a\n";
  std::ofstream(root / ".hidden.png") << "\x89PNG\r\n\x1a\n";

  std::vector<BrowseFile> const all = scan_browse_folder(root.string(), false);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name, "a.png");
  EXPECT_EQ(all[1].name, "b.rif");
  EXPECT_EQ(all[2].name, "broken.png");
  EXPECT_EQ(all[0].width, 20);
  EXPECT_EQ(all[0].height, 30);
  EXPECT_EQ(all[1].width, 20);
  EXPECT_EQ(all[1].height, 30);
  EXPECT_EQ(all[2].width, 0) << "a header that cannot be read is listed at 0 x 0";
  std::vector<BrowseFile> const native = scan_browse_folder(root.string(), true);
  ASSERT_EQ(native.size(), 1u);
  EXPECT_EQ(native[0].name, "b.rif");
  EXPECT_TRUE(scan_browse_folder((root / "none").string(), false).empty());

  SetIndexStringSource(SizeLine);
  EXPECT_EQ(browse_size_line(all[0]), "30 x 20 PNG");
  EXPECT_EQ(browse_size_line(all[1]), "30 x 20 Native");
  // The source is global, so it is cleared before other tests run.
  SetIndexStringSource(nullptr);
  fs::remove_all(root);
}

}  // namespace
