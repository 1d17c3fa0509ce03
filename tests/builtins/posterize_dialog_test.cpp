// The posterize layer's dialog, answered headless: levels typed with a live preview, OK off while
// the text is not 2 to 128, OK as one undo step only when the levels changed, Cancel leaving the
// record and the pixels as they were.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "builtins/posterize/Posterize.h"
#include "builtins_fixture.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "plugins/PluginLayers.h"

using namespace builtintest;

namespace {

// Runs the posterize dialog from scripted answers and compares three things afterwards: the
// layer's pixels, its stored record and the undo checkpoint. A script types into the levels field,
// may look at the open dialog to catch the live preview, and ends on OK (item 1) or Cancel (item
// 2). Each answer is pushed before pf_options, which runs the dialog to its end.
class PosterizeDialog : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    ASSERT_NE(dialogs.resources, -1);
  }
  // The layer shows the document posterized to `levels`.
  static std::string Shows(cruiser_plugin* l, short levels) {
    // The answer is empty when every pixel fits, otherwise it names the first that does not. The
    // table comes from the layer's own code, so this proves that it is applied to the picture
    // beneath, not that its entries are right.
    std::array<uint8_t, 256> t;
    Posterize::compute_posterize_table(t, levels);
    for (int v = 0; v < kDocHeight; ++v)
      for (int h = 0; h < kDocWidth; ++h) {
        uint32_t const p = Under(v, h);
        uint32_t const want =
            uint32_t(t[p >> 16 & 0xFF]) << 16 | uint32_t(t[p >> 8 & 0xFF]) << 8 | t[p & 0xFF];
        if (picturetest::get_pixel(l, kColourPlane, v, h) != want)
          return std::to_string(v) + "," + std::to_string(h) + " not at " + std::to_string(levels);
      }
    return {};
  }

  HeadlessDialogs dialogs;
  // Refers into the member above, which therefore has to be declared first.
  platform::DialogHost& host = dialogs.host;
};

// The record is the levels as two big-endian bytes: 128 is {0, 128}.
std::vector<uint8_t> Stored(short levels) { return {uint8_t(levels >> 8), uint8_t(levels)}; }

TEST_F(PosterizeDialog, TypedLevelsPreviewAndOkRecordsOneStepOnlyForAChange) {
  struct Case {
    const char* typed;
    bool ok_enabled;
    short after;
    bool step;
  };
  Case const cases[] = {
      {"2", true, 2, true},     {"128", true, 128, true}, {"1", false, 8, false},
      {"129", false, 8, false}, {"8", true, 8, false},    {"x4", false, 8, false},
  };
  for (Case const& c : cases) {
    // A new document for each case, so that no layer or undo step is left from the one before.
    NewDocument();
    cruiser_plugin* l = MakeLayer(KindOf(Posterize::kIdentifier), Stored(8));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(Render(l), 0);
    void* const before = get_undo_checkpoint();
    // Starts as the opposite of what is expected, so a look that never runs fails the case; the
    // preview's starting text does the same.
    bool enabled = !c.ok_enabled;
    std::string preview = "not looked at";
    host.script().push(platform::DialogAnswer::hit(3, 15340)
                           .type(3, c.typed)
                           .thenLook([&](platform::Dialog& d) {
                             enabled = d.itemEnabled(1);
                             preview = Shows(l, c.after);
                           })
                           .thenHit(1));
    EXPECT_EQ(pf_options(l), 0);
    EXPECT_TRUE(host.script().empty());
    EXPECT_EQ(enabled, c.ok_enabled) << c.typed;
    EXPECT_EQ(preview, "") << c.typed << ": the preview while the dialog is up";
    // A refused text leaves the stored 8 in place.
    EXPECT_EQ(Record(l), Stored(c.after)) << c.typed;
    EXPECT_EQ(Shows(l, c.after), "") << c.typed;
    // Typing 8 over 8 is valid and OK is on, yet nothing changed, so no undo step may appear.
    EXPECT_EQ(get_undo_checkpoint() != before, c.step) << c.typed;
  }
}

TEST_F(PosterizeDialog, AnInvalidTextAfterAValidOneKeepsTheLastValidLevels) {
  cruiser_plugin* l = MakeLayer(KindOf(Posterize::kIdentifier), Stored(8));
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(Render(l), 0);
  std::string preview = "not looked at";
  // Typing 4 previews at once. The text is then set to 200 behind the dialog's back, and the hit
  // on item 3 makes the dialog read it.
  host.script().push(platform::DialogAnswer::hit(3, 15340)
                         .type(3, "4")
                         .thenLook([](platform::Dialog& d) { d.setItemText(3, "200"); })
                         .thenHit(3)
                         .thenLook([&](platform::Dialog&) { preview = Shows(l, 4); })
                         .thenHit(1));
  EXPECT_EQ(pf_options(l), 0);
  EXPECT_EQ(preview, "");
  // Neither the 200 in the field nor the 8 from the start is kept, but the last levels that were
  // valid.
  EXPECT_EQ(Record(l), Stored(4));
}

TEST_F(PosterizeDialog, CancelLeavesRecordAndPixelsAsTheyWere) {
  cruiser_plugin* l = MakeLayer(KindOf(Posterize::kIdentifier), Stored(8));
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(Render(l), 0);
  void* const before = get_undo_checkpoint();
  // The 3 has already been previewed when Cancel comes, so the pixels must be put back as well as
  // the record.
  host.script().push(platform::DialogAnswer::hit(3, 15340).type(3, "3").thenHit(2));
  EXPECT_EQ(pf_options(l), 0);
  EXPECT_EQ(Record(l), Stored(8));
  EXPECT_EQ(Shows(l, 8), "");
  // Previewing and cancelling must not leave an undo step.
  EXPECT_EQ(get_undo_checkpoint(), before);
}

}  // namespace
