// A new category from the picture: the icon squeezed from the whole picture or the selection,
// the folder made beside it, the overwrite question honoured, and nothing without a document.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ScratchRoot.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/BrushStyleCapture.h"
#include "brushlibrary/variants/PenPictures.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"
#include "selection/SelectionEffect.h"

namespace fs = std::filesystem;

namespace {

// The base folder hook returns this string, which SetUp points at the test's own scratch folder.
std::string g_user;
int g_questions = 0;
bool g_answer = true;

// The length byte comes first, so the text may be at most 255 characters long.
std::string pascal(std::string const& s) { return std::string(1, char(s.size())) + s; }
// The pointer borrows the string's storage. A temporary passed here lives until the end of the
// full expression, long enough for the call it is used in but not for keeping the pointer.
unsigned char const* P(std::string const& s) { return reinterpret_cast<unsigned char const*>(s.data()); }

class BrushStyleCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string,
    // and it holds the real folder name afterwards.
    std::string pattern = (ScratchRoot() / "capXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    g_user = root_.string();
    // The hooks and the library name are saved before they are replaced; TearDown puts these
    // copies back.
    saved_disk_ = brush_disk_hooks();
    brush_disk_hooks().base_folder = [](ContentDomain) { return g_user; };
    brush_disk_hooks().brushes_folder_name = [] { return std::string("Brushes"); };
    std::memcpy(saved_library_, brush_library_name, sizeof saved_library_);
    std::string const lib = pascal("Mine");
    // Five bytes are copied, the length 4 and the letters of Mine. Whatever follows in the array
    // is cut off by the length byte.
    std::memcpy(brush_library_name, lib.data(), lib.size());
    brush_style_hooks().replace_icon_question = [] {
      ++g_questions;
      return g_answer;
    };
    g_questions = 0;
    g_answer = true;
    // Left half red, right half blue.
    doc_ = make_picture(40, 80, TKVStringUTF8("cap"), 0x000000FF, false);
    ASSERT_NE(doc_, nullptr);
    // Rect lists top, left, bottom, right. The picture is 40 rows by 80 columns, so this covers
    // its left half and the blue fill remains in columns 40 to 79.
    Rect const left{0, 0, 40, 40};
    std::vector<uint32_t> red(40 * 40, 0x00FF0000);
    ASSERT_TRUE(static_cast<IPictureDatabase*>(doc_->color_db)->pb_put_rect(&left, red.data()));
    canvas::main_buffer = doc_;
  }
  void TearDown() override {
    // The global pointer is cleared before the picture is deleted, so it never points at freed
    // memory.
    canvas::main_buffer = nullptr;
    delete doc_;
    brush_style_hooks() = BrushStyleHooks{};
    brush_disk_hooks() = saved_disk_;
    std::memcpy(brush_library_name, saved_library_, sizeof saved_library_);
    fs::remove_all(root_);
  }
  fs::path icon() const { return root_ / "Brushes" / "Mine" / "Pens.jpg"; }
  fs::path folder() const { return root_ / "Brushes" / "Mine" / "Pens"; }
  // Reads the icon back from disk and returns one pixel. The decoded buffer belongs to the caller
  // and is released with free; when decoding yields no buffer the answer is 0, after the failed
  // expectations have been recorded.
  uint32_t icon_pixel(int row, int column) {
    short rows = 0, columns = 0;
    uint32_t* px = nullptr;
    EXPECT_EQ(open_JPEG_icon_to_memory(rows, columns, px, icon().string(), false), 0);
    EXPECT_EQ(rows, kCategoryIconSide);
    EXPECT_EQ(columns, kCategoryIconSide);
    uint32_t const p = px ? px[row * columns + column] : 0;
    std::free(px);
    return p;
  }

  fs::path root_;
  BrushDiskHooks saved_disk_;
  unsigned char saved_library_[64]{};
  canvas* doc_ = nullptr;
};

// JPEG is lossy, so each of the three colour channels may differ by up to 8: 0xF80005 still counts
// as 0xFF0000. The top byte is not compared.
bool near_colour(uint32_t a, uint32_t b) {
  for (int s : {16, 8, 0})
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 8) return false;
  return true;
}

TEST_F(BrushStyleCapture, WithoutASelectionTheWholePictureIsSqueezed) {
  ASSERT_TRUE(save_brush_style(P(pascal("Pens"))));
  EXPECT_TRUE(fs::is_directory(folder()));
  EXPECT_TRUE(near_colour(icon_pixel(15, 3), 0xFF0000));
  // Column 26 would still be red if the picture were cropped at its own scale, since blue begins
  // at column 40; blue here shows that the full width was squeezed in.
  EXPECT_TRUE(near_colour(icon_pixel(15, 26), 0x0000FF));
  EXPECT_EQ(g_questions, 0);
}

TEST_F(BrushStyleCapture, TheSelectionBoundsAloneAreTaken) {
  doc_->selection_active = 1;
  doc_->rectangle_selection = 1;
  // A rectangular selection's working rectangle, as the rectangle tool leaves it.
  doc_->selection_bounds = doc_->effect_rect = Rect{10, 50, 30, 70};  // all blue
  // Each flag starts as the opposite of what is expected, so the call has to write all three.
  bool layer = true, rect = false, whole = true;
  is_selection_effect(doc_, &rect, &layer, nullptr, &whole, false);
  Rect const area = selection_capture_area(doc_);
  EXPECT_TRUE(area.bottom > area.top && area.right > area.left);
  EXPECT_FALSE(layer);
  EXPECT_TRUE(rect);
  EXPECT_FALSE(whole);
  EXPECT_EQ(doc_->effect_rect.left, 50);
  ASSERT_TRUE(save_brush_style(P(pascal("Pens"))));
  // The whole picture would give red at this corner, so blue shows that the capture began at the
  // selection.
  EXPECT_TRUE(near_colour(icon_pixel(2, 2), 0x0000FF));

  // A selection wholly outside the picture leaves nothing to capture.
  doc_->selection_bounds = doc_->effect_rect = Rect{50, 90, 60, 100};
  // The rectangle starts at row 50 and column 90, past the 40 rows and 80 columns, so its overlap
  // with the picture is empty.
  Rect const outside = selection_capture_area(doc_);
  EXPECT_FALSE(outside.bottom > outside.top && outside.right > outside.left);
}

TEST_F(BrushStyleCapture, AnExistingIconIsKeptWhenTheUserSaysSo) {
  ASSERT_TRUE(save_brush_style(P(pascal("Pens"))));
  // The folder from the first save is removed so that its absence at the end shows the second save
  // did not make it again.
  fs::remove_all(folder());
  auto const before = fs::last_write_time(icon());
  g_answer = false;
  // A refusal is the user's choice and not a failure, so the result is still true.
  EXPECT_TRUE(save_brush_style(P(pascal("Pens"))));
  EXPECT_EQ(g_questions, 1);
  EXPECT_EQ(fs::last_write_time(icon()), before);
  EXPECT_FALSE(fs::exists(folder()));  // cancelled: no folder either
}

TEST_F(BrushStyleCapture, NothingIsMadeWithoutADocumentOrWithABadKey) {
  canvas::main_buffer = nullptr;
  // With no picture there is nothing to do and the call still reports success, unlike a bad key,
  // which reports false.
  EXPECT_TRUE(save_brush_style(P(pascal("Pens"))));
  EXPECT_FALSE(fs::exists(root_ / "Brushes"));
  canvas::main_buffer = doc_;
  for (char const* key : {"a/b", "..", "."}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(save_brush_style(P(pascal(key))));
  }
  // Even the outer folder is absent, so a key is refused before anything is created on disk.
  EXPECT_FALSE(fs::exists(root_ / "Brushes"));
}

}  // namespace
