// The colour palette's colours on shapes: which tools send them to the selected shapes, which to
// the colours of new shapes, and which nowhere; the foreground as stroke, the background as fill,
// a selected group giving them to all of its shapes.
#include <gtest/gtest.h>

#include <cstdint>

#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "picture/undo_test_support.h"
#include "ScopedRestore.h"
#include "shape_fixture.h"
#include "shapes/ShapeAttributes.h"
#include "shapes/ShapeColours.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapesState.h"

namespace {

using namespace shapetest;

constexpr uint32_t kOld = 0x00101010;

class ShapeColours : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(init_shape_defaults());
    selected = Add(&doc->members, true);
    unselected = Add(&doc->members, false);
    group = make_empty_cruiser_group();
    ASSERT_TRUE(group);
    group->selected = true;
    insqueue(doc->members.prev, group);
    in_group = Add(&group->members, false);
  }
  void TearDown() override {
    term_shape_defaults();
    UndoTest::TearDown();
  }
  shape* Add(queue* list, bool chosen) {
    shape* s = rectangle(px(2), px(3), px(20), px(30));
    s->selected = chosen;
    insqueue(list->prev, s);
    return s;
  }
  void Reset() {
    for (shape* s : {selected, unselected, in_group, shape_defaults}) s->fill_color = s->stroke_color = kOld;
    doc->changed = false;
  }

  ScopedRestore<ShapesState> state_{shapes_state};
  shape* selected = nullptr;
  shape* unselected = nullptr;
  cruiser_group* group = nullptr;
  shape* in_group = nullptr;
};

TEST_F(ShapeColours, EachToolSendsTheColourWhereItsRowSays) {
  using T = ShapeColourTarget;
  struct Case {
    short tool;
    T target;
  };
  Case const cases[] = {
      {1, T::kNowhere},         {8, T::kNowhere},         {9, T::kDefaults}, {10, T::kDefaults},
      {11, T::kDefaults},       {12, T::kDefaults},       {13, T::kNowhere}, {14, T::kSelectedShapes},
      {16, T::kSelectedShapes}, {18, T::kSelectedShapes}, {19, T::kNowhere}, {31, T::kNowhere},
      {32, T::kSelectedShapes}, {0, T::kNowhere},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE("tool " + std::to_string(c.tool));
    for (bool const fill : {false, true}) {
      SCOPED_TRACE(fill ? "background: fill" : "foreground: stroke");
      Reset();
      uint32_t const rgb = fill ? 0x00C08040 : 0x00204060;
      EXPECT_EQ(shape_palette_colour(doc, c.tool, fill, rgb | 0xFF000000u), c.target);
      bool const shapes = c.target == T::kSelectedShapes;
      bool const defaults = c.target == T::kDefaults;
      auto changed = [&](shape* s) { return (fill ? s->fill_color : s->stroke_color) == rgb; };
      auto other = [&](shape* s) { return fill ? s->stroke_color : s->fill_color; };
      EXPECT_EQ(changed(selected), shapes) << "a selected shape";
      EXPECT_EQ(changed(in_group), shapes) << "a shape of a selected group";
      EXPECT_FALSE(changed(unselected)) << "a shape that is not selected";
      EXPECT_EQ(changed(shape_defaults), defaults) << "the colours of new shapes";
      for (shape* s : {selected, in_group, unselected, shape_defaults}) EXPECT_EQ(other(s), kOld);
      EXPECT_EQ(doc->changed, shapes);
    }
  }
}

// A palette colour given to the selected shapes is one undo step: undo puts back every shape's old
// colour, the group's shape included, and redo gives the new one again.
TEST_F(ShapeColours, APaletteColourOnTheSelectedShapesIsOneUndoStep) {
  ScopedHook<UndoHooks> saved_undo{undo_hooks(), undo_hooks()};
  undo_hooks().swap_shape_attributes = swap_shape_attributes;
  Reset();
  ASSERT_EQ(shape_palette_colour(doc, 14, true, 0x00C08040), ShapeColourTarget::kSelectedShapes);
  ASSERT_EQ(selected->fill_color, 0x00C08040u);
  undo(false);
  for (shape* s : {selected, in_group, unselected}) EXPECT_EQ(s->fill_color, kOld);
  redo();
  EXPECT_EQ(selected->fill_color, 0x00C08040u);
  EXPECT_EQ(in_group->fill_color, 0x00C08040u);
  EXPECT_EQ(unselected->fill_color, kOld);
}

TEST_F(ShapeColours, WithoutADocumentOrShapesNothingChanges) {
  Reset();
  EXPECT_EQ(shape_palette_colour(nullptr, 14, false, 0x00FF0000), ShapeColourTarget::kNowhere);
  group->selected = false;
  selected->selected = false;
  EXPECT_EQ(shape_palette_colour(doc, 14, false, 0x00FF0000), ShapeColourTarget::kSelectedShapes);
  EXPECT_FALSE(doc->changed) << "no shape was selected";
  for (shape* s : {selected, in_group, unselected}) EXPECT_EQ(s->stroke_color, kOld);
}

}  // namespace

namespace {

// The shape colour selectors show the current shape's colours: the first selected shape, also one
// inside a selected group; none without a selection.
TEST_F(ShapeColours, TheCurrentShapeIsTheFirstSelectedOne) {
  EXPECT_EQ(first_selected_shape(doc), selected);
  selected->selected = false;
  EXPECT_EQ(first_selected_shape(doc), in_group) << "a selected group's shape";
  group->selected = false;
  EXPECT_EQ(first_selected_shape(doc), nullptr);
  EXPECT_EQ(first_selected_shape(nullptr), nullptr);
  EXPECT_FALSE(colour_selected_shapes(doc, true, 0x00FF0000)) << "no selection: nothing coloured";
  EXPECT_FALSE(doc->changed);
}

}  // namespace
