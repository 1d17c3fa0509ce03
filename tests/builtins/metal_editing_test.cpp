// The liquid-metal layer's editing tools on a fixture layer: create, pick and select (Shift,
// Option-drag, rubber band), move, delete, brush strokes (pressure floor, at most 101 dabs a
// point), raindrops, and the sliders that scale the selection.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "brushengine/core/BrushTracking.h"
#include "metal_fixture.h"
#include "plugins/PluginTrack.h"

using namespace metaltest;

namespace {

// Calls the metal layer's editing functions directly, with made-up presses and mouse moves and no
// dialog. Most tests lay metaballs with Add, run a tool and check the list, the selection and the
// field, which have to stay in step: what a tool moves or deletes must also leave the field. The
// sliders depend on the selection, showing a selected metaball's values or else the brush's. After
// an edit the field is compared with a small tolerance, since taking a contribution out again can
// leave rounding.
class MetalEditing : public MetalLayer {
 protected:
  // A mouse that visits the points and then is released.
  static LiquidMetal::MouseSource Moves(std::deque<Point> points) {
    // The queue is captured by value and the lambda is mutable, so a source uses up its own
    // points. An empty queue is a click released at once. At the release the position is left
    // alone, so the last point visited stands.
    return [points](Point& at) mutable {
      if (points.empty()) return false;
      at = points.front();
      points.pop_front();
      return true;
    };
  }
  static AIEventRecord Press(short x, short y, uint16_t modifiers = 0) {
    // Point stores the vertical coordinate first. Press takes x and y, whereas the points handed
    // to Moves are written y before x.
    return AIEventRecord{1, 0, 0, Point{y, x}, modifiers};
  }
  static int Selected() {
    int n = 0;
    for (Metaball* m : List()) n += m->selected ? 1 : 0;
    return n;
  }
};

TEST_F(MetalEditing, TheCreateToolMakesASelectedMetaballOfTheDraggedRadius) {
  LiquidMetal::Settings& s = LiquidMetal::settings();
  s.global_tolerance = 0.75f;
  AIEventRecord e = Press(10, 10, LiquidMetal::kOptionKey);
  // The radius is the distance from the press to the last point, from x 10 to 14. The earlier
  // point at 13 must leave no metaball of its own.
  LiquidMetal::metaball_create_down(&e, Moves({Point{10, 13}, Point{10, 14}}));
  ASSERT_EQ(List().size(), 1u);
  Metaball const& m = *List()[0];
  EXPECT_FLOAT_EQ(m.radius, 4.0f);
  EXPECT_FLOAT_EQ(m.smoothness, 0.75f);
  EXPECT_TRUE(m.selected);
  EXPECT_TRUE(m.negative) << "Option at the press";
  EXPECT_EQ(s.global_size, 4 * 65536) << "the size slider shows the selection";
  // A release where it was pressed makes nothing.
  AIEventRecord again = Press(20, 10);
  LiquidMetal::metaball_create_down(&again, Moves({Point{10, 20}}));
  EXPECT_EQ(List().size(), 1u);
}

TEST_F(MetalEditing, PickingFindsTheStrongestMetaballOnlyOverMetal) {
  Metaball* big = Add(10, 10, 6);
  // The balls overlap: (15, 10) is 5 from the big centre, within its radius of 6, but only 1 from
  // the small one, which is the stronger there.
  Metaball* small = Add(14, 10, 3);
  // A negative metaball lowers the field. With no positive one beneath it there is no metal to
  // hit, even at its centre.
  Add(24, 12, 5, 0.5f, 1.0f, true);  // a hole where nothing is
  struct Case {
    const char* name;
    short x, y;
    Metaball* picked;
  } const cases[] = {
      {"the big one's centre", 9, 10, big},
      {"the small one's centre, over the big one's rim", 15, 10, small},
      {"inside a negative metaball's circle", 24, 12, nullptr},
      {"off the metal", 2, 22, nullptr},
      {"outside the layer", -3, 10, nullptr},
  };
  for (auto const& c : cases) EXPECT_EQ(LiquidMetal::metaball_pick(Point{c.y, c.x}), c.picked) << c.name;
}

TEST_F(MetalEditing, ShiftClicksToggleAndTheSlidersFollowTheSelection) {
  LiquidMetal::Settings& s = LiquidMetal::settings();
  // Differs from the metaball's 5, so the slider's value tells which of the two it follows.
  s.brush_radius = 7;
  Metaball* m = Add(10, 10, 5);
  AIEventRecord click = Press(10, 10);
  LiquidMetal::metaball_select_down(&click, Moves({}));
  EXPECT_TRUE(m->selected);
  EXPECT_EQ(s.global_size, 5 * 65536);
  AIEventRecord shift = Press(10, 10, LiquidMetal::kShiftKey);
  LiquidMetal::metaball_select_down(&shift, Moves({Point{12, 12}}));
  EXPECT_FALSE(m->selected);
  EXPECT_EQ(s.global_size, 7 * 65536) << "back to the brush's radius";
  EXPECT_FLOAT_EQ(m->x, 10.0f) << "an unselecting click moves nothing";
}

TEST_F(MetalEditing, OptionDragLeavesTheOriginalAndMovesItsCopy) {
  Metaball* m = Add(10, 10, 4);
  float const before = Field(10, 10);
  AIEventRecord e = Press(10, 10, LiquidMetal::kOptionKey);
  LiquidMetal::metaball_select_down(&e, Moves({Point{10, 15}, Point{10, 20}}));
  std::vector<Metaball*> const list = List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0], m) << "the copy stands just before the original";
  EXPECT_EQ(list[1], m);
  EXPECT_FALSE(m->selected);
  EXPECT_FLOAT_EQ(m->x, 10.0f);
  EXPECT_TRUE(list[0]->selected);
  EXPECT_FLOAT_EQ(list[0]->x, 20.0f);
  EXPECT_NEAR(Field(10, 10), before, 1e-5f) << "the original stays in the field";
  EXPECT_NEAR(Field(20, 10), before, 1e-5f) << "and the copy shows where it went";
}

TEST_F(MetalEditing, DraggingASelectedMetaballMovesTheWholeSelection) {
  Metaball* a = Add(8, 8, 3);
  Metaball* b = Add(20, 8, 3);
  Metaball* still = Add(14, 18, 3);
  a->selected = b->selected = 1;
  float const peak = Field(8, 8);
  AIEventRecord e = Press(8, 8);
  // Movement is measured from the press at (8, 8), so ending at x 10, y 12 shifts the selection by
  // 2 and 4, however many points lie between.
  LiquidMetal::metaball_select_down(&e, Moves({Point{10, 9}, Point{12, 10}}));
  EXPECT_FLOAT_EQ(a->x, 10.0f);
  EXPECT_FLOAT_EQ(a->y, 12.0f);
  EXPECT_FLOAT_EQ(b->x, 22.0f);
  EXPECT_FLOAT_EQ(still->x, 14.0f) << "an unselected metaball stays";
  EXPECT_NEAR(Field(10, 12), peak, 1e-5f);
  // (6, 6) lay within the old circle, 2.8 from its centre, and is outside the new one, so the
  // field's empty value shows that the old place was cleared.
  EXPECT_NEAR(Field(6, 6), -0.5f, 1e-5f) << "nothing is left where it was";
  EXPECT_EQ(List().size(), 3u);
}

TEST_F(MetalEditing, TheRubberBandSelectsTheCentresItEncloses) {
  Metaball* a = Add(6, 6, 2);
  Metaball* b = Add(20, 16, 2);
  // The cases build on each other. A band around no centre clears this selection, the second
  // selects b, and the Shift band toggles both, so a comes on and b goes off. The last, a click on
  // nothing, clears again.
  a->selected = 1;
  struct Case {
    const char* name;
    Point from, to;
    uint16_t modifiers;
    bool a, b;
  } const cases[] = {
      {"no centre inside", {0, 26}, {4, 30}, 0, false, false},
      {"around the second", {12, 16}, {20, 24}, 0, false, true},
      {"with Shift, around both: toggled", {2, 2}, {22, 30}, LiquidMetal::kShiftKey, true, false},
      {"no rectangle at all", {1, 30}, {1, 30}, 0, false, false},
  };
  for (auto const& c : cases) {
    AIEventRecord e = Press(c.from.h, c.from.v, c.modifiers);
    LiquidMetal::metaball_select_down(&e, Moves({c.to}));
    EXPECT_EQ(bool(a->selected), c.a) << c.name;
    EXPECT_EQ(bool(b->selected), c.b) << c.name;
  }
}

TEST_F(MetalEditing, DeleteRemovesTheSelectionFromListAndField) {
  Metaball* a = Add(8, 8, 3);
  Add(22, 14, 3);
  std::vector<float> field;
  for (short x = 0; x < kDocWidth; ++x) field.push_back(Field(x, 8));
  LiquidMetal::delete_selected_metaballs();
  EXPECT_EQ(List().size(), 2u) << "nothing selected: nothing changes";
  for (short x = 0; x < kDocWidth; ++x) EXPECT_FLOAT_EQ(Field(x, 8), field[size_t(x)]);
  a->selected = 1;
  LiquidMetal::delete_selected_metaballs();
  ASSERT_EQ(List().size(), 1u);
  EXPECT_NEAR(Field(8, 8), -0.5f, 1e-5f);
}

TEST_F(MetalEditing, SlidersScaleTheSelectionOrSetTheBrush) {
  LiquidMetal::Settings& s = LiquidMetal::settings();
  Metaball* a = Add(8, 8, 10);
  Metaball* b = Add(22, 14, 5);
  a->selected = b->selected = 1;
  // Loads the sliders from the selection, and later changes are relative to that. Moving the size
  // from 10 to 20 is a factor of 2, so radius 5 becomes 10 and the metaballs keep their
  // proportion.
  LiquidMetal::reset_sliders();
  EXPECT_EQ(s.global_size, 10 * 65536);
  s.global_size = 20 * 65536;
  LiquidMetal::size_changeproc();
  EXPECT_FLOAT_EQ(a->radius, 20.0f);
  EXPECT_FLOAT_EQ(b->radius, 10.0f);
  s.global_amount = 2 * 65536;  // from 1
  LiquidMetal::amount_changeproc();
  EXPECT_FLOAT_EQ(b->amount, 2.0f);
  // Nothing selected: the slider sets what new metaballs get, except at 0.
  a->selected = b->selected = 0;
  LiquidMetal::reset_sliders();
  // A brush of radius 0 would lay dabs without extent, so this value is not taken over and
  // brush_radius keeps its 10.
  s.global_size = 0;
  LiquidMetal::size_changeproc();
  EXPECT_FLOAT_EQ(s.brush_radius, 10.0f);
  s.global_smoothness = 32768;
  LiquidMetal::smoothness_changeproc();
  EXPECT_FLOAT_EQ(s.brush_smoothness, 0.5f);
}

TEST_F(MetalEditing, StrokesLayMetaballsAlongThePathWithAPressureFloor) {
  LiquidMetal::Settings& s = LiquidMetal::settings();
  LiquidMetal::Work const& w = LiquidMetal::work();
  BrushSavePnt first;
  first.x = 4 * 65536, first.y = 10 * 65536, first.pressure = 1;  // almost no pressure
  LiquidMetal::draw_first_point(&first, 0);
  ASSERT_EQ(List().size(), 1u);
  // A pressure of 1 is 1/65536 of full and would all but erase the radius; the floor, half the
  // root of two, holds it at 0.7071.
  EXPECT_FLOAT_EQ(List()[0]->radius, 0.7071067f);
  EXPECT_TRUE(List()[0]->selected);
  BrushSavePnt same = first;
  same.x += int32_t(w.layer_rect.left) * 65536;
  LiquidMetal::draw_next_point(&same);
  EXPECT_EQ(w.dabs_laid, 0) << "a repeated point lays nothing";
  // At the least spacing and pressure a long move stops at 101 dabs.
  LiquidMetal::work().left_to_go = 0;
  LiquidMetal::work().brush_spacing = 0.001f;
  s.global_spacing = 66;
  BrushSavePnt far;
  far.x = 28 * 65536, far.y = 10 * 65536, far.pressure = 1;
  LiquidMetal::draw_next_point(&far);
  EXPECT_EQ(w.dabs_laid, 101);
  EXPECT_EQ(List().size(), 102u);
  // Ending the stroke brings the size slider in line with the selected dabs: 0.7071 in 16.16,
  // rounded, is 46341.
  LiquidMetal::draw_end();
  EXPECT_EQ(s.global_size, int32_t(0.7071067 * 65536 + 0.5));
}

TEST_F(MetalEditing, FullPressureStrokesAreSpacedByTheRadius) {
  LiquidMetal::Settings& s = LiquidMetal::settings();
  s.brush_radius = 4;
  // A spacing of one radius, so with radius 4 and full pressure the dabs stand at x 2, 6, 10, 14
  // and 18.
  s.global_spacing = 65536;
  BrushSavePnt p;
  p.x = 2 * 65536, p.y = 12 * 65536, p.pressure = 65536;
  LiquidMetal::draw_first_point(&p, LiquidMetal::kOptionKey);
  BrushSavePnt q = p;
  q.x = 22 * 65536;
  LiquidMetal::draw_next_point(&q);
  std::vector<Metaball*> const list = List();
  ASSERT_EQ(list.size(), 5u) << "a dab every 4 pixels, the next one 4 pixels past the end";
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_FLOAT_EQ(list[i]->x, 2.0f + 4.0f * float(i));
    EXPECT_TRUE(list[i]->negative);
  }
}

TEST_F(MetalEditing, RaindropsFallUntilThePress) {
  int asked = 0;
  // The question comes before a drop, so five answers of false make five metaballs and the sixth
  // answer ends the run.
  LiquidMetal::raindrops(0, [&] { return ++asked > 5; });
  std::vector<Metaball*> const list = List();
  ASSERT_EQ(list.size(), 5u);
  LiquidMetal::Settings const& s = LiquidMetal::settings();
  for (Metaball* m : list) {
    EXPECT_FALSE(m->selected);
    // A drop's radius varies upwards from the brush's: a brush of 10 gives drops between 10 and
    // 16.
    EXPECT_GE(m->radius, s.brush_radius);
    EXPECT_LE(m->radius, s.brush_radius * 1.6f);
    EXPECT_GE(m->x, 0);
    EXPECT_LE(m->x, float(kDocWidth));
  }
  LiquidMetal::raindrops(0, [] { return true; });
  EXPECT_EQ(List().size(), 5u) << "a press before the first drop";
}

}  // namespace
