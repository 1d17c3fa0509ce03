// Palettes built in code and dragged by their title bars on a headless screen: snapping flush to
// another palette within 16 pixels, aligning tops, and Shift-dragging a snapped group. The screen
// is compared with reference images; run with JOT_WRITE_REFERENCES=1 to write them anew (then
// look at them before keeping them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "EventBuilders.h"
#include "FloatingPalettes.h"
#include "RecordingControl.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/PaletteObj.h"
#include "palettes/windows/PaletteSnapping.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/PalettesState.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/windows/Window.h"

namespace {

using namespace palettes;

class PaletteDrag : public FloatingPalettes {
 protected:
  // Drags the palette by its title bar by (dx, dy).
  void drag(palette* p, int dx, int dy, std::uint16_t modifiers = 0) {
    const platform::Rect b = p->window->bounds();
    const platform::Point grip{b.x + 30, b.y + 5};
    platform::Event down =
        testevents::PressQueuingRelease(backend.events(), grip, {grip.x + dx, grip.y + dy});
    down.modifiers = modifiers;
    window_obj* obj = find_object(p->window);
    ASSERT_NE(obj, nullptr);
    obj->drag(obj, down);
  }

  void expectScreenLike(const std::string& name) {
    const std::string reference = TestDataDir() + "/" + name;
    backend.screen().compose();
    if (std::getenv("JOT_WRITE_REFERENCES")) {
      std::string error;
      ASSERT_TRUE(platform::writePng(backend.screen().surface(), reference, error)) << error;
      GTEST_SKIP() << "reference written anew: " << reference;
    }
    const platform::ImageCompareResult r =
        platform::compareWithReference(backend.screen().surface(), reference);
    EXPECT_TRUE(r.same) << r.message;
  }
};

int right(const palette* p) { return p->window->bounds().x + p->window->bounds().width; }
int left(const palette* p) { return p->window->bounds().x; }
int top(const palette* p) { return p->window->bounds().y; }

TEST_F(PaletteDrag, EndingSixteenPixelsAwaySnapsFlushSeventeenDoesNot) {
  palette* target = add(400, 100, 120, 90);
  palette* moving = add(100, 100, 120, 90);
  const int gap = left(target) - right(moving);
  drag(moving, gap - 17, 0);
  EXPECT_EQ(left(target) - right(moving), 17) << "out of reach: left where it was dropped";
  expectScreenLike("palettes-seventeen-apart.png");
  drag(moving, 1, 0);
  EXPECT_EQ(right(moving), left(target)) << "16 pixels away: flush";
  EXPECT_EQ(top(moving), top(target));
  expectScreenLike("palettes-snapped-flush.png");
}

TEST_F(PaletteDrag, TopsAlignWhenWithinReach) {
  palette* target = add(400, 100, 120, 90);
  palette* moving = add(100, 150, 120, 60);
  drag(moving, left(target) - right(moving) - 10, top(target) - top(moving) + 12);
  EXPECT_EQ(right(moving), left(target));
  EXPECT_EQ(top(moving), top(target));
  expectScreenLike("palettes-tops-aligned.png");
}

// A palette with its title bar down the left side snaps by its whole frame, bar included.
TEST_F(PaletteDrag, ASideTitledPaletteSnapsByItsFrame) {
  palette* target = add(400, 100, 120, 90);
  palette* moving = add(100, 100, 120, 90, -1, true);
  const platform::Rect bounds = moving->window->bounds(), content = platform::contentRect(*moving->window);
  EXPECT_EQ(content.x - bounds.x, 15) << "the bar is on the left";
  EXPECT_EQ(content.y - bounds.y, 1) << "only the border above";
  drag(moving, left(target) - right(moving) - 12, 0);
  EXPECT_EQ(right(moving), left(target));
  // Tops 14 apart and bottoms level: both in reach, the bottoms (weighed last) stay aligned.
  EXPECT_EQ(top(moving) + moving->window->bounds().height, top(target) + target->window->bounds().height);
  EXPECT_EQ(top(target) - top(moving), -14);
}

TEST_F(PaletteDrag, ShiftDragMovesTheSnappedGroup) {
  const PaletteFrame f = palette_frame();
  const int vgap = f.top + f.bottom + f.v_gap;
  std::vector<palette*> stack;
  for (int i = 0; i < 3; ++i) stack.push_back(add(60, 40 + i * (70 + vgap), 150, 70));
  ASSERT_EQ(compute_palettes_already_snapped_to(stack[1]).size(), 3u);

  std::vector<int> tops;
  for (palette* p : stack) tops.push_back(top(p));
  drag(stack[1], 200, 30, platform::kShift);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(left(stack[i]), 259) << i;
    EXPECT_EQ(top(stack[i]), tops[i] + 30) << i;
  }
  expectScreenLike("palettes-group-moved.png");

  drag(stack[0], 0, -25);  // no shift: only the one dragged
  EXPECT_EQ(top(stack[0]), tops[0] + 5);
  EXPECT_EQ(top(stack[1]), tops[1] + 30);
  EXPECT_EQ(top(stack[2]), tops[2] + 30);
}

TEST_F(PaletteDrag, TheCloseBoxHidesAndTellsTheObjects) {
  palette* p = add(100, 100, 120, 90);
  struct Watcher : palette_obj {
    void OnPaletteVisibilityChange(bool visible) override { told.push_back(visible); }
    std::vector<bool> told;
  } watcher;
  p->objects.PushBack(&watcher);
  auto* obj = static_cast<compiled_interface_object*>(find_object(p->window));
  obj->open = obj->shown = true;
  obj->go_away(obj);
  EXPECT_FALSE(p->window->visible());
  EXPECT_FALSE(obj->open);
  EXPECT_FALSE(obj->shown);
  EXPECT_EQ(watcher.told, std::vector<bool>{false});

  ShowHidePaletteWindow(p, false, true, false);  // already hidden: nothing
  EXPECT_EQ(watcher.told.size(), 1u);
  ShowHidePaletteWindow(p, true, true, false);
  EXPECT_TRUE(p->window->visible());
  EXPECT_TRUE(obj->shown);
  EXPECT_EQ(watcher.told, (std::vector<bool>{false, true}));
  EXPECT_EQ(FindPaletteWindowObj(p), obj);
  TQueue::Remove(&watcher);
}

TEST_F(PaletteDrag, AContentClickReachesTheObjectUnderIt) {
  palette* p = add(100, 100, 120, 90);
  RecordingControl control(4);
  control.rect = {10, 10, 30, 60};
  control.flags = kClickable;
  p->objects.PushBack(&control);
  window_obj* obj = find_object(p->window);
  platform::Event click;
  click.type = platform::EventType::MouseDown;
  click.where = {20, 15};  // local to the content, as the dispatcher hands it on
  obj->mouse_down_event(obj, click);
  EXPECT_EQ(control.told, (std::vector<Told>{{"hit", 0, false}}));
  TQueue::Remove(&control);
}

std::vector<short>* cursors_set = nullptr;

// A press that no object takes ends the focus; in a score-card palette it then drags the cards by
// hand (the hand cursor shows until the button is released).
TEST_F(PaletteDrag, APressNoObjectTakesDragsTheCardsOfAScoreCardPalette) {
  std::vector<short> cursors;
  ScopedRestore<std::vector<short>*> recorder(cursors_set);
  cursors_set = &cursors;
  window_object_hooks().set_cursor = [](short id) { cursors_set->push_back(id); };
  palette* p = add(100, 100, 120, 90);
  RecordingControl control(4);
  control.rect = {10, 10, 30, 60};
  control.flags = kClickable;
  p->objects.PushBack(&control);
  palette_obj focused;
  const struct Case {
    const char* what;
    std::uint32_t flags;
    platform::Point at;  // local to the content
    bool takes;
    std::vector<short> cursors;
  } cases[] = {
      {"score-card palette, on nothing", kScoreCardPalette, {80, 60}, false, {205, -1}},
      {"score-card palette, on an object that passes it on", kScoreCardPalette, {20, 15}, false, {205, -1}},
      {"score-card palette, on an object that takes it", kScoreCardPalette, {20, 15}, true, {}},
      {"other palette, on nothing", 0, {80, 60}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cursors.clear();
    p->flags = c.flags;
    control.takes_clicks = c.takes;
    set_obj_with_focus(&focused);
    const platform::Rect content = platform::contentRect(*p->window);
    const platform::Point screen{content.x + c.at.x, content.y + c.at.y};
    platform::Event click =
        testevents::PressQueuingRelease(backend.events(), screen, {screen.x, screen.y + 8});
    click.where = c.at;
    palette_mouse_down(p, click);
    EXPECT_EQ(cursors, c.cursors);
    EXPECT_EQ(get_obj_with_focus(), c.takes ? &focused : nullptr);
    backend.events().flush(platform::kEveryEvent);
  }
  TQueue::Remove(&control);
}

bool modal_running = false;

// The cursor over a palette is the first one that an object under the point asks for, topmost
// first, among the objects of the palette's current state; while a movable modal dialog runs only
// the Toolbox's tool rectangles keep theirs, any other object there showing the modal cursor.
TEST_F(PaletteDrag, TheCursorComesFromTheTopmostObjectThatAsksForOne) {
  std::vector<short> cursors;
  ScopedRestore<std::vector<short>*> recorder(cursors_set);
  ScopedRestore<bool> modal(modal_running);
  cursors_set = &cursors;
  window_object_hooks().set_cursor = [](short id) { cursors_set->push_back(id); };
  window_object_hooks().in_moveable_modal = [] { return modal_running; };
  struct Asking : palette_obj {
    Asking(short type_, short cursor_, Rect r) : cursor(cursor_) {
      type = type_;
      rect = update_rect = r;
    }
    short GetCursor(const platform::Event&) override { return cursor; }
    short cursor;
  };
  palette* toolbox = add(40, 40, 120, 90, 1);
  palette* other = add(300, 40, 120, 90);
  // Below: a tool rectangle asking for cursor 30; above it, a label that asks for none, and a
  // control of another state.
  Asking tool(kQuickDrawRectType, 30, {0, 0, 40, 60});
  Asking label(11, -1, {0, 0, 20, 60});
  Asking elsewhere(11, 44, {0, 0, 40, 60});
  elsewhere.state_number = 2;
  Asking plain(11, 12, {50, 0, 70, 60});
  Asking tool2(11, 31, {0, 0, 40, 60});
  for (palette_obj* o : {static_cast<palette_obj*>(&tool), static_cast<palette_obj*>(&label),
                         static_cast<palette_obj*>(&elsewhere), static_cast<palette_obj*>(&plain)})
    toolbox->objects.PushBack(o);
  other->objects.PushBack(&tool2);
  const struct Case {
    const char* what;
    palette* p;
    platform::Point at;  // local to the content
    bool modal;
    short cursor;
  } cases[] = {
      {"the label asks for none: the tool's below it", toolbox, {10, 10}, false, 30},
      {"the other state's control is passed over", toolbox, {10, 30}, false, 30},
      {"an object asking for its own", toolbox, {10, 60}, false, 12},
      {"over nothing: the arrow", toolbox, {100, 80}, false, -1},
      {"modal: the label in the Toolbox shows the modal cursor", toolbox, {10, 10}, true, 154},
      {"modal: a tool rectangle keeps its own", toolbox, {10, 30}, true, 30},
      {"modal: other objects of the Toolbox show the modal cursor", toolbox, {10, 60}, true, 154},
      {"modal: other palettes keep their own", other, {10, 10}, true, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cursors.clear();
    modal_running = c.modal;
    platform::Event moved;
    moved.type = platform::EventType::MouseMoved;
    moved.where = c.at;
    window_obj* obj = find_object(c.p->window);
    obj->track_cursor(obj, moved);
    EXPECT_EQ(cursors, std::vector<short>{c.cursor});
  }
  for (palette_obj* o : {static_cast<palette_obj*>(&tool), static_cast<palette_obj*>(&label),
                         static_cast<palette_obj*>(&elsewhere), static_cast<palette_obj*>(&plain),
                         static_cast<palette_obj*>(&tool2)})
    TQueue::Remove(o);
}

// While a movable modal dialog runs, a click in the Toolbox's current state reaches only its tool
// rectangles: any other object there ends the walk unhit. Its base state and other palettes are
// not held back.
TEST_F(PaletteDrag, DuringAModalDialogOnlyTheToolboxsToolRectanglesTakeClicks) {
  ScopedRestore<bool> modal(modal_running);
  window_object_hooks().in_moveable_modal = [] { return modal_running; };
  palette* toolbox = add(40, 40, 120, 90, 1);
  palette* other = add(300, 40, 120, 90);
  palette_state tools;
  tools.number = 1;
  tools.palette = toolbox;
  toolbox->states.PushBack(&tools);
  toolbox->state = 1;
  toolbox->current_state = &tools;
  RecordingControl tool(1, kQuickDrawRectType), label(2, 11), base(3, 11), elsewhere(4, 11);
  tool.rect = {0, 0, 40, 60};
  label.rect = {0, 0, 20, 60};  // over the upper half of the tool
  base.rect = {50, 0, 70, 60};
  elsewhere.rect = {0, 0, 40, 60};
  for (RecordingControl* o : {&tool, &label, &base, &elsewhere}) o->flags = kClickable;
  tools.objects.PushBack(&tool);
  tools.objects.PushBack(&label);
  toolbox->objects.PushBack(&base);
  other->objects.PushBack(&elsewhere);
  const struct Case {
    const char* what;
    palette* p;
    platform::Point at;
    bool modal;
    std::vector<short> hit;
  } cases[] = {
      {"no dialog: the label over the tool", toolbox, {10, 10}, false, {2}},
      {"dialog: the label ends the walk, the tool below stays unhit", toolbox, {10, 10}, true, {}},
      {"dialog: the tool where no label covers it", toolbox, {10, 30}, true, {1}},
      {"dialog: the Toolbox's base state", toolbox, {10, 60}, true, {3}},
      {"dialog: another palette", other, {10, 10}, true, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modal_running = c.modal;
    for (RecordingControl* o : {&tool, &label, &base, &elsewhere}) o->told.clear();
    platform::Event click;
    click.type = platform::EventType::MouseDown;
    click.where = c.at;
    palette_mouse_down(c.p, click);
    std::vector<short> hit;
    for (RecordingControl* o : {&tool, &label, &base, &elsewhere})
      if (!o->told.empty()) hit.push_back(o->id);
    EXPECT_EQ(hit, c.hit);
  }
  for (palettes::TQueue* q :
       std::initializer_list<palettes::TQueue*>{&tool, &label, &base, &elsewhere, &tools})
    TQueue::Remove(q);
  toolbox->current_state = nullptr;
  toolbox->state = 0;
}

// Pressing a button: it shows pressed while the pointer is over it, redrawn at each crossing of
// its edge, and the press counts only when released over it.
TEST_F(PaletteDrag, APressCountsOnlyWhenReleasedOverTheObject) {
  struct Button : palette_obj {
    void Update(bool now) override { looks.push_back(pressed && now); }
    bool pressed = false;
    std::vector<bool> looks;  // pressed or not at each redraw
  };
  palette* p = add(100, 100, 120, 90);
  const platform::Rect content = platform::contentRect(*p->window);
  const platform::Point inside{content.x + 30, content.y + 20}, outside{content.x + 90, content.y + 20};
  const struct Case {
    const char* what;
    std::vector<platform::Point> moves;  // the last is where the button is released
    bool counts;
    std::vector<bool> looks;
  } cases[] = {
      {"released where pressed", {inside}, true, {true}},
      {"dragged off and released outside", {outside, outside}, false, {true, false}},
      {"off and back on", {outside, inside, inside}, true, {true, false, true}},
      {"off, on and off again", {outside, inside, outside, outside}, false, {true, false, true, false}},
      {"released outside without a move first", {outside}, false, {true, false}},
      {"back on only where released: it counts", {outside, inside}, true, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Button button;
    button.palette = p;
    button.rect = button.update_rect = {10, 10, 30, 60};
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
      platform::Event e;
      e.type = i + 1 == c.moves.size() ? platform::EventType::MouseUp : platform::EventType::MouseMoved;
      e.where = c.moves[i];
      backend.events().post(e);
    }
    EXPECT_EQ(track_press(button, button.pressed, inside), c.counts);
    EXPECT_FALSE(button.pressed && !c.counts) << "a press that does not count leaves it unpressed";
    EXPECT_EQ(button.looks, c.looks);
    backend.events().flush(platform::kEveryEvent);
  }
}

}  // namespace
