// The program rectangle: its compute procedure fills its picture, which is painted into the
// palette's offscreen (dimmed when disabled, not at all with the flag that keeps it off the
// offscreen); a click runs the hit procedure of its command name, a quick second click the
// double-click procedure and is not taken; a value sent to it only redraws it.

#include <gtest/gtest.h>

#include <memory>

#include <vector>

#include "ScopedRestore.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/ProgramRect.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace palettes;

std::vector<short> gModes;
int gHits = 0, gDoubleClicks = 0;

// Paints its picture's column x in grey x * 16.
void Stripes(char** pic, Rect*, short mode) {
  gModes.push_back(mode);
  if (mode != 2) return;
  const short rows = pic_rows(pic), columns = pic_columns(pic);
  for (short y = 0; y < rows; ++y)
    for (short x = 0; x < columns; ++x) pic_pixels(pic)[y * columns + x] = std::uint32_t(x * 16) * 0x010101u;
}
void Hit(palette_obj*, const platform::Event*) { ++gHits; }
void DoubleClick() { ++gDoubleClicks; }

class ProgramRect : public ::testing::Test {
 protected:
  void SetUp() override {
    gModes.clear();
    gHits = gDoubleClicks = 0;
    register_control_procedure<ProcSlot::compute_paper_square>(Stripes);
    register_control_procedure<ProcSlot::cur_color_hit>(Hit);
    register_control_procedure<ProcSlot::cur_color_dblclick>(DoubleClick);
    last_rect_prog_mouse_up() = {};
    offscreen = make_new_pic(20, 20);
  }
  void TearDown() override { FullDisposeHandle(offscreen); }
  // The offscreen's pixel at a palette point (the offscreen covers the area from its top left).
  std::uint32_t at(short v, short h) const {
    return pic_pixels(offscreen)[(v - area.top) * 20 + (h - area.left)];
  }
  void fill(std::uint32_t colour) { std::fill(pic_pixels(offscreen), pic_pixels(offscreen) + 400, colour); }
  static platform::Event click(Point at, std::uint64_t when) {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.where = {at.h, at.v};
    e.when = when;
    return e;
  }

  ScopedRestore<ControlProcTable> procs{control_procedures()};
  ScopedRestore<ProgramRectClick> last{last_rect_prog_mouse_up()};
  char** offscreen = nullptr;
  const Rect area{10, 10, 30, 30};
};

TEST_F(ProgramRect, ItsPictureIsPaintedWhereItMeetsTheArea) {
  // Its 8 columns land on palette columns 22 .. 29, column x in grey x * 16.
  rect_program_object o(1, kClickable, nullptr, nullptr, Rect{12, 22, 16, 30}, "", "", "Current Paper", "");
  fill(0x00ABCDEF);
  EXPECT_TRUE(o.draw(offscreen, &area, 2));
  EXPECT_EQ(at(12, 22), 0x000000u);
  EXPECT_EQ(at(15, 29), 0x707070u);
  EXPECT_EQ(at(16, 29), 0x00ABCDEFu) << "below it the offscreen is left";
  EXPECT_EQ(at(12, 21), 0x00ABCDEFu);
  // Disabled: half the picture and half what was there.
  fill(0x00FFFFFF);
  o.Enable(false, false);
  EXPECT_TRUE(o.draw(offscreen, &area, 2));
  EXPECT_EQ(at(12, 22), 0x7F7F7Fu);
  EXPECT_EQ(at(12, 24), 0x8F8F8Fu);
  // Pass 3 computes for what it draws in the window, only while enabled.
  gModes.clear();
  o.draw(offscreen, &area, 3);
  o.Enable(true, false);
  o.draw(offscreen, &area, 3);
  EXPECT_EQ(gModes, std::vector<short>{3});
}

TEST_F(ProgramRect, WithoutAProcedureOrOffTheOffscreenItPaintsWhiteOrNothing) {
  rect_program_object none(1, kClickable, nullptr, nullptr, Rect{12, 12, 14, 14}, "", "", "No Such", "");
  fill(0x00102030);
  EXPECT_TRUE(none.draw(offscreen, &area, 2));
  EXPECT_EQ(at(13, 13), 0x00FFFFFFu);
  rect_program_object off(2, kClickable | kDrawsNothingOffscreen, nullptr, nullptr, Rect{12, 12, 14, 14}, "",
                          "", "Current Paper", "");
  fill(0x00102030);
  EXPECT_TRUE(off.draw(offscreen, &area, 2));
  EXPECT_EQ(at(13, 13), 0x00102030u);
  EXPECT_TRUE(gModes.empty());
  // Outside the area it does not draw.
  rect_program_object away(3, kClickable, nullptr, nullptr, Rect{40, 40, 44, 44}, "", "", "Current Paper",
                           "");
  EXPECT_FALSE(away.draw(offscreen, &area, 2));
}

TEST_F(ProgramRect, AQuickSecondClickIsADoubleClickAndNotTaken) {
  rect_program_object o(1, kClickable, nullptr, nullptr, Rect{0, 0, 20, 20}, "", "Set Current Color", "", "");
  struct Step {
    Point at;
    std::uint64_t when;
    bool taken;
    int hits, doubles;
  } const steps[] = {
      {{5, 5}, 100, true, 1, 0},   // a click
      {{6, 7}, 110, false, 1, 1},  // 10 ticks later, 2 pixels away: a double-click
      {{6, 7}, 126, true, 2, 1},   // 16 ticks later: a click again
      {{6, 10}, 130, true, 3, 1},  // 3 pixels away: a click
  };
  for (const Step& s : steps) {
    EXPECT_EQ(o.hit(click(s.at, s.when)), s.taken) << s.when;
    EXPECT_EQ(gHits, s.hits) << s.when;
    EXPECT_EQ(gDoubleClicks, s.doubles) << s.when;
  }
  o.Enable(false, false);
  EXPECT_FALSE(o.hit(click({5, 5}, 500)));
  EXPECT_EQ(gHits, 3);
}

// A palette made again (or a program started again in one process, its clock from the same
// start) meets its first click at the time and place of the last one: a click, not a double.
TEST_F(ProgramRect, AFirstClickOnAnObjectMadeAgainIsNoDoubleClick) {
  auto make = [] {
    return std::make_unique<rect_program_object>(1, kClickable, nullptr, nullptr, Rect{0, 0, 20, 20}, "",
                                                 "Set Current Color", "", "");
  };
  auto first = make();
  EXPECT_TRUE(first->hit(click({5, 5}, 100)));
  first.reset();
  auto again = make();
  EXPECT_TRUE(again->hit(click({5, 5}, 100)));
  EXPECT_EQ(gHits, 2);
  EXPECT_EQ(gDoubleClicks, 0);
}

}  // namespace
