// The clipboard's private scrap: what Copy takes (a selection's pixels, or the current layer),
// what it leaves alone when there is nothing to copy, where Paste puts the copy, and Cut and
// Clear emptying the selected area.
#include <gtest/gtest.h>

#include <cstdint>

#include "ScopedRestore.h"
#include "documents/Clipboard.h"
#include "documents/document_test_support.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"

namespace {

using doctest::AddLayer;
using doctest::MakeDocument;

std::uint32_t PixelOf(picture* p, short v, short h) {
  std::uint32_t value = 0;
  RIP_pb_get(p->plane(kColourPlane), v, h, 1, &value);
  return value;
}

// A 100 x 80 document whose pixel is its position, with paper colour white; current while it lives.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = MakeDocument(80, 100, [](short v, short h) { return std::uint32_t(v << 8 | h); });
    ASSERT_NE(doc, nullptr);
    doc->paper_color = 0x00FFFFFF;
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    dispose_scrap();
    canvas::main_buffer = nullptr;
    dispose_picture(doc);
  }
  void SelectRectangle(Rect r) {
    doc->selection_active = true;
    doc->rectangle_selection = 1;
    doc->effect_rect = r;
  }
  layer* Scrap() { return static_cast<layer*>(clipboard_state.scrap_cruiser); }

  canvas* doc = nullptr;
  ScopedRestore<ClipboardState> restore{clipboard_state};
};

TEST_F(ClipboardTest, NothingToCopyLeavesTheScrapAlone) {
  EXPECT_FALSE(copy()) << "no selection and no current layer";
  EXPECT_EQ(clipboard_state.scrap_cruiser, nullptr);
  SelectRectangle({10, 20, 30, 60});
  ASSERT_TRUE(copy());
  cruiser* kept = clipboard_state.scrap_cruiser;
  doc->selection_active = false;
  EXPECT_FALSE(copy());
  EXPECT_EQ(clipboard_state.scrap_cruiser, kept) << "the earlier scrap is still there";
  canvas::main_buffer = nullptr;
  EXPECT_FALSE(copy()) << "no document";
  EXPECT_EQ(clipboard_state.scrap_cruiser, kept);
}

TEST_F(ClipboardTest, CopyTakesTheSelectedPixelsOfTheDocument) {
  SelectRectangle({10, 20, 30, 60});
  ASSERT_TRUE(copy());
  layer* scrap = Scrap();
  ASSERT_NE(scrap, nullptr);
  EXPECT_EQ(scrap->width, 40);
  EXPECT_EQ(scrap->height, 20);
  EXPECT_EQ(scrap->origin_v, 10);
  EXPECT_EQ(scrap->origin_h, 20);
  EXPECT_EQ(PixelOf(scrap, 0, 0) & 0xFFFFFF, std::uint32_t(10 << 8 | 20));
  EXPECT_EQ(PixelOf(scrap, 19, 39) & 0xFFFFFF, std::uint32_t(29 << 8 | 59));
}

TEST_F(ClipboardTest, CopyWithoutASelectionTakesTheCurrentLayerWhole) {
  layer* l = AddLayer(doc, 5, 6, 10, 12, 0x00336699);
  doc->current_layer = l;
  ASSERT_TRUE(copy());
  layer* scrap = Scrap();
  ASSERT_NE(scrap, nullptr);
  EXPECT_NE(static_cast<cruiser*>(scrap), static_cast<cruiser*>(l)) << "a copy, the layer stays";
  EXPECT_EQ(scrap->width, 12);
  EXPECT_EQ(PixelOf(scrap, 3, 3) & 0xFFFFFF, 0x336699u);
}

TEST_F(ClipboardTest, PasteGoesWhereItIsAskedToGo) {
  SelectRectangle({10, 20, 30, 60});
  ASSERT_TRUE(copy());
  doc->selection_active = false;
  doc->picture_center[0] = 50 << 16;  // h
  doc->picture_center[1] = 40 << 16;  // v
  const struct {
    const char* what;
    bool atPosition, inPlace;
    short left, top;
    Rect expected;
  } cases[] = {
      {"centred in the view", false, false, 0, 0, {30, 30, 50, 70}},
      {"at a position", true, false, 3, 7, {7, 3, 27, 43}},
      {"in place", false, true, 0, 0, {10, 20, 30, 60}},
  };
  for (const auto& c : cases) {
    clipboard_state.paste_in_register = c.inPlace;
    ASSERT_TRUE(paste(c.atPosition, c.left, c.top)) << c.what;
    clipboard_state.paste_in_register = false;
    cruiser* pasted = doc->current_layer;
    ASSERT_NE(pasted, nullptr) << c.what;
    EXPECT_EQ(pasted->bounds.top, c.expected.top) << c.what;
    EXPECT_EQ(pasted->bounds.left, c.expected.left) << c.what;
    EXPECT_EQ(pasted->bounds.bottom, c.expected.bottom) << c.what;
    EXPECT_EQ(pasted->bounds.right, c.expected.right) << c.what;
    EXPECT_NE(pasted, clipboard_state.scrap_cruiser) << "the scrap stays for the next paste";
  }
  dispose_scrap();
  EXPECT_FALSE(paste(false, 0, 0)) << "nothing to paste";
}

TEST_F(ClipboardTest, CutEmptiesTheSelectionWithPaperAndUndoBringsItBack) {
  SelectRectangle({10, 20, 30, 60});
  ASSERT_TRUE(cut());
  ASSERT_NE(Scrap(), nullptr);
  EXPECT_EQ(PixelOf(Scrap(), 0, 0) & 0xFFFFFF, std::uint32_t(10 << 8 | 20)) << "the scrap has the old pixels";
  EXPECT_EQ(PixelOf(doc, 15, 25) & 0xFFFFFF, 0xFFFFFFu) << "paper where the selection was";
  EXPECT_EQ(PixelOf(doc, 9, 25) & 0xFFFFFF, std::uint32_t(9 << 8 | 25)) << "outside untouched";
  EXPECT_TRUE(doc->changed);
  undo(false);
  EXPECT_EQ(PixelOf(doc, 15, 25) & 0xFFFFFF, std::uint32_t(15 << 8 | 25));
}

TEST_F(ClipboardTest, ClearOnALayerMakesTheSelectionTransparent) {
  layer* l = AddLayer(doc, 0, 0, 40, 40, 0x00112233);
  doc->current_layer = l;
  SelectRectangle({5, 5, 10, 10});
  clear(doc);
  EXPECT_EQ(PixelOf(l, 6, 6) >> 24, 0xFFu) << "transparent inside";
  EXPECT_EQ(PixelOf(l, 20, 20), 0x00112233u) << "outside untouched";
  EXPECT_EQ(clipboard_state.scrap_cruiser, nullptr) << "Clear copies nothing";
}

}  // namespace

namespace {

TEST(ClipboardText, TextGoesToTheClipboardUpToItsEndAndComesBackAsACopy) {
  const struct {
    const char* written;
    std::string read;
  } cases[] = {
      {"Harbour at dusk", "Harbour at dusk"},
      {"two\nlines – with a dash", "two\nlines – with a dash"},
      {"", ""},
      {nullptr, ""},  // no text clears it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    ASSERT_TRUE(write_text_scrap("something before"));
    EXPECT_TRUE(write_text_scrap(c.written));
    EXPECT_EQ(read_text_scrap(), c.read);
  }
  const char withZero[] = "stops\0here";
  ASSERT_TRUE(write_text_scrap(withZero));
  EXPECT_EQ(read_text_scrap(), "stops");
}

}  // namespace
