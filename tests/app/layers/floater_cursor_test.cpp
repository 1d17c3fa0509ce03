// Cursor and palette tracking of the shape and text tools, with the interface
// around the layer tree played by a recording host.

#include <gtest/gtest.h>

#include <vector>

#include "docwindow/input/DocEvent.h"
#include "picture/tree/FloaterCursor.h"
#include "picture/hooks/ShapeControls.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "picture/picture_test_support.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"

namespace {

using picturetest::add;

// What the tracking step did to the interface.
struct Interface {
  // The state is static because the hooks below are lambdas that capture nothing. It outlives each
  // test, so SetUp has to put every field back.
  static inline short tool = 0;
  static inline short subtool = 0;
  static inline bool palette_open = true;
  // Both the answer given by palette_state and the target of change_palette_state, so a switch
  // made by one tracking step is what the next step reads.
  static inline short palette = 1;
  static inline std::vector<short> cursors;
  static inline std::vector<short> palette_changes;
  static inline std::vector<std::pair<short, long>> fixed_updates;
  static inline std::vector<std::pair<short, bool>> bool_updates;
  static inline int shapes_cursor_calls = 0;

  static ToolTrackingHooks host() {
    ToolTrackingHooks h;
    h.event_modifiers = [](DocEvent const& e) { return std::uint16_t(e.modifiers); };
    h.current_tool = [] { return tool; };
    h.set_shapes_cursor = [](DocEvent const&) { ++shapes_cursor_calls; };
    h.set_cursor = [](short id) { cursors.push_back(id); };
    h.direct_selection_subtool = [] { return subtool; };
    // The cast is unchecked: the item handed in must be a text_cruiser.
    h.point_inside_text_box = [](cruiser* item, DocEvent const& e) {
      return static_cast<text_cruiser*>(item)->text->PointInsideTextBox(e.docPoint.x, e.docPoint.y);
    };
    // A false return stands for a closed palette and leaves *state unwritten, so callers may use
    // the state only after true.
    h.palette_state = [](short index, short* state) {
      if (index != kLayerPalette || !palette_open) return false;
      *state = palette;
      return true;
    };
    // The new state is stored as well as recorded; without that a later step would still read the
    // old one. Requests for other palettes are dropped.
    h.change_palette_state = [](short index, short state, bool) {
      if (index != kLayerPalette) return;
      palette = state;
      palette_changes.push_back(state);
    };
    h.update_bool_dispatcher = [](short c, bool v) { bool_updates.emplace_back(c, v); };
    h.update_fixed_dispatcher = [](short c, long v) { fixed_updates.emplace_back(c, v); };
    return h;
  }
};

DocEvent at(short h, short v, std::uint16_t modifiers = 0) {
  DocEvent e;
  e.docPoint = DocPoint(h, v);
  e.modifiers = modifiers;
  return e;
}

class FloaterCursorTest : public ::testing::Test {
 protected:
  // Two sets of state outlive a test, the recorder's statics and the tracking's own memory of the
  // held key. Both are reset here, so the tests can run in any order.
  void SetUp() override {
    Interface::tool = 0;
    Interface::subtool = 0;
    Interface::palette_open = true;
    Interface::palette = 1;
    Interface::cursors.clear();
    Interface::palette_changes.clear();
    Interface::fixed_updates.clear();
    Interface::bool_updates.clear();
    Interface::shapes_cursor_calls = 0;
    reset_floater_cursor_tracking();
    doc = picturetest::make_document(100, 100, 0);
    text = add(doc, new text_cruiser);
    // 40 wide and 20 high. The right and bottom edges are outside: h runs from 20 to 59 and v from
    // 10 to 29.
    text->bounds = {10, 20, 30, 60};  // top, left, bottom, right
    doc->current_layer = text;
  }
  void TearDown() override {
    reset_floater_cursor_tracking();
    delete doc;
    // The pointer is static, so it is cleared to keep a later test from finding the deleted
    // document through it.
    canvas::main_buffer = nullptr;
  }

  // -99 means no cursor has been set; -1 can't serve for that, as it is an id the tracking really
  // passes.
  short shown() const { return Interface::cursors.empty() ? short(-99) : Interface::cursors.back(); }

  // As a member it is built before SetUp and destroyed after TearDown, so the tracking resets in
  // both run within its lifetime.
  ToolTrackingHooksScope hostScope{Interface::host()};
  canvas* doc = nullptr;
  text_cruiser* text = nullptr;
};

TEST_F(FloaterCursorTest, TheTextToolShowsTheInsertionCursorOnlyOverItsTextBox) {
  Interface::tool = 13;
  const struct {
    short h, v, cursor;
  } cases[] = {
      {20, 10, 98}, {59, 29, 98}, {40, 20, 98},               // corners and middle of the box
      {19, 20, 2},  {60, 20, 2},  {40, 9, 2},   {40, 30, 2},  // just outside each edge
  };
  for (const auto& c : cases) {
    set_floater_cursor_and_palettes(at(c.h, c.v));
    EXPECT_EQ(shown(), c.cursor) << c.h << ", " << c.v;
  }
  // The item stays in the document, and the same point gave 98 above: being current is what
  // counts, not lying under the pointer.
  doc->current_layer = nullptr;  // no text item current
  set_floater_cursor_and_palettes(at(40, 20));
  EXPECT_EQ(shown(), 2);
}

TEST_F(FloaterCursorTest, EachToolShowsItsCursor) {
  const struct {
    short tool, cursor;
  } cases[] = {{5, 212},  {11, 2},  {12, 2},  {16, 2},   {14, 144},
               {15, 145}, {17, -1}, {32, -1}, {18, 147}, {99, -1}};
  for (const auto& c : cases) {
    Interface::tool = c.tool;
    set_floater_cursor_and_palettes(at(0, 0));
    EXPECT_EQ(shown(), c.cursor) << c.tool;
  }
  // The loop above left its cursors in the list, which would defeat the check for emptiness below.
  Interface::cursors.clear();
  for (short tool : {9, 10}) {  // the shape tools choose their own
    Interface::tool = tool;
    set_floater_cursor_and_palettes(at(0, 0));
  }
  EXPECT_EQ(Interface::shapes_cursor_calls, 2);
  EXPECT_TRUE(Interface::cursors.empty());
}

TEST_F(FloaterCursorTest, CommandKeyWithLayersSelectedSwitchesPaletteThreeOnceAndBack) {
  Interface::tool = 14;
  text->selected = true;
  // The first call remembers state 1 and asks for 7. The other two find the key already down and
  // ask for nothing, so a single change is recorded.
  for (int step = 0; step < 3; ++step) set_floater_cursor_and_palettes(at(40, 20, kDocCommandKey));
  EXPECT_EQ(Interface::palette_changes, std::vector<short>{7});
  EXPECT_EQ(shown(), 144);
  EXPECT_EQ(floater_palette_before_cmd_key(), 1);

  // An event without the modifier is what tells the tracking of the release; it then asks for the
  // remembered state 1.
  set_floater_cursor_and_palettes(at(40, 20));  // released
  EXPECT_EQ(Interface::palette_changes, (std::vector<short>{7, 1}));
  EXPECT_EQ(Interface::palette, 1);
  EXPECT_FALSE(floater_cmd_key_was_down());
  EXPECT_EQ(shown(), 144);  // tool 14's own cursor again

  set_floater_cursor_and_palettes(at(40, 20));  // nothing more to restore
  EXPECT_EQ(Interface::palette_changes.size(), 2u);
}

// The text item is current but not selected, so the state asked for is 14 instead of 7: the choice
// follows the selection, not the current layer.
TEST_F(FloaterCursorTest, CommandKeyWithoutSelectedLayersAsksForTheNoLayerState) {
  Interface::subtool = 2;
  set_floater_cursor_and_palettes(at(0, 0, kDocCommandKey));
  EXPECT_EQ(Interface::palette_changes, std::vector<short>{14});
  EXPECT_EQ(shown(), -1);  // a direct-selection sub-tool other than the first
}

TEST_F(FloaterCursorTest, HoldingTheKeyOnlyToolSixteenKeepsTracking) {
  Interface::tool = 13;
  set_floater_cursor_and_palettes(at(0, 0, kDocCommandKey));
  const std::size_t shownOnce = Interface::cursors.size();
  // Written directly, so no change is recorded. A second full pass would read 1, ask for 14 again
  // and make the count 2; a count of 1 shows that the pass stopped early.
  Interface::palette = 1;  // changed behind the tracking's back
  set_floater_cursor_and_palettes(at(0, 0, kDocCommandKey));
  EXPECT_EQ(Interface::cursors.size(), shownOnce);
  EXPECT_EQ(Interface::palette_changes.size(), 1u);

  // The key is still down from the calls above. Under this tool the step runs in full, finds state
  // 1 and asks for 14 a second time.
  Interface::tool = 16;
  set_floater_cursor_and_palettes(at(0, 0, kDocCommandKey));
  EXPECT_GT(Interface::cursors.size(), shownOnce);
  EXPECT_EQ(Interface::palette_changes, (std::vector<short>{14, 14}));
  EXPECT_EQ(floater_palette_before_cmd_key(), 1);  // still the state from before the key went down
}

TEST_F(FloaterCursorTest, ASelectedShapeLoadsItsSettingsIntoTheControls) {
  auto* s = new shape;
  s->bounds = {0, 0, 5, 5};
  s->flags |= kCruiserFilled;
  // 16.16 fixed point: 3 << 16 is 196608, a width of 3. The opacity below, 32768 of 65536, is one
  // half.
  s->stroke_width = 3 << 16;
  s->fill_opacity = 32768;
  s->selected = true;
  add(doc, s);  // above the unselected text item: the selection's item
  set_floater_cursor_and_palettes(at(0, 0, kDocCommandKey));
  // Whole lists are compared, so each control must be updated exactly once, with the width before
  // the opacity.
  EXPECT_EQ(Interface::fixed_updates,
            (std::vector<std::pair<short, long>>{{kShapeLineWidthCategory, 3 << 16},
                                                 {kFloaterOpacityCategory, 32768}}));
  EXPECT_EQ(Interface::bool_updates, (std::vector<std::pair<short, bool>>{{kShapeFilledCategory, true}}));
}

TEST_F(FloaterCursorTest, WithoutPaletteThreeOnlyTheCursorChanges) {
  Interface::palette_open = false;
  // With the palette open this selection would lead to state 7, so the empty list below is due to
  // the closed palette alone.
  text->selected = true;
  set_floater_cursor_and_palettes(at(0, 0, kDocCommandKey));
  set_floater_cursor_and_palettes(at(0, 0));
  EXPECT_TRUE(Interface::palette_changes.empty());
  EXPECT_FALSE(floater_cmd_key_was_down());
}

}  // namespace
