// The legacy slider: its geometry, the value at each position and back, the readout, and the
// pointer on it: a drag, a jump, an arrow box clicked once and held (on a fake clock).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "PaletteDrawingFixture.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "base/Clock.h"
#include "palettes/sliders/LegacySlider.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/TextState.h"
#include "framework/IndexString.h"

namespace {

using namespace palettes;

// Sliders made in a case are disposed of when it ends.
struct SliderOwner {
  ~SliderOwner() {
    for (slider* s : made) dispose_slider(s);
  }
  slider* make(Rect bounds, long min, long max, long* value, platform::Window* window = nullptr,
               slider_report_proc report = nullptr, long increment = 655, bool readout = false,
               const char* title = nullptr) {
    made.push_back(
        make_slider(&bounds, min, max, value, window, count_change, title, report, increment, readout));
    return made.back();
  }
  static void count_change() { ++changes; }
  static inline int changes = 0;
  std::vector<slider*> made;
};

TEST(LegacySliderGeometry, TheTrackSlideAndLengthFollowFromTheBounds) {
  SliderOwner owner;
  long value = 0;
  const slider* s = owner.make(Rect{0, 0, 16, 100}, 0, 65536, &value);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->track_rect.top, 1);
  EXPECT_EQ(s->track_rect.left, 1);
  EXPECT_EQ(s->track_rect.bottom, 12);
  EXPECT_EQ(s->track_rect.right, 99);
  EXPECT_EQ(s->slide_rect.left, 13);  // each arrow box h + 1 = 12 wide
  EXPECT_EQ(s->slide_rect.right, 87);
  EXPECT_EQ(s->length, 74);
  EXPECT_EQ(s->range, 65536);
  EXPECT_EQ(s->readout_chars, 4);
  EXPECT_EQ(std::count(sliders().begin(), sliders().end(), s), 1);
}

TEST(LegacySliderGeometry, PositionsAndValuesAcrossTheRange) {
  struct Row {
    long min, max, value;
    short position;  // of the value
    long stored;     // after set_slider_value
    short indicatorLeft;
  };
  const Row rows[] = {
      {0, 65536, 0, 0, 0, 10},               // x = 13: no pixel back at 0
      {0, 65536, 65536, 74, 65536, 83},      // x = 13 + 74 - 1
      {0, 65536, 32768, 37, 32768, 46},      // half of 74
      {0, 65536, 200000, 74, 65536, 83},     // beyond the maximum: the maximum
      {0, 65536, -5, 0, 0, 10},              // below the minimum
      {-65536, 65536, 0, 37, 0, 46},         // a range across zero
      {0, 3 * 65536, 65536, 25, 65536, 34},  // 74 / 3 = 24.67, rounded
  };
  for (const Row& row : rows) {
    SliderOwner owner;
    long value = row.min;
    slider* s = owner.make(Rect{0, 0, 16, 100}, row.min, row.max, &value);
    EXPECT_EQ(slider_position_for(s, row.value), row.position) << row.value;
    set_slider_value(s, row.value);
    EXPECT_EQ(value, row.stored) << row.value;
    EXPECT_EQ(s->position, row.position);
    EXPECT_EQ(s->indicator_rect.left, row.indicatorLeft);
    EXPECT_EQ(s->indicator_rect.top, s->slide_rect.bottom - 4);
    EXPECT_EQ(s->indicator_rect.right - s->indicator_rect.left, 7);
  }
}

TEST(LegacySliderGeometry, EachPositionGivesAValueThatComesBackToIt) {
  SliderOwner owner;
  long value = 0;
  slider* s = owner.make(Rect{0, 0, 16, 100}, -20 * 65536, 45 * 65536, &value);
  for (short p = 0; p <= s->length; ++p) {
    const long v = slider_value_for(s, p);
    EXPECT_GE(v, s->min);
    EXPECT_LE(v, s->max);
    EXPECT_EQ(slider_position_for(s, v), p) << p;
  }
}

TEST(LegacySliderGeometry, ASliderWithoutRangeOrLengthRestsAtItsMinimum) {
  struct Row {
    Rect bounds;
    long min, max;
  };
  const Row rows[] = {
      {Rect{0, 0, 16, 100}, 65536, 65536},  // range 0
      {Rect{0, 0, 16, 26}, 0, 65536},       // the arrow boxes take the whole track: length 0
      {Rect{0, 0, 16, 10}, 0, 65536},       // narrower still
  };
  for (const Row& row : rows) {
    SliderOwner owner;
    long value = row.min;
    slider* s = owner.make(row.bounds, row.min, row.max, &value);
    EXPECT_EQ(s->position, 0);
    EXPECT_EQ(slider_position_for(s, row.max), 0);
    EXPECT_EQ(slider_value_for(s, 5), row.min);
    update_slider(s, 3);
    EXPECT_EQ(value, row.min);
  }
}

// A report that writes as many 'x' as the value's integer part.
void report_xs(long value, unsigned char* text, bool) {
  const int n = int(value >> 16);
  text[0] = static_cast<unsigned char>(n);
  std::memset(text + 1, 'x', std::size_t(n));
}

TEST(LegacySliderReadout, ItsWidthFollowsTheLastTextWithTwoForOne) {
  struct Row {
    long value;
    short chars;
  };
  const Row rows[] = {{1 << 16, 2}, {3 << 16, 3}, {6 << 16, 6}, {0, 0}};
  SliderOwner owner;
  long value = 0;
  slider* s = owner.make(Rect{0, 0, 16, 100}, 0, 10 << 16, &value, nullptr, report_xs, 65536, true);
  for (const Row& row : rows) {
    value = row.value;
    draw_readout(s);
    EXPECT_EQ(s->readout_chars, row.chars) << row.value;
    EXPECT_EQ(s->last_shown, row.value);
  }
  s->disabled = true;
  value = 4 << 16;
  draw_readout(s);
  EXPECT_EQ(s->last_shown, 0);  // a disabled slider shows no readout
}

TEST(LegacySliderReadout, SetSliderLimitsWithoutTellingTheChangeProcedure) {
  SliderOwner owner;
  long value = 0;
  slider* s = owner.make(Rect{0, 0, 16, 100}, 0, 65536, &value);
  const int before = SliderOwner::changes;
  set_slider(s, 3 * 65536);
  EXPECT_EQ(value, 65536);
  EXPECT_EQ(s->position, 74);
  EXPECT_EQ(SliderOwner::changes, before);
  update_slider(s, 37);
  EXPECT_EQ(value, 32768);
  EXPECT_EQ(SliderOwner::changes, before + 1);
}

// A slider in a palette window, on a headless screen, whose pointer the case drives.
class SliderPointer : public PaletteDrawingFixture {
 protected:
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    p = add(40, 40, 200, 60);
    s = owner.make(Rect{10, 60, 26, 160}, 0, 100 * 65536, &value, p->window, nullptr, 65536);
    value = 50 * 65536;
    set_slider_value(s, value);
    SliderOwner::changes = 0;
  }
  // The screen point of a content point (the palette's content starts at 40, 40 of the screen, so
  // a drag read against the window's own corner would land off by that much).
  platform::Point screen(short h, short v) const {
    const platform::Rect c = platform::contentRect(*p->window);
    return {c.x + h, c.y + v};
  }
  platform::Event mouse(platform::EventType type, short h, short v, bool held) const {
    platform::Event e;
    e.type = type;
    e.where = screen(h, v);
    e.button = 1;
    e.buttons = held ? platform::kLeftButton : 0;
    return e;
  }
  // Queues a press and takes it back, as the dispatcher does before it calls the control.
  void press(short h, short v) {
    backend.inject(mouse(platform::EventType::MouseDown, h, v, true));
    backend.events().take(platform::kMouseEvents);
  }

  SliderOwner owner;
  long value = 0;
  palettes::palette* p = nullptr;
  slider* s = nullptr;
};

TEST_F(SliderPointer, AClickOnAnArrowStepsOnceEachWay) {
  struct Row {
    short h;
    long value;
  };
  // The track runs 61..159 (h = 11): left box 61..72, slide 73..147, right box 147..159.
  const Row rows[] = {{65, 49 * 65536}, {155, 51 * 65536}, {72, 50 * 65536}, {147, 50 * 65536}};
  for (const Row& row : rows) {
    value = 50 * 65536;
    set_slider_value(s, value);
    Point where{15, row.h};
    track_slider(s, &where);  // no press held in the queue: released at once
    EXPECT_EQ(value, row.value) << row.h;
    EXPECT_FALSE(s->left_hilited);
    EXPECT_FALSE(s->right_hilited);
  }
  EXPECT_EQ(SliderOwner::changes, 2);
}

TEST_F(SliderPointer, HoldingAnArrowRepeatsEveryThreeTicksAfterThirty) {
  struct Row {
    int leaveMs;  // the pointer leaves the box then (0: never)
    int releaseMs;
    int steps;
  };
  const Row rows[] = {
      {0, 100, 1},    // released before the first repeat
      {0, 520, 2},    // one repeat at 30 ticks (500 ms)
      {0, 990, 11},   // repeats at 30, 33, ..., 57 ticks
      {575, 990, 3},  // out of the box after the repeats at 500 and 550 ms
  };
  for (const Row& row : rows) {
    platform::FakeClock fake(0);
    platform::ClockOverride over(fake);
    value = 50 * 65536;
    set_slider_value(s, value);
    bool left = false, released = false;
    fake.onAdvance([&](std::uint64_t now) {
      if (row.leaveMs && !left && now >= std::uint64_t(row.leaveMs)) {
        backend.inject(mouse(platform::EventType::MouseMoved, 65, 60, true));
        left = true;
      }
      if (!released && now >= std::uint64_t(row.releaseMs)) {
        backend.inject(mouse(platform::EventType::MouseUp, 65, 15, false));
        released = true;
      }
    });
    press(65, 15);
    Point where{15, 65};
    track_slider(s, &where);
    EXPECT_EQ(value, (50 - row.steps) * 65536) << "released at " << row.releaseMs;
    EXPECT_FALSE(s->left_hilited);
  }
}

TEST_F(SliderPointer, ADragFollowsThePointerAndAPressInTheSlideJumps) {
  const short x = short(s->slide_rect.left + s->position);  // the indicator, at 50
  backend.inject(mouse(platform::EventType::MouseMoved, short(x + 10), 20, true));
  backend.inject(mouse(platform::EventType::MouseMoved, short(x + 500), 20, true));  // far right: the end
  backend.inject(mouse(platform::EventType::MouseMoved, short(x - 20), 20, true));
  backend.inject(mouse(platform::EventType::MouseUp, short(x - 20), 20, false));
  Point where{short(s->slide_rect.bottom - 1), x};
  track_slider(s, &where);
  EXPECT_EQ(s->position, s->length / 2 - 20);
  EXPECT_EQ(value, slider_value_for(s, s->position));
  EXPECT_EQ(SliderOwner::changes, 3);

  Point jump{short(s->slide_rect.top + 1), short(s->slide_rect.left + 5)};
  track_slider(s, &jump);
  EXPECT_EQ(s->position, 5);
}

TEST_F(SliderPointer, EnabledAndDisabledSlidersDrawAsTheirReferences) {
  set_background(0xE8E8E8);
  paint_content(p, 0xE8E8E8);
  long other = 20 * 65536;
  slider* off = owner.make(Rect{34, 60, 50, 160}, 0, 100 * 65536, &other, p->window, nullptr, 65536);
  draw_slider(s);
  off->disabled = true;
  draw_slider(off);
  const std::string reference = TestDataDir() + "/legacy-sliders.png";
  platform::Surface shot = p->window->surface().clone();
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(shot, reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  const platform::ImageCompareResult r = platform::compareWithReference(shot, reference);
  EXPECT_TRUE(r.same) << r.message;
}

}  // namespace

namespace {

const unsigned char* gEntry = nullptr;  // what list 16031 answers while a case installs it

TEST(LegacySliderFont, TheSizeComesFromTheStringListOnceWithTenForNone) {
  struct Row {
    const unsigned char* entry;
    short size;
  };
  static const unsigned char twelve[] = {2, '1', '2'}, zero[] = {1, '0'}, empty[] = {0},
                             word[] = {3, 'b', 'i', 'g'};
  const Row rows[] = {{twelve, 12}, {zero, 10}, {empty, 10}, {word, 10}};
  const platform::TextAndColourState saved = platform::currentTextState();
  for (const Row& row : rows) {
    gEntry = row.entry;
    SetIndexStringSource([](short list, short index) -> const unsigned char* {
      return list == 16031 && index == 17 ? gEntry : nullptr;
    });
    palettes::reset_slider_font();
    palettes::setSliderFont();
    EXPECT_EQ(platform::currentTextState().size, row.size);
    gEntry = twelve;  // kept once read
    palettes::setSliderFont();
    EXPECT_EQ(platform::currentTextState().size, row.size);
  }
  SetIndexStringSource(nullptr);
  palettes::reset_slider_font();
  platform::currentTextState() = saved;
}

TEST(LegacySliderFont, DialogLayoutKeepsTheWidestTitle) {
  ScopedRestore<short> space(palettes::slider_space);
  palettes::slider_space = 0;
  SetIndexStringSource([](short, short index) -> const unsigned char* {
    static const unsigned char shortTitle[] = {2, 'O', 'n'},
                               longTitle[] = {8, 'O', 'p', 'a', 'c', 'i', 't', 'y', '!'};
    return index == 1 ? shortTitle : longTitle;
  });
  palettes::slider_space_ind(500, 2, 0, 12);
  const short wide = palettes::slider_space;
  EXPECT_GT(wide, 0);
  palettes::slider_space_ind(500, 1, 0, 12);
  EXPECT_EQ(palettes::slider_space, wide);
  const unsigned char title[] = {8, 'O', 'p', 'a', 'c', 'i', 't', 'y', '!'};
  EXPECT_EQ(palettes::slider_space_string(title, 0, 12), wide);
  SetIndexStringSource(nullptr);
}

}  // namespace
