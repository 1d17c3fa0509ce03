// The palette slider control, built in code from its stored record in a palette on a headless
// screen: typed values by report number, the arrow keys, the field's clicks and typing, the
// slider under the pointer, the bound variable, and how it draws enabled and disabled.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "PaletteDrawingFixture.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/commands/CommandsNames.h"
#include "app/dialogs/NumericFields.h"
#include "app/hooks/WindowHooks.h"
#include "base/Clock.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/sliders/SliderProcedures.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"

namespace {

using namespace palettes;

long gBound = 0;  // the program variable the test command's slider is bound to
int gChanges = 0;
void bound_change() { ++gChanges; }
void bound_stuffer(slider* s) { s->value = &gBound; }

constexpr const char* kCommand = "Set Brush Grain";  // a slider command whose slot the case fills

struct Spec {
  short report = 7;
  long min = 0, max = 65536, increment = 655;
  Rect rect{10, 70, 26, 170};   // the slider
  Rect field{9, 176, 25, 216};  // its field
  const char* command = kCommand;
  const char* title = "Opacity";
  bool disabled = false;
};

class SliderControl : public PaletteDrawingFixture {
 protected:
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    window_object_hooks().name_to_command = NameToCommand;
    app::installSliderProcedures();
    set_slider_procedures(kCommand, bound_change, bound_stuffer);
    SetDecimalSeparator('.');
    p = add(40, 40, 240, 70);
    gBound = 32768;
    gChanges = 0;
  }
  void TearDown() override {
    for (auto& o : controls) TQueue::Remove(o.get());
    controls.clear();
    set_obj_with_focus(nullptr);
    clear_slider_procedures();
    SetDecimalSeparator(0);
    PaletteDrawingFixture::TearDown();
  }

  // Packs the header and the class record, then builds the control from them.
  slider_object* make(const Spec& spec) {
    palette_obj header;
    header.id = 5;
    header.type = kSliderType;
    header.flags = kClickable;
    header.rect = header.update_rect = spec.rect;
    header.update_rect.left = 8;  // the title's room
    header.update_rect.right = spec.field.right;
    header.ro_rect = spec.field;
    header.name[0] = static_cast<unsigned char>(std::strlen(spec.title));
    std::memcpy(header.name + 1, spec.title, header.name[0]);
    std::vector<std::uint8_t> bytes;
    header.pack_header(bytes);
    slider_object record;
    record.value = 0;
    record.minimum = spec.min;
    record.maximum = spec.max;
    record.increment = spec.increment;
    record.report_number = spec.report;
    record.disabled = spec.disabled;
    record.procedure[0] = static_cast<unsigned char>(std::strlen(spec.command));
    std::memcpy(record.procedure + 1, spec.command, record.procedure[0]);
    record.packdeep(bytes, 1);
    EXPECT_EQ(bytes.size(), kObjectHeaderSize + kSliderRecordSize);
    const std::uint8_t* cursor = bytes.data();
    bool ok = false;
    controls.push_back(std::make_unique<slider_object>(cursor, bytes.size(), p, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(cursor, bytes.data() + bytes.size());
    p->objects.PushBack(controls.back().get());
    return controls.back().get();
  }

  // The pointer's events come in screen coordinates: the content's place on the screen, not its
  // corner in the window, is added.
  platform::Event mouse(platform::EventType type, short h, short v, bool held) const {
    const platform::Rect c = platform::contentRect(*p->window);
    platform::Event e;
    e.type = type;
    e.where = {c.x + h, c.y + v};
    e.button = 1;
    e.buttons = held ? platform::kLeftButton : 0;
    return e;
  }
  // A press queued (then what `after` queues behind it) and taken, handed to the palette as the
  // dispatcher does: in content coordinates.
  void press(short h, short v, const std::function<void()>& after = {}) {
    backend.inject(mouse(platform::EventType::MouseDown, h, v, true));
    if (after) after();
    platform::Event down = *backend.events().take(platform::kMouseEvents);
    down.where = {h, v};
    palette_mouse_down(p, down);
  }
  platform::Event local(short h, short v) const {
    platform::Event e = mouse(platform::EventType::MouseDown, h, v, true);
    e.where = {h, v};
    return e;
  }
  static platform::Event key(std::uint32_t code, char32_t character = 0) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = code;
    e.character = character;
    return e;
  }
  void type(slider_object* s, const char* text) {
    for (const char* c = text; *c; ++c) s->keydown(key(std::uint32_t(*c), char32_t(*c)));
  }

  ScopedRestore<SliderHooks> sliderHooks{slider_hooks()};
  palettes::palette* p = nullptr;
  std::vector<std::unique_ptr<slider_object>> controls;
};

TEST_F(SliderControl, TheRecordBindsTheSliderToTheProgramVariable) {
  slider_object* s = make(Spec{});
  ASSERT_NE(s->sldr, nullptr);
  EXPECT_EQ(s->sldr->value, &gBound);
  EXPECT_EQ(s->sldr->change, bound_change);
  EXPECT_TRUE(s->sldr->palette_owned);
  EXPECT_EQ(s->sldr->owner, s);
  EXPECT_EQ(s->ro_rect.top, 8);  // grown by one up and one down
  EXPECT_EQ(s->update_rect.top, 8);
  EXPECT_EQ(s->update_rect.bottom, 27);
  EXPECT_EQ(s->sldr->track_rect.bottom, 25 - 3 + 3);  // the slider's bounds reach 3 lower
  EXPECT_EQ(s->GetFixed(), 32768);
  std::vector<std::uint8_t> again;
  s->packdeep(again, 1);
  EXPECT_EQ(again.size(), kSliderRecordSize);
}

TEST_F(SliderControl, TypedValuesByReportNumber) {
  struct Row {
    short report;
    long min, max;
    const char* typed;
    long stored;
  };
  const long kMax = 8 << 16, kMin = -(5 << 16);
  const Row rows[] = {
      {1, kMin, kMax, "45", 51472},        // 0.7854 radians
      {7, 0, 65536, "150", 65536},         // 1.5, brought down to the maximum
      {7, 0, kMax, "150", 98304},          // 1.5
      {10, 0, kMax, "50", 98304},          // 1.5
      {4, kMin, kMax, "1.5", 98304},       // decimals
      {6, kMin, kMax, "3.7", 3 << 16},     // integers
      {11, kMin, kMax, "-2", -(2 << 16)},  // pixels
      {8, kMin, kMax, "2", 45426},         // ln 2
      {2, kMin, kMax, "2", 22713},         // half of ln 2
      {2, kMin, kMax, "0", kMin},          // no logarithm: the minimum
      {8, kMin, kMax, "-3", kMin},        {9, kMin, kMax, "0", kMin},
      {6, kMin, kMax, "40000", kMax},  // far beyond: the maximum
      {0, kMin, kMax, "3", 32768},     // report 0 stores nothing
      {12, kMin, kMax, "3", 32768},    // beyond the table
      {4, kMin, kMax, "abc", 32768},   // no number
  };
  for (const Row& row : rows) {
    Spec spec;
    spec.report = row.report;
    spec.min = row.min;
    spec.max = row.max;
    slider_object* s = make(spec);
    gBound = 32768;
    unsigned char text[256] = {};
    text[0] = static_cast<unsigned char>(std::strlen(row.typed));
    std::memcpy(text + 1, row.typed, text[0]);
    convert_readout_value_to_dval(text, s);
    EXPECT_EQ(gBound, row.stored) << "report " << row.report << " typed " << row.typed;
  }
}

TEST_F(SliderControl, WithoutAReportTheFieldIgnoresClicksAndTextIsNeverRead) {
  Spec spec;
  spec.report = -1;
  slider_object* s = make(spec);
  EXPECT_FALSE(s->hit(local(190, 14)));
  press(190, 14);
  EXPECT_EQ(get_obj_with_focus(), nullptr);
  EXPECT_FALSE(s->text_editing);
  unsigned char text[] = {2, '9', '9'};
  convert_readout_value_to_dval(text, s);
  EXPECT_EQ(gBound, 32768);
}

TEST_F(SliderControl, ArrowKeysStepWithinTheBoundsWithoutTheChangeProcedure) {
  slider_object* s = make(Spec{});
  struct Row {
    long from;
    bool up;
    long to;
  };
  const Row rows[] = {
      {65536, true, 65536}, {65000, true, 65536}, {32768, true, 33423}, {300, false, 0}, {0, false, 0}};
  for (const Row& row : rows) {
    gBound = row.from;
    EXPECT_TRUE(s->keydown(key(row.up ? platform::kKeyArrowUp : platform::kKeyArrowDown)));
    EXPECT_EQ(gBound, row.to) << row.from;
  }
  EXPECT_EQ(gChanges, 0);
}

TEST_F(SliderControl, SetFixedRedrawsTheBoundVariableNotItsArgument) {
  slider_object* s = make(Spec{});
  gBound = 16384;
  s->SetFixed(0, true);
  EXPECT_EQ(gBound, 16384);
  EXPECT_EQ(s->field->text(), "25%");
  EXPECT_EQ(s->GetFixed(), 16384);
}

TEST_F(SliderControl, ClickingTheLeftArrowStepsOnceAndRunsTheCommand) {
  int runs = 0;
  static int* counter = nullptr;
  counter = &runs;
  window_object_hooks().run_procedure = [](const unsigned char*, palette_obj*, long, short) { ++*counter; };
  slider_object* s = make(Spec{});
  const Rect& track = s->sldr->track_rect;
  // A click with no press held in the queue: released at once.
  EXPECT_TRUE(s->hit(local(short(track.left + 3), 15)));
  EXPECT_EQ(gBound, 32768 - 655);
  EXPECT_EQ(gChanges, 1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(get_obj_with_focus(), s);  // the field takes the keys afterwards
  EXPECT_FALSE(s->tracking);
}

TEST_F(SliderControl, HoldingTheLeftArrowRepeatsEveryThreeTicksAfterThirty) {
  slider_object* s = make(Spec{});
  platform::FakeClock fake(0);
  platform::ClockOverride over(fake);
  const short h = short(s->sldr->track_rect.left + 3);
  bool released = false;
  fake.onAdvance([&](std::uint64_t now) {
    if (!released && now >= 700) {  // repeats at 30, 33, 36 and 39 ticks
      backend.inject(mouse(platform::EventType::MouseUp, h, 15, false));
      released = true;
    }
  });
  press(h, 15);
  EXPECT_EQ(gBound, 32768 - 5 * 655);
  EXPECT_EQ(gChanges, 5);
}

TEST_F(SliderControl, ADragFollowsThePointer) {
  slider_object* s = make(Spec{});
  const short x = short(s->sldr->slide_rect.left + s->sldr->position);
  press(x, short(s->sldr->slide_rect.bottom - 1), [&] {
    backend.inject(mouse(platform::EventType::MouseMoved, short(x + 12), 15, true));
    backend.inject(mouse(platform::EventType::MouseUp, short(x + 12), 15, false));
  });
  EXPECT_EQ(s->sldr->position, s->sldr->length / 2 + 12);
  EXPECT_EQ(gBound, slider_value_for(s->sldr.get(), s->sldr->position));
  EXPECT_EQ(gChanges, 1);
}

TEST_F(SliderControl, TypingInTheFieldAndReturnStoresTheValue) {
  gBound = 16384;
  slider_object* s = make(Spec{});
  press(190, 14);  // the first click selects the whole text
  EXPECT_EQ(get_obj_with_focus(), s);
  EXPECT_TRUE(s->text_editing);
  EXPECT_EQ(s->field->text(), "25");  // without its percent sign while typing
  type(s, "8");
  s->keydown(key(platform::kKeyBackspace));
  type(s, "50");
  EXPECT_EQ(s->field->text(), "50");
  s->keydown(key(platform::kKeyArrowLeft));
  type(s, "x");  // typed where the caret is
  EXPECT_EQ(s->field->text(), "5x0");
  s->keydown(key(platform::kKeyDelete));
  s->keydown(key(platform::kKeyBackspace));
  type(s, "0");
  EXPECT_EQ(s->field->text(), "50");
  EXPECT_EQ(gBound, 16384);  // nothing stored while typing
  s->keydown(key(platform::kKeyReturn));
  EXPECT_EQ(gBound, 32768);
  EXPECT_FALSE(s->text_editing);
  EXPECT_EQ(get_obj_with_focus(), nullptr);
}

TEST_F(SliderControl, EnabledAndDisabledControlsDrawAsTheirReferences) {
  set_background(0xE8E8E8);
  make(Spec{});
  Spec off;
  off.rect = Rect{40, 70, 56, 170};
  off.field = Rect{39, 176, 55, 216};
  off.title = "Feather";
  off.disabled = true;
  slider_object* disabled = make(off);
  disabled->Enable(false, false);
  p->window->surface().fill(0xFFFF00FF);
  platform::drawFrame(*p->window, true);
  draw_palette(p, nullptr, 0);
  const std::string reference = TestDataDir() + "/slider-controls.png";
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(p->window->surface(), reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  platform::ImageCompareOptions options;
  options.tolerance = 24;  // anti-aliased text
  const platform::ImageCompareResult r =
      platform::compareWithReference(p->window->surface(), reference, options);
  EXPECT_TRUE(r.same) << r.message;
}

}  // namespace

namespace {

TEST_F(SliderControl, MovingTheControlMovesItsSliderAndField) {
  slider_object* s = make(Spec{});
  const Rect track = s->sldr->track_rect, indicator = s->sldr->indicator_rect, text = s->field->text_rect();
  s->translate(5, 7);
  EXPECT_EQ(s->sldr->track_rect.left, track.left + 5);
  EXPECT_EQ(s->sldr->track_rect.top, track.top + 7);
  EXPECT_EQ(s->sldr->indicator_rect.left, indicator.left + 5);
  EXPECT_EQ(s->field->text_rect().top, text.top + 7);
  EXPECT_EQ(s->ro_rect.left, Spec{}.field.left + 5);
  // Widening the palette stretches a control that follows its right edge.
  s->flags |= kRightFollows | kLeftStays;
  const short length = s->sldr->length;
  s->OnParentResize(20, 0);
  EXPECT_EQ(s->sldr->length, length + 20);
  EXPECT_EQ(s->ro_rect.left, Spec{}.field.left + 25);
  EXPECT_EQ(s->sldr->position, slider_position_for(s->sldr.get(), gBound));
}

}  // namespace

namespace {

// A value box inside the slider's rectangle (as the brush cards place it) ends the track where the
// box begins: the thumb at either end stays on the track and off the box, and a press at the
// track's right end, carried to its end, gives the maximum. A track running under the box left the
// top of the range to presses that the box took for typing.
TEST_F(SliderControl, TheTrackEndsWhereTheValueBoxBegins) {
  struct Case {
    short left, right;  // the slider's rectangle
    short box;          // the value box's width, at the rectangle's right end; 0: the box beside it
  };
  constexpr Case kCases[] = {{8, 192, 48}, {70, 170, 40}, {20, 120, 60}, {8, 80, 30}, {70, 170, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.left << ".." << c.right << " box " << c.box);
    Spec spec;
    spec.rect = Rect{10, c.left, 26, c.right};
    spec.field = c.box ? Rect{10, short(c.right - c.box), 26, c.right} : Rect{9, short(c.right + 6), 25, 216};
    slider_object* s = make(spec);
    ASSERT_NE(s->sldr, nullptr);
    slider& legacy = *s->sldr;
    const Rect track = legacy.track_rect;
    // Frames grown by one each way must not meet either.
    EXPECT_LT(track.right, s->ro_rect.left - 1);
    if (!c.box) {
      EXPECT_EQ(track.right, c.right - 1);  // a box beside the slider leaves it whole
    }
    EXPECT_GT(legacy.length, 0);
    for (long v : {spec.min, spec.max}) {
      set_slider_value(&legacy, v);
      const Rect thumb = legacy.indicator_rect;
      EXPECT_GE(thumb.left, track.left) << v;
      EXPECT_LE(thumb.right, track.right) << v;
      EXPECT_LE(thumb.right, s->ro_rect.left) << v;
    }
    gBound = spec.min;
    set_slider_value(&legacy, gBound);
    const short v = short((legacy.slide_rect.top + legacy.slide_rect.bottom) / 2);
    const short end = short(legacy.slide_rect.right - 1);
    press(end, v, [&] {
      backend.inject(mouse(platform::EventType::MouseMoved, short(track.right - 1), v, true));
      backend.inject(mouse(platform::EventType::MouseUp, short(track.right - 1), v, false));
    });
    EXPECT_FALSE(s->text_editing) << "the press went to the value box";
    EXPECT_EQ(gBound, spec.max);
    EXPECT_EQ(legacy.position, legacy.length);
    set_obj_with_focus(nullptr);
    TQueue::Remove(s);  // the next case's control takes the same place
    controls.pop_back();
  }
}

}  // namespace

namespace {

bool empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
bool same(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// A control taller than its track row by a line of text shows its title above the track, where a
// user reads it inside the palette: the track and the value's field keep to the bottom row, and the
// title's rows are redrawn with the control. A control of one row keeps its title left of the
// track, as stored palettes have it.
TEST_F(SliderControl, ATallControlShowsItsTitleAboveItsTrack) {
  const struct {
    short height;
    bool above;
  } cases[] = {{16, false}, {27, false}, {28, true}, {30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    Spec spec;
    spec.rect = Rect{4, 8, short(4 + c.height), 192};
    spec.field = Rect{short(spec.rect.bottom - 16), 144, spec.rect.bottom, 192};
    slider_object* s = make(spec);
    const Rect& title = s->sldr->title_rect;
    EXPECT_EQ(s->sldr->track_rect.top, c.above ? spec.rect.bottom - 15 : spec.rect.top + 1)
        << "a title above keeps the track to the bottom row";
    if (!c.above) {
      EXPECT_TRUE(empty(title));
      continue;
    }
    EXPECT_TRUE(same(title, Rect{4, 8, short(spec.rect.bottom - 18), 192})) << "the rows above the track";
    EXPECT_TRUE(same(slider_title_area(s->sldr.get(), 40), title));
    EXPECT_LE(s->update_rect.top, title.top) << "redrawn with the control";
    EXPECT_FALSE(s->PtInside(Point{short(title.top + 2), 20})) << "the title takes no press";
  }
  // Without a field of its own the field does not reach into the title's rows.
  Spec whole;
  whole.rect = Rect{36, 8, 66, 192};
  whole.field = whole.rect;
  slider_object* s = make(whole);
  EXPECT_GE(s->ro_rect.top, s->sldr->title_rect.bottom);
}

// The title moves with the control and stretches or follows as the track does when the palette
// is resized.
TEST_F(SliderControl, ATitleAboveTheTrackFollowsTheTrack) {
  const struct {
    std::int32_t flags;
    short dx, dy;
    Rect moved;  // the title after the resize, from {4, 8, 16, 192}
  } cases[] = {
      {kRightFollows | kLeftStays | kTopStays, 20, 10, {4, 8, 16, 212}},
      {kRightFollows, 20, 10, {14, 28, 26, 212}},
      {kLeftStays | kTopStays, 20, 10, {4, 8, 16, 192}},
  };
  for (const auto& c : cases) {
    Spec spec;
    spec.rect = Rect{4, 8, 34, 192};
    spec.field = Rect{18, 144, 34, 192};
    slider_object* s = make(spec);
    s->translate(5, 7);
    EXPECT_TRUE(same(s->sldr->title_rect, Rect{11, 13, 23, 197})) << "moved with the control";
    s->translate(-5, -7);
    s->flags = c.flags;
    s->OnParentResize(c.dx, c.dy);
    EXPECT_TRUE(same(s->sldr->title_rect, c.moved)) << c.flags;
  }
}

}  // namespace
