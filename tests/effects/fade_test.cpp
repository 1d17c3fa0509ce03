// Fade: a channel's step toward its saved value at chosen amounts; 100 % giving back the image
// before the change with the step kept for Undo; 0 % changing nothing but still recorded; only
// what the change saved moving, the present selection kept on the document and all four bytes
// moving on a layer; frames that cannot be faded; and the token's line and its play-back.
#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "effects/tonal/Fade.h"
#include "effects/tonal/Negative.h"
#include "picture/model/UndoFrame.h"
#include "tonal_document.h"

namespace effecttest {
namespace {

class FadeTest : public TonalDocument {
 protected:
  ScopedRestore<short> amount_{undo_percentage};
};

TEST_F(FadeTest, AChannelStepsTowardItsSavedValue) {
  struct Case {
    double fraction;
    int current, saved, want;
  } const cases[] = {
      {0.5, 0, 255, 127}, {0.5, 255, 0, 127}, {0.0, 10, 200, 10},    {1.0, 0, 255, 255},
      {1.0, 255, 0, 0},   {1.0, 17, 18, 18},  {0.25, 100, 200, 125}, {0.75, 200, 100, 125},
  };
  for (const Case& c : cases) {
    const unsigned t = unsigned(c.fraction * 65535 + 0.5);
    EXPECT_EQ(fade_channel(c.current, c.saved, t), c.want)
        << c.fraction << " " << c.current << "->" << c.saved;
  }
  // The whole way back is exact for every pair.
  for (int c = 0; c < 256; c += 5)
    for (int s = 0; s < 256; s += 3) ASSERT_EQ(fade_channel(c, s, 65535), s) << c << "->" << s;
}

TEST_F(FadeTest, AllTheWayBackRestoresTheImageAndKeepsTheStepForUndo) {
  Paint();
  const std::vector<uint32_t> before = All();
  do_negative();
  ASSERT_EQ(Frames(), 1);
  ASSERT_TRUE(partial_undo(1.0));
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 1) << "fade opens no step of its own";
  undo(false);
  EXPECT_EQ(All(), before);
}

TEST_F(FadeTest, HalfWayMovesOnlyWhatTheChangeSavedAndKeepsThePresentSelection) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, 0x00000000u);
  SelectRectangle(Rect{5, 5, 15, 25});
  do_negative();
  doc->selection_active = 0;
  // The selection bytes changed after the effect stay as they are now.
  Put(7, 7, 0x40FFFFFFu);
  undo_percentage = 50;
  ASSERT_TRUE(partial_undo(0.5));
  EXPECT_EQ(At(7, 7), 0x407F7F7Fu);
  EXPECT_EQ(At(10, 10), 0x007F7F7Fu);
  EXPECT_EQ(At(30, 30), 0u) << "outside the selection nothing was changed to take back";
}

TEST_F(FadeTest, OnALayerAllFourBytesMove) {
  layer* l = CurrentLayer(Rect{4, 6, 14, 26}, 0x30123456);
  SelectTransparency(l);
  do_negative();  // the layer's transparency: 0x30 becomes 0xCF
  ASSERT_EQ(LayerAt(l, 2, 2), 0xCF123456u);
  ASSERT_TRUE(partial_undo(1.0));
  EXPECT_EQ(LayerAt(l, 2, 2), 0x30123456u);
}

TEST_F(FadeTest, FramesThatCannotBeFadedAreLeftAlone) {
  Paint();
  EXPECT_EQ(fadeable_frame(doc), nullptr) << "no step at all";
  EXPECT_FALSE(partial_undo(0.5));
  // A step that saved a mask channel's store.
  Channel(40);
  do_negative();
  ASSERT_EQ(Frames(), 1);
  EXPECT_EQ(fadeable_frame(doc), nullptr);
  const std::vector<uint32_t> before = All();
  EXPECT_FALSE(partial_undo(1.0));
  EXPECT_EQ(All(), before);
  // A step that is not a pixel step.
  undo(true);
  doc->selected_mask = nullptr;
  ASSERT_TRUE(init_other_undo(doc, kUndoLayerOptions, 1, false));
  EXPECT_EQ(fadeable_frame(doc), nullptr);
}

TEST_F(FadeTest, TheLinePrintsParsesAndPlaysBack) {
  script_handler const handlers[] = {proc_negative, proc_fade};
  Scripts(handlers);
  struct Case {
    const char* line;
    const char* printed;
  } const cases[] = {{"fade 30\r", "fade 30\n"}, {"fade 0\r", "fade 0\n"}, {"fade 250\r", "fade 100\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes token = Parse(c.line);
    ASSERT_EQ(token.size(), 10u);
    EXPECT_EQ(Print(token), c.printed);
  }
  // A fade needs a document only: one without layers must not pass it over.
  EXPECT_EQ(script_tables()->to_table[kTokenFade].requirements, kNeedsDocument);
  EXPECT_TRUE(Parse("fade\r").empty());
  EXPECT_TRUE(Parse("fade 30 40\r").empty());

  // With no step to fade the token is passed over and playback goes on.
  Paint();
  const std::vector<uint32_t> before = All();
  EXPECT_TRUE(Play(Parse("fade 50\r")));
  EXPECT_EQ(All(), before);
  EXPECT_TRUE(Tokens().empty());

  // 0 % changes no pixel and is still recorded; the script plays back to the same pixels.
  ASSERT_TRUE(Play(Parse("negative\r")));
  const std::vector<uint32_t> negative = All();
  ASSERT_TRUE(Play(Parse("fade 0\r")));
  EXPECT_EQ(All(), negative);
  ASSERT_TRUE(Play(Parse("fade 40\r")));
  const std::vector<uint32_t> faded = All();
  const Bytes recorded = bytes_of(*recording);
  EXPECT_EQ(Print(recorded), "negative\nfade 0\nfade 40\n");
  undo(true);
  ASSERT_EQ(All(), before);
  ASSERT_TRUE(Play(recorded));
  EXPECT_EQ(All(), faded);
}

}  // namespace
}  // namespace effecttest
