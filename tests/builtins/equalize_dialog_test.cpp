// The equalize layer's dialog, answered headless: the markers dragged along the histogram and held
// in order, the gamma slider, OK untouched recording nothing, Cancel leaving the record as it was.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "builtins/equalize/Equalize.h"
#include "builtins_fixture.h"
#include "palettes/sliders/LegacySlider.h"
#include "picture/model/UndoRedo.h"
#include "picture_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "plugins/PluginLayers.h"

using namespace builtintest;

namespace {

// Builds the 16-byte record with the high byte first in each field: black, white, the four gamma
// bytes, the thumb position, two shorts of 100 and two zero bytes. Gamma 32768 gives 0, 0, 0x80,
// 0. It goes through uint32_t so that the shifts work on an unsigned value.
std::vector<uint8_t> Stored(short black, short white, int32_t gamma, short position) {
  auto const g = uint32_t(gamma);
  return {uint8_t(black >> 8),
          uint8_t(black),
          uint8_t(white >> 8),
          uint8_t(white),
          uint8_t(g >> 24),
          uint8_t(g >> 16),
          uint8_t(g >> 8),
          uint8_t(g),
          uint8_t(position >> 8),
          uint8_t(position),
          0,
          100,
          0,
          100,
          0,
          0};
}

class EqualizeDialog : public BuiltinHost {
 protected:
  void SetUp() override {
    BuiltinHost::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no dialog is asked for without
    // its resources.
    ASSERT_NE(dialogs.resources, -1);
  }
  // A press on the histogram at level `from`, dragged to `to` and released there.
  void Drag(platform::Dialog& d, int from, int to) {
    platform::Rect const content = d.contentBounds(), h = d.itemRect(3);
    // Each level is one pixel wide and level 0 lies one pixel inside item 3, so level 50 is at x0
    // + 50. Levels such as -30 or 400 fall outside the histogram on purpose.
    int const x0 = content.x + h.x + 1, y = content.y + h.y + h.height / 2;
    platform::Event down, move, up;
    down.type = platform::EventType::MouseDown;
    down.where = {x0 + from, y};
    down.button = 1;
    move.type = platform::EventType::MouseMoved;
    move.where = {x0 + to, y};
    up.type = platform::EventType::MouseUp;
    up.where = {x0 + to, y};
    dialogs.backend.events().post(down);
    dialogs.backend.events().post(move);
    dialogs.backend.events().post(up);
  }
  HeadlessDialogs dialogs;
  // Bound to a member of `dialogs`, so it has to be declared after it.
  platform::DialogHost& host = dialogs.host;
};

TEST_F(EqualizeDialog, MarkersFollowTheDragAndStayInOrder) {
  // The marker nearer to `from` moves. From 60, black is 10 away and white 140, so black moves and
  // stops at 0. Dragged from 40 to 240 it stops at 199, one below white. Level 125 is 75 from
  // both, and the tie goes to white.
  struct Case {
    const char* name;
    int from, to;
    short black, white;
  };
  // The opening points are 50 and 200.
  Case const cases[] = {
      {"black right", 50, 90, 90, 200},           {"white left", 200, 120, 50, 120},
      {"black past white", 40, 240, 199, 200},  // the nearer marker is the black one
      {"white past 255", 210, 400, 50, 255},      {"black below 0", 60, -30, 0, 200},
      {"halfway drags white", 125, 150, 50, 150},
  };
  for (Case const& c : cases) {
    NewDocument();
    cruiser_plugin* l = MakeLayer(KindOf(Equalize::kIdentifier), Stored(50, 200, 32768, 86));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(Render(l), 0);
    platform::DialogAnswer answer;
    answer.templateId = 15270;
    answer.thenLook([&](platform::Dialog& d) { Drag(d, c.from, c.to); }).thenHit(1);
    // The answer is queued first because pf_options runs the whole dialog before it returns.
    host.script().push(answer);
    EXPECT_EQ(pf_options(l), 0);
    std::vector<uint8_t> const r = Record(l);
    // Fatal, because the next line indexes into the record.
    ASSERT_EQ(r.size(), 16u);
    short const black = short(r[0] << 8 | r[1]), white = short(r[2] << 8 | r[3]);
    EXPECT_EQ(black, c.black) << c.name;
    EXPECT_EQ(white, c.white) << c.name;
  }
}

TEST_F(EqualizeDialog, OkUntouchedRecordsNothingAndCancelKeepsTheRecord) {
  std::vector<uint8_t> const opening = Stored(30, 220, 32768, 86);
  // The number is the item hit last: 1 is OK, 10 is Cancel. Before Cancel a marker is dragged from
  // 30 to 100, so there is a change to throw away.
  for (int last : {1, 10}) {
    NewDocument();
    cruiser_plugin* l = MakeLayer(KindOf(Equalize::kIdentifier), opening);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(Render(l), 0);
    std::vector<uint32_t> pixels;
    for (int v = 0; v < kDocHeight; ++v)
      for (int h = 0; h < kDocWidth; ++h) pixels.push_back(picturetest::get_pixel(l, kColourPlane, v, h));
    // An unchanged checkpoint pointer afterwards shows that no undo step was added.
    void* const before = get_undo_checkpoint();
    platform::DialogAnswer answer;
    answer.templateId = 15270;
    if (last == 10) answer.thenLook([&](platform::Dialog& d) { Drag(d, 30, 100); }).thenHit(10);
    else answer.thenHit(1);
    host.script().push(answer);
    EXPECT_EQ(pf_options(l), 0);
    EXPECT_EQ(Record(l), opening) << last;
    EXPECT_EQ(get_undo_checkpoint(), before) << last;
    std::vector<uint32_t> after;
    for (int v = 0; v < kDocHeight; ++v)
      for (int h = 0; h < kDocWidth; ++h) after.push_back(picturetest::get_pixel(l, kColourPlane, v, h));
    EXPECT_EQ(after, pixels) << last;
  }
}

TEST_F(EqualizeDialog, TheGammaSliderBendsTheCurve) {
  cruiser_plugin* l = MakeLayer(KindOf(Equalize::kIdentifier), Stored(0, 255, 32768, 86));
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(Render(l), 0);
  // Both start at -1, so the check for a travel of 172 fails if the look never ran.
  short position = -1, travel = -1;
  platform::DialogAnswer answer;
  answer.templateId = 15270;
  // The slider exists only while the dialog is up, so its position and length are copied out here
  // for the checks below.
  answer.thenLook([&](platform::Dialog&) {
    slider* s = palettes::sliders().back();
    palettes::set_slider(s, 49152);
    position = s->position;
    travel = s->length;
  });
  // Item 4 is hit after the slider was set, and only then OK, so that the new value reaches the
  // record.
  answer.thenHit(4).thenHit(1);
  host.script().push(answer);
  EXPECT_EQ(pf_options(l), 0);
  std::vector<uint8_t> const r = Record(l);
  ASSERT_EQ(r.size(), 16u);
  // Each byte is widened to uint32_t before shifting, since a high byte shifted by 24 could
  // overflow an int.
  EXPECT_EQ(int32_t(uint32_t(r[4]) << 24 | uint32_t(r[5]) << 16 | uint32_t(r[6]) << 8 | r[7]), 49152);
  EXPECT_EQ(short(r[8] << 8 | r[9]), position);
  std::array<uint8_t, 256> t;
  // The expected table comes from the thumb position and travel, not from the gamma value 49152.
  Equalize::compute_equalize_table(t, {0, 255, position, travel});
  EXPECT_EQ(travel, 172);
  EXPECT_LT(t[128], 100) << "a gamma above the middle darkens the middle grey";
  uint32_t const p = Under(5, 5);
  EXPECT_EQ(picturetest::get_pixel(l, kColourPlane, 5, 5),
            uint32_t(t[p >> 16 & 0xFF]) << 16 | uint32_t(t[p >> 8 & 0xFF]) << 8 | t[p & 0xFF]);
}

}  // namespace
