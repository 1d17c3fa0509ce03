// The Layers menu's digital-watercolour commands and the dialog that dries wet paint before an
// operation that cannot keep it: drying merges the wet plane into the document as one undoable
// step; the dialog asks (alert 146), and a refusal changes nothing.

#include <gtest/gtest.h>

#include <vector>

#include "AlertRecorder.h"
#include "app/brushes/WetMediaCommands.h"
#include "brushengine/wet/DigitalWet.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"

namespace {

class Decliner : public AlertRecorder {
 public:
  short show(AlertKind kind, short id, const AlertTexts& texts) override {
    AlertRecorder::show(kind, id, texts);
    return 2;
  }
};

class WetMediaCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(4));
    doc = make_picture(60, 80, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    canvas::main_buffer = doc;
    ASSERT_TRUE(brush_wet::ensure_digital_wet(doc));
    const uint32_t paint = 0xFF00FFFFu;  // full coverage of cyan: takes the red out
    doc->wet_db->pb_put(10, 20, 1, &paint);
    brush_wet::digital_wet_of(doc)->SetWetRect(doc);
  }
  void TearDown() override {
    SetAlertPresenter(nullptr);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
  }
  uint32_t colour(int x, int y) { return doc->color_db->GetPixel(y, x); }
  uint32_t wet(int x, int y) { return doc->wet_db->GetPixel(y, x); }
  canvas* doc = nullptr;
};

TEST_F(WetMediaCommands, DryingTheDocumentIsOneUndoableStep) {
  CMDDryCanvas(CMDParams(0, 0, true));
  EXPECT_EQ((colour(20, 10) >> 16) & 0xFF, 0u);
  EXPECT_EQ(colour(20, 10) & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(wet(20, 10), 0u);
  EXPECT_TRUE(brush_wet::digital_wet_of(doc)->AllDry());
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 65);
}

TEST_F(WetMediaCommands, TheDialogDriesForGoodOrChangesNothing) {
  Decliner no;
  SetAlertPresenter(&no);
  EXPECT_FALSE(dry_digital_wet_dialog(doc, true));
  EXPECT_EQ(no.shown, std::vector<short>{146});
  EXPECT_NE(doc->digital_wet, nullptr);
  EXPECT_EQ(wet(20, 10), 0xFF00FFFFu);
  EXPECT_EQ(colour(20, 10), 0x00FFFFFFu);

  AlertRecorder yes;
  SetAlertPresenter(&yes);
  EXPECT_TRUE(dry_digital_wet_dialog(doc, true));
  EXPECT_EQ(yes.shown, std::vector<short>{146});
  EXPECT_EQ(doc->digital_wet, nullptr);
  EXPECT_EQ(wet(20, 10), 0u);
  EXPECT_EQ((colour(20, 10) >> 16) & 0xFF, 0u);
  // Without asking, and without wet paint, it only says go on.
  EXPECT_TRUE(dry_digital_wet_dialog(doc, false));
  EXPECT_EQ(yes.shown.size(), 1u);
}

}  // namespace
