// Negative: colour inverted with the top bytes kept, twice giving every pixel back; the selection
// limiting it; a mask channel or a layer's transparency inverted in place of colour; one undo step
// that restores exactly; a stop that leaves nothing behind; the token and its line.
#include <gtest/gtest.h>

#include "effects/core/EffectFrame.h"
#include "effects/tonal/Negative.h"
#include "tonal_document.h"

namespace effecttest {
namespace {

// The cases take a copy of the pixels, run do_negative() and compare. Its target is the canvas
// colour unless a channel or a layer's transparency has been selected first.
class NegativeTest : public TonalDocument {};

TEST_F(NegativeTest, ColourIsInvertedTopBytesKeptAndTwiceRestores) {
  Paint();
  // Row 3 gets top bytes from 0 up to 127 that change from column to column, so a lost or inverted
  // top byte would show there.
  for (int x = 0; x < kWidth; ++x) Put(x, 3, (At(x, 3) & 0xFFFFFF) | uint32_t(x & 0x7F) << 24);
  const std::vector<uint32_t> before = All();
  do_negative();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(At(x, y), before[size_t(y * kWidth + x)] ^ 0x00FFFFFFu) << x << "," << y;
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, short(kTokenNegative));
  // This is a second run, not an undo: flipping the same bits again gives the first pixels back.
  do_negative();
  EXPECT_EQ(All(), before);
}

TEST_F(NegativeTest, TheSelectionLimitsTheInversion) {
  struct Case {
    const char* name;
    bool shaped;
  } const cases[] = {{"rectangle", false}, {"shape", true}};
  // Rows 5-19 and columns 10-29; bottom and right are exclusive.
  const Rect r{5, 10, 20, 30};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint();
    if (c.shaped) {
      // Selected (top byte 0) inside r, outside (255) elsewhere; the bounds are wider than r.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const bool in = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
          Put(x, y, (At(x, y) & 0xFFFFFF) | (in ? 0u : 0xFF000000u));
        }
      // The bounds take in the whole document, so only the top bytes can limit the change.
      SelectShape(Rect{0, 0, kHeight, kWidth});
    } else {
      SelectRectangle(r);
    }
    // Copied after the selection is made, because the shaped one is itself written into the top
    // bytes.
    const std::vector<uint32_t> before = All();
    do_negative();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool in = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
        const uint32_t was = before[size_t(y * kWidth + x)];
        ASSERT_EQ(At(x, y), in ? was ^ 0x00FFFFFFu : was) << x << "," << y;
      }
    undo(true);
    EXPECT_EQ(All(), before) << "undo restores exactly";
    // The undo list must be empty again before the next round starts.
    EXPECT_EQ(Frames(), 0);
  }
}

TEST_F(NegativeTest, AMaskChannelIsInvertedInPlaceOfColour) {
  Paint();
  user_mask* channel = Channel(40);
  const std::vector<uint32_t> before = All();
  do_negative();
  EXPECT_EQ(All(), before) << "colour unchanged";
  // 255 - 40 = 215, checked here and at the opposite corner.
  EXPECT_EQ(ChannelAt(channel, 0, 0), 215u);
  EXPECT_EQ(ChannelAt(channel, kWidth - 1, kHeight - 1), 215u);
  undo(true);
  EXPECT_EQ(ChannelAt(channel, 7, 7), 40u);
}

TEST_F(NegativeTest, ALayersTransparencyHasItsTopBytesInverted) {
  layer* l = CurrentLayer(Rect{4, 6, 14, 26}, 0x30123456);
  SelectTransparency(l);
  const std::vector<uint32_t> canvas = All();
  do_negative();
  EXPECT_EQ(LayerAt(l, 0, 0), 0xCF123456u);
  // Here the coordinates are the layer's own. The layer has 10 rows of 20 columns, so (19, 9) is
  // its last pixel. The top byte 0x30 becomes 0xCF and the colour 0x123456 stays.
  EXPECT_EQ(LayerAt(l, 19, 9), 0xCF123456u);
  EXPECT_EQ(All(), canvas) << "the document is not the target";
  undo(true);
  EXPECT_EQ(LayerAt(l, 3, 3), 0x30123456u);
}

TEST_F(NegativeTest, AStopLeavesTheImageTheUndoListAndTheScriptAsTheyWere) {
  Paint();
  const std::vector<uint32_t> before = All();
  log.stopAfter = 5;
  do_negative();
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  // A stopped run must not be recorded, or playing the script would carry out a change the user
  // never got.
  EXPECT_TRUE(Tokens().empty());
  EXPECT_FALSE(effects::aborted);
}

TEST_F(NegativeTest, WithoutADocumentNothingHappens) {
  canvas::main_buffer = nullptr;
  do_negative();
  // The document is put back before the checks, so later code finds it again.
  canvas::main_buffer = doc;
  EXPECT_TRUE(Tokens().empty());
  EXPECT_EQ(Frames(), 0);
}

TEST_F(NegativeTest, TheTokenPrintsParsesAndPlaysBackToTheSamePixels) {
  script_handler const handlers[] = {proc_negative};
  Scripts(handlers);
  Paint();
  const std::vector<uint32_t> before = All();
  SelectRectangle(Rect{2, 2, 12, 40});
  do_negative();
  const std::vector<uint32_t> after = All();
  ASSERT_EQ(Tokens().size(), 1u);
  const Bytes recorded = bytes_of(*recording);
  EXPECT_EQ(recorded, (Bytes{0, 24, 0, 0, 0, 0, 0, 8}));
  EXPECT_EQ(Print(recorded), "negative\n");
  EXPECT_EQ(Parse("negative\r"), recorded);
  // An empty result is how the parser reports a line it refuses.
  EXPECT_TRUE(Parse("negative 3\r").empty()) << "nothing may follow the keyword";
  // Playback must start from the first pixels: run on the inverted ones, it would restore them
  // instead of giving the same result. The selection is still set, so the same rectangle limits
  // it.
  undo(true);
  ASSERT_EQ(All(), before);
  ASSERT_TRUE(Play(recorded));
  EXPECT_EQ(All(), after);
}

}  // namespace
}  // namespace effecttest
