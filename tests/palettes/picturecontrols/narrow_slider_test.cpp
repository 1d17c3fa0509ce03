// The narrow slider: where presses and drags leave the thumb (equal steps, the ends, the grab
// margin, the starting stop), which label groups light up while it is dragged, and what each
// drawing pass paints.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "PictureControlsFixture.h"
#include "ScopedRestore.h"
#include "StoredRecords.h"
#include "palettes/picturecontrols/NarrowSlider.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"

namespace {

using namespace palettes;

// Feeds a narrow slider presses with queued pointer moves and checks its value, the procedure it
// runs, the labels it lights and the pixels it paints. The fixture swaps in a plain 20 by 20 thumb
// picture, so positions can be worked out by hand. On the 100-pixel track the thumb has 100 - 20 =
// 80 pixels of travel, which puts 5 positions 80 / 4 = 20 pixels apart. Sliders are read from
// stored records and placed in the state's list, which the base fixture empties at the end.
constexpr std::uint32_t kThumbColour = 0x2040A0, kGrey = 0xC0C0C0;
constexpr short kWholeDrag = 40, kBase = 50;

// A label that notes each change of its hilite as it is drawn.
class HiliteSpy : public palette_obj {
 public:
  HiliteSpy(short group, const Rect& r) {
    hilite_id = group;
    rect = update_rect = r;
  }
  bool draw(char**, const Rect* area, short pass) override {
    // The first drawing in pass 2 is noted whatever its state, and after that only a change is. An
    // empty list therefore means the label was never redrawn there, and {true, false} means it was
    // first drawn lit.
    const bool lit = (flags & kHilited) != 0;
    if (pass == 2 && area && rects_overlap(*area, update_rect) && (seen.empty() || seen.back() != lit))
      seen.push_back(lit);
    // Paints nothing, so it reports nothing drawn.
    return false;
  }
  std::vector<bool> seen;
};

class NarrowSlider : public PictureControlsFixture {
 protected:
  // The thumb is shared program state, not part of a slider, so the value it had before the test
  // is kept here to be put back.
  ScopedRestore<NarrowSliderThumb> thumb_{narrow_slider_thumb()};
  char** thumb_pic = nullptr;

  void SetUp() override {
    PictureControlsFixture::SetUp();
    thumb_pic = make_new_pic(20, 20);
    std::fill(pic_pixels(thumb_pic), pic_pixels(thumb_pic) + 400, kThumbColour);
    narrow_slider_thumb() = {thumb_pic, 20, 20};
  }
  void TearDown() override {
    // The base TearDown deletes the sliders first, so the thumb picture is disposed only when none
    // of them is left.
    PictureControlsFixture::TearDown();
    FullDisposeHandle(thumb_pic);
  }

  // A slider of `count` positions down a 100-pixel track at (10, 10).
  narrow_slider_object* slider(short count, short value) {
    RecordBody b;
    // The value comes before the count here. Of the three names below, the second is the procedure
    // that runs when the value changes.
    b.s16(-1).s16(value).s16(count).s16(0).s16(0).s16(kWholeDrag).s16(kBase).u8(0).u8(0);
    b.name("Grain").name("Set Grain").name("");
    const std::vector<std::uint8_t> bytes = stored_record(7, kNarrowSliderType, Rect{10, 10, 110, 30}, b);
    const std::uint8_t* cursor = bytes.data();
    return place(new narrow_slider_object(cursor, bytes.size(), p));
  }
};

TEST_F(NarrowSlider, DragsLandOnTheNearestStop) {
  // With the top of the track at 10, value 0 has the thumb on rows 10 to 29 and value 2 on rows 50
  // to 69, always on columns 10 to 29. A move of 11 from stop 0 is past the halfway point of 10
  // and lands on 1. From stop 2, at offset 40, a last move of 9 gives 49, which is nearer to 40
  // than to 60, so the value stays 2.
  const struct {
    const char* what;
    short count, start;
    int h, v;  // the press
    std::vector<int> moves;
    bool taken;
    short value;
  } cases[] = {
      {"11 pixels down lands on the next of stops 20 apart", 5, 0, 20, 20, {5, 11}, true, 1},
      {"past the end stops at the last", 5, 0, 20, 20, {500}, true, 4},
      {"above the top stops at the first", 5, 2, 20, 60, {-300}, true, 0},
      {"back on the starting stop", 5, 2, 20, 60, {30, 9}, true, 2},
      {"4 pixels right of the thumb still grabs it", 5, 0, 33, 20, {20}, true, 1},
      {"4 pixels above it too", 5, 2, 20, 46, {-20}, true, 1},
      {"5 pixels right of it does not", 5, 0, 34, 20, {20}, false, 0},
      {"on the track away from the thumb", 5, 0, 20, 70, {20}, false, 0},
      {"a single position never moves", 1, 0, 20, 20, {50}, true, 0},
  };
  for (const auto& c : cases) {
    narrow_slider_object* s = slider(c.count, c.start);
    runs.clear();
    EXPECT_EQ(s->hit(press(c.h, c.v, c.moves)), c.taken) << c.what;
    EXPECT_EQ(s->value, c.value) << c.what;
    // The procedure runs once with the final value, and not at all when the drag ends on the stop
    // it started from.
    const std::vector<ProcedureRun> expected =
        c.value == c.start ? std::vector<ProcedureRun>{} : std::vector<ProcedureRun>{{"Set Grain", c.value}};
    EXPECT_EQ(runs, expected) << c.what;
    EXPECT_EQ(s->dragging, 0) << c.what;
    // The state's list would otherwise still hold the deleted slider, and TearDown would delete it
    // again.
    TQueue::Remove(s);
    delete s;
  }
}

TEST_F(NarrowSlider, TheLabelsOfThePositionsPassedLightUpInTurn) {
  std::map<short, HiliteSpy*> labels;
  // Each label on a row of its own, clear of the slider.
  for (short group : {kWholeDrag, short(kBase), short(kBase + 1), short(kBase + 2), short(kBase + 3)}) {
    // Groups 50 to 53 get tops 10, 30, 50 and 70, and the whole-drag group gets 110. Labels are 10
    // high, so redrawing one does not touch another and add to its notes.
    const short top = short(10 + 20 * (group == kWholeDrag ? 5 : group - kBase));
    labels[group] = place(new HiliteSpy(group, Rect{top, 40, short(top + 10), 100}));
  }
  narrow_slider_object* s = slider(5, 0);
  // The press lights group 50 for position 0, and moves of 20 and 40 pass on to 51 and 52. Group
  // 40 stays lit from press to release, so it too has just one change to dark.
  s->hit(press(20, 20, {20, 40}));
  EXPECT_EQ(s->value, 2);
  const std::vector<bool> lit_then_dark{true, false};
  for (short group : {kWholeDrag, short(kBase), short(kBase + 1), short(kBase + 2)})
    EXPECT_EQ(labels[group]->seen, lit_then_dark) << group;
  EXPECT_TRUE(labels[kBase + 3]->seen.empty()) << "never reached, never redrawn";
}

TEST_F(NarrowSlider, ThumbInTheOffscreenPassItsShadowInTheShadowPass) {
  narrow_slider_object* s = slider(5, 2);
  char** offscreen = make_new_pic(120, 60);
  const Rect area{0, 0, 120, 60};
  auto fill = [&] { std::fill(pic_pixels(offscreen), pic_pixels(offscreen) + 120 * 60, kGrey); };
  auto px = [&](int y, int x) { return pic_pixels(offscreen)[y * 60 + x] & 0xFFFFFF; };
  fill();
  EXPECT_FALSE(s->draw(offscreen, &area, 3));
  EXPECT_EQ(px(60, 20), kGrey);
  EXPECT_TRUE(s->draw(offscreen, &area, 2));
  // Position 2 of stops 20 apart: the thumb covers rows 50 to 69.
  EXPECT_EQ(px(50, 10), kThumbColour);
  EXPECT_EQ(px(69, 29), kThumbColour);
  EXPECT_EQ(px(49, 20), kGrey);
  EXPECT_EQ(px(70, 20), kGrey);
  fill();
  EXPECT_TRUE(s->draw(offscreen, &area, 1));
  // The thumb's last pixel (69, 29) moved by 3 is (72, 32), outside the thumb itself, so only the
  // shadow can have darkened it.
  EXPECT_LT(px(72, 32) & 0xFF, 0xC0u) << "the shadow, 3 down and right";
  EXPECT_EQ(px(45, 20), kGrey);
  fill();
  s->dragging = 1;
  s->draw(offscreen, &area, 1);
  EXPECT_EQ(px(72, 32), kGrey) << "no shadow while dragged";
  s->dragging = 0;
  FullDisposeHandle(offscreen);
}

}  // namespace
