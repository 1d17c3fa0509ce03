// The brightness-and-contrast layer's dialog, answered headless: the sliders preview in the layer,
// Reset puts the opening values back, OK untouched records nothing, Cancel leaves the record's
// values and the pixels as they were.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "builtins/brightness/BrightnessContrast.h"
#include "builtins_fixture.h"
#include "palettes/sliders/LegacySlider.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "plugins/PluginLayers.h"

using namespace builtintest;

namespace {

// Builds the layer's record: brightness, then contrast, each as four bytes with the high byte
// first, then four fixed bytes. 6554 becomes 00 00 19 9A; a negative value goes through uint32_t,
// so -3277 becomes FF FF F3 33.
std::vector<uint8_t> Stored(int32_t brightness, int32_t contrast) {
  auto be32 = [](int32_t v) {
    auto const u = uint32_t(v);
    return std::array<uint8_t, 4>{uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
  };
  std::vector<uint8_t> out;
  for (uint8_t b : be32(brightness)) out.push_back(b);
  for (uint8_t b : be32(contrast)) out.push_back(b);
  for (uint8_t b : {0, 100, 0, 100}) out.push_back(b);
  return out;
}

// The slider of contrast (first) or brightness (second) of the open dialog.
slider* Slider(bool brightness) {
  // Takes the sliders from the end of the shared list, so ones registered earlier do not matter.
  // With fewer than two there is no answer but null.
  std::vector<slider*> const& all = palettes::sliders();
  return all.size() >= 2 ? all[all.size() - (brightness ? 1 : 2)] : nullptr;
}

class BrightnessDialog : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    ASSERT_NE(dialogs.resources, -1);
  }
  // Compares every pixel of the layer with the underlying pixel sent through the transfer table,
  // channel by channel. An empty string means all agree; otherwise it is the "row,column" of the
  // first that differs, which a failing EXPECT_EQ then prints.
  static std::string Shows(cruiser_plugin* l, int32_t brightness, int32_t contrast) {
    std::array<uint8_t, 256> t;
    BrightnessContrast::compute_transfer_table(t, brightness, contrast);
    for (int v = 0; v < kDocHeight; ++v)
      for (int h = 0; h < kDocWidth; ++h) {
        uint32_t const p = Under(v, h);
        uint32_t const want =
            uint32_t(t[p >> 16 & 0xFF]) << 16 | uint32_t(t[p >> 8 & 0xFF]) << 8 | t[p & 0xFF];
        if (picturetest::get_pixel(l, kColourPlane, v, h) != want)
          return std::to_string(v) + "," + std::to_string(h);
      }
    return {};
  }
  HeadlessDialogs dialogs;
  platform::DialogHost& host = dialogs.host;
};

TEST_F(BrightnessDialog, SlidersPreviewAndOkKeepsWhatTheyShow) {
  struct Case {
    const char* name;
    int item;  // 3 contrast, 4 brightness, 0 untouched
    int32_t value;
    bool reset, cancel;
    int32_t brightness, contrast;
    bool step;
  };
  int32_t const b0 = 6554, c0 = -3277;  // the opening values
  // An undo step is expected wherever a slider was moved, also when Reset or Cancel then puts the
  // opening values back; the two untouched cases expect none.
  Case const cases[] = {
      {"untouched", 0, 0, false, false, b0, c0, false},
      {"contrast", 3, 45000, false, false, b0, 45000, true},
      {"brightness", 4, -60000, false, false, -60000, c0, true},
      {"full contrast", 3, BrightnessContrast::kSliderLimit, false, false, b0,
       BrightnessContrast::kSliderLimit, true},
      {"reset", 3, 45000, true, false, b0, c0, true},
      {"cancel", 4, 30000, false, true, b0, c0, true},
      {"cancel untouched", 0, 0, false, true, b0, c0, false},
  };
  for (Case const& c : cases) {
    NewDocument();
    cruiser_plugin* l = MakeLayer(KindOf(BrightnessContrast::kIdentifier), Stored(b0, c0));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(Render(l), 0);
    void* const before = get_undo_checkpoint();
    // Starts as text that Shows never returns, so the preview check fails if the look callback
    // does not run.
    std::string preview = "not looked at";
    platform::DialogAnswer answer;
    answer.templateId = 15230;
    if (c.item) {
      // The script plays in order: move the slider, hit its item so the dialog reacts, then look
      // at the pixels before any closing button is hit. The slider that was not moved is expected
      // at its opening value.
      answer.thenLook([&](platform::Dialog&) { palettes::set_slider(Slider(c.item == 4), c.value); });
      answer.thenHit(c.item);
      answer.thenLook([&](platform::Dialog&) {
        preview = Shows(l, c.item == 4 ? c.value : b0, c.item == 3 ? c.value : c0);
      });
    }
    if (c.reset) answer.thenHit(2);
    answer.thenHit(c.cancel ? 6 : 1);
    host.script().push(answer);
    EXPECT_EQ(pf_options(l), 0);
    // An answer still waiting would mean the options call never used it, and the checks below
    // would then say nothing about the dialog.
    EXPECT_TRUE(host.script().empty()) << c.name;
    if (c.item) {
      EXPECT_EQ(preview, "") << c.name << ": the preview while the dialog is up";
    }
    EXPECT_EQ(Record(l), Stored(c.brightness, c.contrast)) << c.name;
    EXPECT_EQ(Shows(l, c.brightness, c.contrast), "") << c.name;
    EXPECT_EQ(get_undo_checkpoint() != before, c.step) << c.name;
  }
}

}  // namespace
