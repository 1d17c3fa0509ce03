// Palette states: finding and switching them, the zoom box's alternate sizes, highlighting, and
// how a click in a palette reaches its objects.
#include <gtest/gtest.h>

#include <vector>

#include "palettes/windows/PaletteClicks.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PaletteObj.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "RecordingControl.h"
#include "ScopedRestore.h"

namespace {

using namespace palettes;

// A palette of 200 × 100 in a floating window, registered as number 6 and listed in the palette
// queue, with state 1 (120 × 60, alternate height 30) and state 2 (no alternate size).
class PaletteStates : public ::testing::Test {
 protected:
  ScopedRestore<PalettesState> state_{palettes_state};
  platform::Window window{1, platform::WindowLayer::Floating, "", {50, 50, 100, 100}, true};
  palette p;
  palette_state one, two;
  // The numbers tell the controls apart in the list of hits; told holds the calls each one
  // received.
  RecordingControl inBase{1}, inOne{2}, inTwo{3};

  void SetUp() override {
    p.window = &window;
    p.width = 200;
    p.height = 100;
    // The window starts with bounds of 100 × 100, so its content has to be brought to the stored
    // size before a test compares the two.
    size_palette_content(&p, p.width, p.height);
    one.number = 1;
    one.width = 120;
    one.height = 60;
    // Only the height gets an alternate; the width is left unset, so a zoom is expected to keep
    // 120 across.
    one.alt_height = 30;
    two.number = 2;
    two.width = 90;
    two.height = 40;
    for (palette_state* s : {&one, &two}) {
      s->palette = &p;
      p.states.PushBack(s);
    }
    p.objects.PushBack(&inBase);
    one.objects.PushBack(&inOne);
    two.objects.PushBack(&inTwo);
    // Add returns the number it registered the palette under. The table and the palette queue are
    // separate, so the palette is entered in both.
    p.index = CPaletteMgr::Add(&p);
    palettes::palettes.PushBack(&p);
  }
  // p is a member of the fixture but the queue is global, so p has to leave it before it is
  // destroyed.
  void TearDown() override { TQueue::Remove(&p); }

  std::pair<int, int> content() const {
    const platform::Rect r = platform::contentRect(window);
    return {r.width, r.height};
  }
};

TEST_F(PaletteStates, TheTableGrowsFromTheFixedNumbers) {
  EXPECT_EQ(p.index, 6);
  EXPECT_EQ(CPaletteMgr::GetAt(6), &p);
  EXPECT_EQ(CPaletteMgr::GetAt(40), nullptr);
  // SetAt returns the entry it replaces: nullptr for the new slot 9, then &p when the slot is
  // cleared. Writing to 9 stretches the table to 10 entries, and the unused numbers between read
  // as nullptr.
  EXPECT_EQ(CPaletteMgr::SetAt(9, &p), nullptr);
  EXPECT_EQ(CPaletteMgr::GetCount(), 10);
  EXPECT_EQ(CPaletteMgr::SetAt(9, nullptr), &p);
  EXPECT_EQ(find_palette_using_index(6), &p);
  EXPECT_EQ(find_palette_using_index(7), nullptr);
}

TEST_F(PaletteStates, FindingAStateLeavesTheOutputsAloneWhenMissing) {
  palette* found = nullptr;
  palette_state* state = nullptr;
  EXPECT_TRUE(find_palette_state_objects(6, 2, found, state));
  EXPECT_EQ(found, &p);
  EXPECT_EQ(state, &two);
  // The outputs start with valid values, so a failed search that cleared or half filled them would
  // show up below. The first failure has a palette but no state 5, the second not even a palette.
  palette* keepP = &p;
  palette_state* keepS = &one;
  EXPECT_FALSE(find_palette_state_objects(6, 5, keepP, keepS));
  EXPECT_FALSE(find_palette_state_objects(7, 1, keepP, keepS));
  EXPECT_EQ(keepP, &p);
  EXPECT_EQ(keepS, &one);
}

TEST_F(PaletteStates, SwitchingHidesTheOldStateAndShowsTheNew) {
  change_palette_state(&p, 1, false);
  EXPECT_EQ(p.state, 1);
  EXPECT_EQ(p.current_state, &one);
  EXPECT_EQ(inOne.told, (std::vector<Told>{{"ShowHide", 1, false}}));
  EXPECT_EQ(content(), std::make_pair(120, 60));

  // The new state has to be looked up before the old one is hidden; otherwise a wrong number would
  // leave the palette with no objects of its state showing.
  change_palette_state(&p, 9, false);  // no such state: nothing changes
  EXPECT_EQ(p.state, 1);
  EXPECT_EQ(inOne.told.size(), 1u) << "the current state's objects stay shown";

  change_palette_state(&p, 0, false);
  EXPECT_EQ(p.current_state, nullptr);
  EXPECT_EQ(inOne.told.back(), (Told{"ShowHide", 0, false}));
  EXPECT_EQ(content(), std::make_pair(200, 100));
  EXPECT_TRUE(inBase.told.empty()) << "base objects are always shown";
  // A null palette is accepted and ignored.
  change_palette_state(nullptr, 1, false);
}

TEST_F(PaletteStates, ZoomingAStateWithAnAlternateSizeTwiceComesBack) {
  p.flags |= kPaletteAltSizes;
  change_palette_state(&p, 1, false);
  // Each call flips one.switched and resizes to match: 120 × 60 becomes 120 × 30, then 120 × 60
  // again.
  temp_switch_palette_states(&p);
  EXPECT_TRUE(one.switched);
  EXPECT_EQ(content(), std::make_pair(120, 30));
  temp_switch_palette_states(&p);
  EXPECT_FALSE(one.switched);
  EXPECT_EQ(content(), std::make_pair(120, 60));

  // Switched states come back in their alternate size.
  temp_switch_palette_states(&p);
  // The switched mark belongs to the state, not to the palette, so it survives the trip through
  // the base state.
  change_palette_state(&p, 0, false);
  change_palette_state(&p, 1, false);
  EXPECT_EQ(content(), std::make_pair(120, 30));
}

TEST_F(PaletteStates, ZoomingWithoutAnAlternateSizeReturnsToTheBaseState) {
  p.flags |= kPaletteAltSizes;
  // State 2 has neither an alternate width nor height, so the zoom has nothing to switch to and
  // falls back to state 0 at 200 × 100.
  change_palette_state(&p, 2, false);
  temp_switch_palette_states(&p);
  EXPECT_EQ(p.state, 0);
  EXPECT_EQ(content(), std::make_pair(200, 100));

  // Without the palette's flag a state's alternate size is not used either.
  p.flags &= ~kPaletteAltSizes;
  one.alt_height = 0;
  one.alt_width = 0;
  change_palette_state(&p, 1, false);
  temp_switch_palette_states(&p);
  EXPECT_EQ(p.state, 0);

  // The base state's own alternate width.
  p.alt_width = 150;
  // kPaletteAltSizes is still cleared here, so the base state's alternate width works without it.
  // With no alternate height the content becomes 150 × 100.
  temp_switch_palette_states(&p);
  EXPECT_EQ(content(), std::make_pair(150, 100));
  temp_switch_palette_states(&p);
  EXPECT_EQ(content(), std::make_pair(200, 100));
}

TEST_F(PaletteStates, HilitingAGroup) {
  inOne.hilite_id = 4;
  RecordingControl other(5);
  other.hilite_id = 3;
  one.objects.PushBack(&other);
  // Group -1 matches neither control, so nothing is marked. The calls after it use group 4, which
  // must reach inOne and pass over other with its group 3.
  update_hilite(&one, -1, 0, true, true);
  EXPECT_EQ(inOne.flags & kHilited, 0);
  update_hilite(&one, 4, 0, true, false);
  EXPECT_NE(inOne.flags & kHilited, 0);
  EXPECT_EQ(other.flags & kHilited, 0);
  update_hilite(&one, 4, 0, false, true);
  EXPECT_EQ(inOne.flags & kHilited, 0);
}

// With redraw the palette is drawn, but only when the state is the palette's current one and some
// object of the group was found.
TEST_F(PaletteStates, HilitingRedrawsOnlyTheCurrentState) {
  // Adds the draw calls to told, so that a redraw of the palette can be seen among the other
  // recorded calls.
  struct Drawn : RecordingControl {
    using RecordingControl::RecordingControl;
    bool draw(char**, const Rect*, short pass) override {
      told.push_back({"draw", pass, false});
      return false;
    }
  } inOneDrawn(6), inTwoDrawn(7);
  inOneDrawn.hilite_id = inTwoDrawn.hilite_id = 4;
  inOneDrawn.rect = inOneDrawn.update_rect = inTwoDrawn.rect = inTwoDrawn.update_rect = {0, 0, 20, 20};
  one.objects.PushBack(&inOneDrawn);
  two.objects.PushBack(&inTwoDrawn);
  // Makes one the current state, so inOneDrawn is drawn whenever the palette is, while two can be
  // marked without being on show.
  change_palette_state(&p, 1, false);
  const struct Case {
    const char* what;
    palette_state* state;
    short group;
    bool redraw;
    bool drawn;
  } cases[] = {
      {"current state, redraw", &one, 4, true, true},
      {"current state, no redraw", &one, 4, false, false},
      {"current state, no object of the group", &one, 9, true, false},
      {"another state", &two, 4, true, false},
  };
  for (const Case& c : cases) {
    // Drops what the state change and the earlier cases recorded, so that a draw found below comes
    // from this call.
    inOneDrawn.told.clear();
    update_hilite(c.state, c.group, 0, true, c.redraw);
    bool drew = false;
    for (const Told& t : inOneDrawn.told) drew = drew || t.call == "draw";
    EXPECT_EQ(drew, c.drawn) << c.what;
  }
  EXPECT_NE(inTwoDrawn.flags & kHilited, 0) << "a state that is not current is still marked";
  // Both controls are locals and end before the fixture's states, so they are taken out of the
  // states' queues first.
  TQueue::Remove(&inOneDrawn);
  TQueue::Remove(&inTwoDrawn);
}

// A click in the grow box of a palette that has one never reaches the object under it; other
// clicks go to the topmost clickable object that takes them.
TEST_F(PaletteStates, ClicksGoTopmostFirstAndNeverThroughTheGrowBox) {
  // The content is 200 × 100 and the grow box covers its last 15 pixels each way, from 185 across
  // and 85 down. So (195, 95) is inside, and (184, 84) is the nearest point diagonally outside.
  struct Case {
    std::uint32_t flags;
    platform::Point at;
    std::vector<short> hits;
    const char* what;
  } const cases[] = {
      {kPaletteGrowBox, {195, 95}, {}, "grow box"},
      {kPaletteGrowBox, {184, 84}, {9, 1}, "beside the grow box"},
      {0, {195, 95}, {9, 1}, "no grow box"},
  };
  RecordingControl top(9);  // above inBase, passes the click on
  // Because top is asked but declines, the click goes on to inBase, and both 9 and 1 are expected
  // among the hits.
  top.takes_clicks = false;
  RecordingControl unclickable(8);
  for (RecordingControl* o : {&inBase, &top}) {
    // In the order top, left, bottom, right: the whole content, so both controls lie under every
    // click tested, the grow box included.
    o->rect = {0, 0, 100, 200};
    o->flags = kClickable;
  }
  unclickable.rect = inBase.rect;
  p.objects.PushBack(&top);
  // Added last, it lies above the other two and covers the same area, but without kClickable it
  // must not be asked or stop the click.
  p.objects.PushBack(&unclickable);
  for (auto const& c : cases) {
    p.flags = c.flags;
    std::vector<short> hits;
    for (RecordingControl* o : {&inBase, &top, &unclickable}) o->told.clear();
    platform::Event click;
    click.type = platform::EventType::MouseDown;
    click.where = c.at;
    palette_mouse_down(&p, click);
    for (RecordingControl* o : {&top, &inBase, &unclickable})
      if (!o->told.empty()) hits.push_back(o->id);
    EXPECT_EQ(hits, c.hits) << c.what;
  }
}

TEST_F(PaletteStates, AClickNoObjectTakesEndsTheFocus) {
  // No control is given kClickable in this test, so the click finds no taker, and
  // palette_mouse_down itself has to clear the focus.
  set_obj_with_focus(&inOne);
  platform::Event click;
  click.where = {5, 5};
  palette_mouse_down(&p, click);
  EXPECT_EQ(get_obj_with_focus(), nullptr);
}

}  // namespace
