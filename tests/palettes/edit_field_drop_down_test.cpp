// The drop-down slider of an edit field, on a headless screen: a press on the field's arrow strip
// opens it under the field and a drag sets the value as the pointer goes, the procedure running
// once at the release; a quick click leaves it open for a later press; the arrow keys step it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PaletteDrawingFixture.h"
#include "ScopedRestore.h"
#include "app/commands/CommandsNames.h"
#include "app/hooks/WindowHooks.h"
#include "base/ByteWriter.h"
#include "palettes/controls/DropDownSlider.h"
#include "palettes/controls/Fields.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/RecordFields.h"
#include "palettes/sliders/SliderProcedures.h"

namespace {

using namespace palettes;

// Values are fixed-point numbers with 16 fractional bits: 100 * kOne is what the field shows as
// 100.000.
constexpr long kOne = 65536;
constexpr const char* kCommand = "Set Brush Grain";  // a slider command whose slot the case fills

// The slider and window hooks are plain functions without a context argument, so what they record
// lives in globals. SetUp resets the values and counts; gField is cleared wherever the field is
// deleted.
long gBound = 0;                  // the program's variable
std::vector<long> gChanges;       // the variable at each call of the change procedure
std::vector<std::string> gShown;  // the field's text at each call
edit_text_object* gField = nullptr;
int gRuns = 0;  // the procedure's runs (one undo step each in the program)
// Runs after the slider has written gBound but before the field's text is refreshed, so the text
// recorded here still shows the value of the change before.
void bound_change() {
  gChanges.push_back(gBound);
  if (gField) gShown.push_back(gField->field->text());
}
// Points the slider straight at gBound: a drag or a key step writes the variable itself, with no
// copying back.
void bound_stuffer(slider* s) { s->value = &gBound; }

// One palette with one edit field, plus the floating selector window in which the field's
// drop-down opens. Tracking reads its moves and release from the backend's queue, so a case must
// queue them before it hands over the press; the call then runs the whole drag and returns with
// the results in the globals.
class EditFieldDropDown : public PaletteDrawingFixture {
 protected:
  void SetUp() override {
    PaletteDrawingFixture::SetUp();
    window_object_hooks().name_to_command = NameToCommand;
    window_object_hooks().run_procedure = [](const unsigned char*, palette_obj*, long, short) { ++gRuns; };
    app::installSliderProcedures();
    set_slider_procedures(kCommand, bound_change, bound_stuffer);
    selector_window =
        &backend.screen().createWindow(platform::WindowLayer::Floating, "", {0, 0, 200, 240}, false);
    selector_window->setFrameBoxes(false, false);
    blessD(&selector, kSelectorWindowKind);
    selector.Init(&selector, selector_window);
    // The drop-down finds its window through this global, so it must be set before the first
    // press. keepSelector puts the former value back when the fixture is destroyed.
    glSelectorWindow = selector_window;
    p = add(40, 60, 300, 40);
    // The middle of the field's 0 to 200 range, which leaves room for steps and drags both ways.
    gBound = 100 * kOne;
    gChanges.clear();
    gShown.clear();
    gRuns = 0;
  }
  void TearDown() override {
    set_obj_with_focus(nullptr);
    // The palette's queue holds a bare pointer to the field, so the field is unlinked before it is
    // freed. It also goes before the selector window, because its deletion detaches the drop-down
    // from that window, which must still exist then.
    if (field) TQueue::Remove(field.get());
    field.reset();
    gField = nullptr;
    selector.Destroy(&selector);
    clear_slider_procedures();
    PaletteDrawingFixture::TearDown();
  }

  // A slider record flagged as a field over (10, 200, 26, 250): the text area and, at its right,
  // the strip (10, 240, 26, 250). Range 0 to 200, step 10, no report.
  edit_text_object* make() {
    // The field is built from a packed record and read by read_edit_text_object, as a stored one
    // would be. The writes below follow the record's layout, so their order, widths and padding
    // must stay in step with that reader.
    palette_obj header;
    header.id = 4;
    header.type = kSliderType;
    header.flags = kClickable | kSliderAsEditField;
    header.rect = header.update_rect = Rect{10, 200, 26, 250};
    std::vector<std::uint8_t> bytes;
    header.pack_header(bytes);
    platform::ByteWriter out(bytes);
    out.write(std::int32_t(0));
    out.write(std::int16_t(0));
    out.pad(4);
    out.write(std::int32_t(0));
    out.write(std::int32_t(200 * kOne));
    out.write(std::int32_t(10 * kOne));
    out.write(std::int16_t(-1));
    out.write(std::int16_t(0));
    out.write(std::int16_t(-1));
    out.pad(2);
    unsigned char name[64] = {};
    write_name(out, name);
    // Of the three names in the record only the second is filled. It is the key under which SetUp
    // registered bound_change and bound_stuffer, and so what ties this slider to gBound.
    set_name(name, kCommand);
    write_name(out, name);
    set_name(name, "");
    write_name(out, name);
    const std::uint8_t* cursor = bytes.data();
    field.reset(read_edit_text_object(cursor, bytes.size(), p));
    EXPECT_NE(field, nullptr);
    if (!field) return nullptr;
    // The queue links the field without owning it; the unique_ptr stays the owner. Every case that
    // deletes or moves the field therefore calls TQueue::Remove first.
    p->objects.PushBack(field.get());
    gField = field.get();
    return field.get();
  }

  platform::Event mouse(platform::EventType type, int x, int y, bool held) const {
    platform::Event e;
    e.type = type;
    e.where = {x, y};
    e.button = 1;
    // The mask says whether the button is still down at the time of the event: set for presses and
    // drag moves, clear for the release.
    e.buttons = held ? platform::kLeftButton : 0;
    return e;
  }
  // A screen point of the palette's content.
  platform::Point screen(short h, short v) const {
    const platform::Rect c = platform::contentRect(*p->window);
    return {c.x + h, c.y + v};
  }
  // A press at a content point queued with what `after` queues behind it, then handed to the
  // palette as the dispatcher does.
  void press(short h, short v, const std::function<void()>& after = {}) {
    // The press is queued first, so that it is the one taken back out and the events from `after`
    // stay behind for the tracking. Queued events carry screen coordinates, while
    // palette_mouse_down expects the point local to the content, hence the change of `where`.
    const platform::Point at = screen(h, v);
    backend.inject(mouse(platform::EventType::MouseDown, at.x, at.y, true));
    if (after) after();
    platform::Event down = *backend.events().take(platform::kMouseEvents);
    down.where = {h, v};
    palette_mouse_down(p, down);
  }
  static platform::Event key(std::uint32_t code) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = code;
    return e;
  }
  // The drop-down's slide: where a screen x lands on it, and the value there.
  long value_at(int screen_x) const {
    // Two offsets come off the screen x: the selector window's content origin, then the slide's
    // left edge within it. The window must still be where the drag left it and the field must
    // still exist, so cases call this before they delete the field; a closed window will do.
    const platform::Rect c = platform::contentRect(*selector_window);
    return slider_value_for(field->sldr.get(), short(screen_x - c.x - field->sldr->slide_rect.left));
  }

  // Members are constructed before SetUp runs, so these two save the hooks and the window pointer
  // as they were before the fixture changed them.
  ScopedRestore<SliderHooks> sliderHooks{slider_hooks()};
  ScopedRestore<platform::Window*> keepSelector{glSelectorWindow};
  platform::Window* selector_window = nullptr;
  selector_window_obj selector;
  palettes::palette* p = nullptr;
  std::unique_ptr<edit_text_object> field;
};

TEST_F(EditFieldDropDown, ADragFromTheStripSetsTheValueAsItGoesAndAppliesItOnce) {
  edit_text_object* f = make();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->field->text(), "100.000");
  const platform::Point strip = screen(245, 18);
  std::vector<int> xs;
  // The drop-down's top is at content v 26 + 4 = 30, so the moves at 18 + 20 = 38 run inside its
  // height. They pass h 240, 225, 205 and 185; the first is over the slide and the last is 15
  // pixels left of the window's edge at 200. A drag begun on the slide goes on tracking it out
  // there and does not turn into a press on the left arrow.
  press(245, 18, [&] {
    // Sideways past the 3-pixel slop opens it at once; then along the slide and released.
    for (int dx : {-5, -20, -40, -60}) {
      backend.inject(mouse(platform::EventType::MouseMoved, strip.x + dx, strip.y + 20, true));
      xs.push_back(strip.x + dx);
    }
    backend.inject(mouse(platform::EventType::MouseUp, strip.x - 60, strip.y + 20, false));
  });
  // Four moves are queued, but the first one also opens the drop-down, so the case asks for at
  // least three changes and not for an exact number.
  ASSERT_GE(gChanges.size(), 3u) << "the slider follows the pointer";
  EXPECT_EQ(gBound, value_at(xs.back()));
  EXPECT_NE(gChanges.front(), gChanges.back()) << "the value moves during the drag";
  // Each change shows in the field by the next one.
  for (std::size_t i = 1; i < gChanges.size(); ++i)
    EXPECT_EQ(gShown[i], fixed_text(gChanges[i - 1])) << "change " << i;
  EXPECT_EQ(gRuns, 1) << "applied once, at the release";
  EXPECT_EQ(f->field->text(), fixed_text(gBound));
  EXPECT_EQ(f->GetFixed(), gBound);
  EXPECT_FALSE(selector_window->visible()) << "closed on release";
  EXPECT_EQ(get_obj_with_focus(), nullptr) << "the strip takes no keys of its own";
}

TEST_F(EditFieldDropDown, ItOpensUnderTheFieldsBottomLeft) {
  edit_text_object* f = make();
  ASSERT_NE(f, nullptr);
  selector.list = 7;  // a list shown there before
  // A release right behind the press, with no move between, makes a quick click. Its y of 0 lies
  // above the palette, and the window stays open all the same.
  press(245, 18, [&] { backend.inject(mouse(platform::EventType::MouseUp, screen(245, 18).x, 0, false)); });
  EXPECT_EQ(selector.list, 0u) << "the list lets go of the window";
  EXPECT_EQ(selector.control, f->drop_down.get());
  ASSERT_TRUE(selector_window->visible()) << "a quick click leaves it open";
  // In the palette's content coordinates this is h 200, v 26 + 4 = 30, four pixels below the
  // field.
  const platform::Point corner = screen(f->rect.left, short(f->rect.bottom + 4));
  EXPECT_EQ(selector_window->bounds().x, corner.x);
  EXPECT_EQ(selector_window->bounds().y, corner.y);
  const platform::Rect c = platform::contentRect(*selector_window);
  EXPECT_EQ(c.width, CDropDownSliderControl::kWidth);
  EXPECT_EQ(c.height, CDropDownSliderControl::kHeight);
  EXPECT_TRUE(gChanges.empty());
  EXPECT_EQ(gRuns, 0) << "nothing changed by a click";
  EXPECT_EQ(gBound, 100 * kOne);
}

TEST_F(EditFieldDropDown, APressOnTheSliderLeftOpenTracksItThen) {
  edit_text_object* f = make();
  ASSERT_NE(f, nullptr);
  press(245, 18, [&] { backend.inject(mouse(platform::EventType::MouseUp, screen(245, 18).x, 0, false)); });
  ASSERT_TRUE(selector_window->visible());
  const platform::Rect c = platform::contentRect(*selector_window);
  const short v = short(f->sldr->slide_rect.top + 2);
  // The press lands 10 pixels into the slide and the drag ends at 40. The value must follow the
  // point of release, not the point of the press.
  const int from = c.x + f->sldr->slide_rect.left + 10, to = from + 30;
  backend.inject(mouse(platform::EventType::MouseMoved, to, c.y + v, true));
  backend.inject(mouse(platform::EventType::MouseUp, to, c.y + v, false));
  // The dispatcher hands the window's object the press local to its content.
  selector.mouse_down_event(&selector, mouse(platform::EventType::MouseDown, from - c.x, v, true));
  EXPECT_EQ(gBound, value_at(to));
  EXPECT_EQ(gRuns, 1);
  EXPECT_EQ(f->field->text(), fixed_text(gBound));
}

TEST_F(EditFieldDropDown, ArrowKeysStepTheOpenSliderEachStepApplied) {
  edit_text_object* f = make();
  ASSERT_NE(f, nullptr);
  // From 185 the first step of 10 gives 195 and the second would give 205, so the upper limit of
  // 200 is reached by clamping. The steps down then start from 200 and not from 205.
  gBound = 185 * kOne;
  press(245, 18, [&] { backend.inject(mouse(platform::EventType::MouseUp, screen(245, 18).x, 0, false)); });
  ASSERT_TRUE(selector_window->visible());
  struct Case {
    std::uint32_t key;
    long value;
  } const cases[] = {
      {platform::kKeyArrowUp, 195 * kOne},
      {platform::kKeyArrowRight, 200 * kOne},
      {platform::kKeyArrowUp, 200 * kOne},  // at the maximum it stays, and is still applied
      {platform::kKeyArrowDown, 190 * kOne},
      {platform::kKeyArrowLeft, 180 * kOne},
      // The key messages of the four arrows.
      {0x7D1F, 170 * kOne},
      {0x7B1C, 160 * kOne},
      {0x7E1E, 170 * kOne},
      {0x7C1D, 180 * kOne},
  };
  int runs = 0;
  for (const Case& c : cases) {
    // The key goes in through the selector window, whose attached control is the drop-down. Every
    // accepted key counts as a whole edit: one change, one run of the procedure and a refreshed
    // text, even when the value stays at 200.
    EXPECT_TRUE(SRW__key_down_event(&selector, key(c.key)));
    EXPECT_EQ(gBound, c.value);
    EXPECT_EQ(gRuns, ++runs);
    EXPECT_EQ(f->field->text(), fixed_text(c.value));
  }
  EXPECT_EQ(gChanges.size(), std::size(cases));
  EXPECT_FALSE(SRW__key_down_event(&selector, key('a'))) << "other keys are not its own";
  EXPECT_EQ(gRuns, runs);
}

TEST_F(EditFieldDropDown, DeletingTheFieldLetsGoOfTheSelectorWindow) {
  edit_text_object* f = make();
  ASSERT_NE(f, nullptr);
  press(245, 18, [&] { backend.inject(mouse(platform::EventType::MouseUp, screen(245, 18).x, 0, false)); });
  ASSERT_EQ(selector.control, f->drop_down.get());
  // Unlinked first, then freed, as in TearDown. The field's destruction has to detach its control
  // from the window and hide it, or the arrow key sent below would reach a deleted object.
  TQueue::Remove(f);
  field.reset();
  gField = nullptr;
  EXPECT_EQ(selector.control, nullptr);
  EXPECT_FALSE(selector_window->visible());
  EXPECT_FALSE(SRW__key_down_event(&selector, key(platform::kKeyArrowUp)));
}

// Pixels of the field's text area and strip darker than `below` on every channel.
int dark_pixels(palettes::palette* on, const Rect& r, std::uint32_t below) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const platform::Point o = platform::contentOrigin(*on->window);
      const std::uint32_t c = on->window->surface().pixel(o.x + x, o.y + y) & 0xFFFFFF;
      // Adds one only if red, green and blue are all under the limit, so a strongly coloured pixel
      // does not count as dark. The mask above has already dropped the top byte.
      n += ((c >> 16) & 0xFF) < below && ((c >> 8) & 0xFF) < below && (c & 0xFF) < below;
    }
  return n;
}

TEST_F(EditFieldDropDown, DisabledItIsDrawnDimmedAndTakesNoPress) {
  edit_text_object* f = make();
  ASSERT_NE(f, nullptr);
  const Rect text_area{f->rect.top, short(f->rect.left + 2), f->rect.bottom, short(f->rect.right - 2)};
  const Rect arrow{short(f->ro_rect.bottom - 6), f->ro_rect.left, f->ro_rect.bottom, f->ro_rect.right};
  // The second `true` checks that enabling again brings the black back. Each pass repaints the
  // content first, so no pixel of the pass before is counted.
  for (bool enabled : {true, false, true}) {
    f->Enable(enabled, false);
    paint_content(p, 0x808080);
    ASSERT_TRUE(f->draw(nullptr, nullptr, 3));
    if (enabled) {
      EXPECT_GT(dark_pixels(p, text_area, 0x30), 10) << "the value in black";
      EXPECT_GT(dark_pixels(p, arrow, 0x30), 3) << "a black arrow";
      // Pointing down: each row of it narrower than the one above.
      auto row = [&](short v) {
        return dark_pixels(p, Rect{v, f->ro_rect.left, short(v + 1), f->ro_rect.right}, 0x30);
      };
      // With the strip's bottom at 26 this is row 21; rows 21, 22 and 23 must each hold fewer dark
      // pixels than the one above, and the last at least one.
      const short top = short(f->ro_rect.bottom - 5);
      EXPECT_GT(row(top), row(short(top + 1)));
      EXPECT_GT(row(short(top + 1)), row(short(top + 2)));
      EXPECT_GT(row(short(top + 2)), 0);
    } else {
      EXPECT_EQ(dark_pixels(p, text_area, 0x30), 0) << "dimmed: no black left";
      EXPECT_GT(dark_pixels(p, text_area, 0xA0), 10) << "but the value still shows";
      EXPECT_EQ(dark_pixels(p, arrow, 0x30), 0);
    }
  }
  f->Enable(false, false);
  press(245, 18, [&] { backend.inject(mouse(platform::EventType::MouseUp, screen(245, 18).x, 0, false)); });
  EXPECT_FALSE(selector_window->visible()) << "the strip opens nothing";
  // h 215 falls in the text and h 245 in the strip, so the two presses try both parts of the
  // field.
  press(215, 18);
  EXPECT_EQ(get_obj_with_focus(), nullptr) << "the field takes no focus";
  EXPECT_FALSE(SRW__key_down_event(&selector, key(platform::kKeyArrowUp)));
  EXPECT_EQ(gRuns, 0);
}

TEST_F(EditFieldDropDown, MovedToAnotherPaletteItDrawsThere) {
  edit_text_object* f = make();
  ASSERT_NE(f, nullptr);
  palettes::palette* q = add(40, 200, 300, 40);
  const Rect text_area{f->rect.top, short(f->rect.left + 2), f->rect.bottom, short(f->rect.right - 2)};
  // The field is linked into one palette's queue at a time: out of the old one, its palette
  // changed, then into the new one. Its rectangle is local to the content and stays the same, so
  // text_area serves for both palettes.
  TQueue::Remove(f);
  f->MoveToPalette(q);
  q->objects.PushBack(f);
  paint_content(p, 0x808080);
  paint_content(q, 0x808080);
  ASSERT_TRUE(f->draw(nullptr, nullptr, 3));
  EXPECT_EQ(dark_pixels(p, text_area, 0x30), 0) << "nothing left in the first palette";
  EXPECT_GT(dark_pixels(q, text_area, 0x30), 10) << "the text in the new one";
  // A press there opens the drop-down under the field where it now is.
  const platform::Rect c = platform::contentRect(*q->window);
  // press() works on the first palette only, so its steps are written out here for the second.
  backend.inject(mouse(platform::EventType::MouseDown, c.x + 245, c.y + 18, true));
  backend.inject(mouse(platform::EventType::MouseUp, c.x + 245, c.y + 18, false));
  platform::Event down = *backend.events().take(platform::kMouseEvents);
  down.where = {245, 18};
  palette_mouse_down(q, down);
  ASSERT_TRUE(selector_window->visible());
  EXPECT_EQ(selector_window->bounds().y, c.y + f->rect.bottom + 4);
}

TEST_F(EditFieldDropDown, NearTheScreensEdgesItIsMovedOntoTheScreen) {
  struct Case {
    const char* what;
    int x, y;            // the palette's content on the 640 × 400 screen
    bool right, bottom;  // the drop-down's window meets that edge
  } const cases[] = {
      {"the bottom edge", 330, 372, false, true},
      {"the right edge", 400, 100, true, false},
      {"both", 400, 372, true, true},
  };
  for (const Case& c : cases) {
    edit_text_object* f = make();
    ASSERT_NE(f, nullptr);
    TQueue::Remove(f);
    palettes::palette* there = add(c.x, c.y, 260, 28);
    f->MoveToPalette(there);
    there->objects.PushBack(f);
    const platform::Rect content = platform::contentRect(*there->window);
    backend.inject(mouse(platform::EventType::MouseDown, content.x + 245, content.y + 18, true));
    backend.inject(mouse(platform::EventType::MouseUp, content.x + 245, content.y + 18, false));
    platform::Event down = *backend.events().take(platform::kMouseEvents);
    down.where = {245, 18};
    palette_mouse_down(there, down);
    ASSERT_TRUE(selector_window->visible()) << c.what;
    const platform::Rect b = selector_window->bounds();
    if (c.right) EXPECT_EQ(b.x + b.width, 640) << c.what;
    else EXPECT_EQ(b.x, content.x + f->rect.left) << c.what;
    if (c.bottom) EXPECT_EQ(b.y + b.height, 400) << c.what;
    else EXPECT_EQ(b.y, content.y + f->rect.bottom + 4) << c.what;
    // The field is deleted before the next case makes its own, which also closes the drop-down, so
    // each case opens it afresh.
    TQueue::Remove(f);
    field.reset();
    gField = nullptr;
  }
}

TEST_F(EditFieldDropDown, APressStartsOnTheSliderWhereverThePointerIs) {
  struct Case {
    const char* what;
    int dx, dy;     // the pointer's move from the strip (on its row: above the slider)
    bool on_slide;  // the value under the pointer, or else
    long value;
  } const cases[] = {
      {"above the slide: the slide under it", -10, 0, true, 0},
      {"below the slide: the slide over it", -10, 60, true, 0},
      {"left of the slider: its left arrow, one step", -100, 0, false, 90 * kOne},
      {"right of the slider: its right arrow, one step", 70, 0, false, 110 * kOne},
  };
  for (const Case& c : cases) {
    edit_text_object* f = make();
    ASSERT_NE(f, nullptr);
    // The case before has changed the variable, and the expected 90 and 110 are counted from 100.
    gBound = 100 * kOne;
    gRuns = 0;
    const platform::Point strip = screen(245, 18);
    press(245, 18, [&] {
      backend.inject(mouse(platform::EventType::MouseMoved, strip.x + c.dx, strip.y + c.dy, true));
      backend.inject(mouse(platform::EventType::MouseUp, strip.x + c.dx, strip.y + c.dy, false));
    });
    // For the slide cases the expected value is computed from the window's position, so this has
    // to come before the field and its slider are deleted.
    EXPECT_EQ(gBound, c.on_slide ? value_at(strip.x + c.dx) : c.value) << c.what;
    EXPECT_EQ(gRuns, 1) << c.what;
    TQueue::Remove(f);
    field.reset();
    gField = nullptr;
  }
}

TEST(DropDownSliderAlone, WithoutAFieldItStepsAndRunsNothing) {
  // Replaces the window hooks for this test's scope with a table whose run_procedure fails the
  // test if it is called at all.
  ScopedWindowObjectHooks host{[] {
    WindowObjectHooks h;
    h.run_procedure = [](const unsigned char*, palette_obj*, long, short) {
      ADD_FAILURE() << "no field, no procedure";
    };
    return h;
  }()};
  long value = 5 * kOne;
  Rect bounds{1, 0, 13, 100};
  std::unique_ptr<slider, void (*)(slider*)> s(
      make_slider(&bounds, 0, 10 * kOne, &value, nullptr, nullptr, "", nullptr, kOne, false), dispose_slider);
  // The control is given the bare slider pointer and no field. Declared after `s`, it is destroyed
  // first, while its slider still exists.
  CDropDownSliderControl control(s.get(), nullptr);
  platform::Event up;
  up.type = platform::EventType::KeyDown;
  up.keyCode = platform::kKeyArrowUp;
  EXPECT_TRUE(control.key_down_event(up));
  // One step is kOne here, and the slider was made with the address of `value`, so 5 becomes 6 in
  // the local variable itself.
  EXPECT_EQ(value, 6 * kOne);
}

}  // namespace
