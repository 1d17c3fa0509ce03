// The stacking-order commands: the overlap rule (touching edges do not overlap), the list an item
// never leaves, the undo frame each opens, and the menu commands that need a current layer.
#include <gtest/gtest.h>

#include "picture/tree/LayerOrder.h"
#include "scripting/sessions/SessionChannel.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

class LayerOrder : public UndoTest {
 protected:
  // A, B, C bottom to top: A and C overlap, B lies apart from both.
  void SetUp() override {
    UndoTest::SetUp();
    fill(doc, {leaf("A", {0, 0, 20, 20}), leaf("B", {50, 50, 60, 60}), leaf("C", {10, 10, 30, 30})});
  }
  cruiser* at(char const* n) { return find(doc, n); }
};

TEST_F(LayerOrder, StepsPassOverItemsThatDoNotOverlap) {
  struct Case {
    void (*command)(cruiser*);
    char const* item;
    char const* after;
    uint16_t direction;
    short label;
  };
  const Case cases[] = {
      {forwards_one, "A", "B C A", 1, 95},  // past B to above C
      {back_one, "C", "C A B", 0, 95},      // past B to below A
      {forwards_one, "C", "A B C", 1, 95},  // already top-most: unchanged
      {back_one, "A", "A B C", 0, 95},      // already bottom-most: unchanged
      {forwards_one, "B", "A C B", 1, 95},  // nothing overlaps: to the top
      {back_one, "B", "B A C", 0, 95},      // nothing overlaps: to the bottom
      {bring_to_front, "A", "B C A", 1, 94}, {send_to_back, "C", "C A B", 0, 94},
  };
  for (Case const& c : cases) {
    cruiser* item = at(c.item);
    const auto frames = stacks(doc).first;
    c.command(item);
    EXPECT_EQ(shape_of(doc), c.after) << c.item;
    ASSERT_EQ(stacks(doc).first, frames + 1) << "every command opens a frame, a move or not";
    undo_stack_entry* frame = top_undo_frame(doc);
    EXPECT_EQ(frame->kind, kUndoLayerMoved);
    EXPECT_EQ(frame->menu_text_id, c.label);
    EXPECT_EQ(frame->layer_a, item);
    EXPECT_EQ(frame->saved_value_1, c.direction);
    EXPECT_EQ(frame->saved_value_2, 1);
    undo(false);
    EXPECT_EQ(shape_of(doc), "A B C") << "undo puts " << c.item << " back";
    expect_tree_consistent(doc);
  }
}

TEST_F(LayerOrder, TouchingEdgesDoNotOverlap) {
  // D on top steps back: below C when it overlaps C, else past everything (A ends at row and
  // column 20, C spans rows and columns 10 to 30).
  struct Case {
    Rect d;
    char const* after;
  };
  const Case cases[] = {
      {{20, 0, 40, 10}, "D A B C"},   // touches A's bottom and C's left edge
      {{20, 30, 40, 40}, "D A B C"},  // touches C's right edge
      {{30, 10, 40, 30}, "D A B C"},  // touches C's bottom edge
      {{19, 19, 40, 40}, "A B D C"},  // one pixel into C
      {{29, 0, 40, 11}, "A B D C"},   // one pixel into C's corner
  };
  cruiser* d = add(doc, leaf("D"));
  for (Case const& c : cases) {
    d->bounds = c.d;
    back_one(d);
    EXPECT_EQ(shape_of(doc), c.after) << c.d.top << "," << c.d.left;
    undo(false);
    EXPECT_EQ(shape_of(doc), "A B C D");
  }
}

TEST_F(LayerOrder, MembersMoveOnlyWithinTheirGroup) {
  cruiser_group* g = add(doc, group("G",
                                    {leaf("M1", {0, 0, 5, 5}), leaf("M2", {100, 100, 105, 105}),
                                     leaf("M3", {200, 200, 205, 205})},
                                    true));
  g->bounds = {0, 0, 205, 205};
  forwards_one(at("M1"));
  EXPECT_EQ(shape_of(doc), "A B C G(M2 M3 M1)") << "no member above overlaps: the group's top-most";
  bring_to_front(at("M2"));
  EXPECT_EQ(shape_of(doc), "A B C G(M3 M1 M2)");
  send_to_back(at("M2"));
  back_one(at("M1"));
  EXPECT_EQ(shape_of(doc), "A B C G(M1 M2 M3)");
  // The group moves with its members, below C which it overlaps.
  back_one(g);
  EXPECT_EQ(shape_of(doc), "A B G(M1 M2 M3) C");
  send_to_back(g);
  EXPECT_EQ(shape_of(doc), "G(M1 M2 M3) A B C");
  expect_tree_consistent(doc);
}

TEST_F(LayerOrder, WithoutAFrameTheItemStillMoves) {
  doc->undo_suspended = 1;
  forwards_one(at("A"));
  EXPECT_EQ(shape_of(doc), "B C A");
  EXPECT_EQ(stacks(doc).first, 0);
}

TEST_F(LayerOrder, MenuCommandsNeedACurrentLayerAndRecord) {
  auto recording = open_memory_writer(true);
  forwards_btn_proc();
  backwards_btn_proc();
  front_btn_proc();
  back_btn_proc();
  EXPECT_EQ(shape_of(doc), "A B C");
  EXPECT_TRUE(memory_stream_bytes(*recording).empty()) << "nothing current: nothing done or recorded";
  EXPECT_EQ(stacks(doc).first, 0);

  set_floating_picture(doc, at("A"));
  front_btn_proc();
  EXPECT_EQ(shape_of(doc), "B C A");
  backwards_btn_proc();
  EXPECT_EQ(shape_of(doc), "B A C");
  auto const bytes = memory_stream_bytes(*recording);
  // Token 94 with flag 1, then token 95 with flag 0; headers alone, big-endian.
  const std::vector<uint8_t> expected = {0, 94, 0, 1, 0, 0, 0, 8, 0, 95, 0, 0, 0, 0, 0, 8};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
}

TEST(RectExtents, WidthAndHeightOfSixteenBitSides) {
  Rect const r{-32767, -32768, 32767, 32767};
  EXPECT_EQ(RectWidth(&r), 65535);
  EXPECT_EQ(RectHeight(&r), 65534);
  Rect const inverted{10, 10, 0, 5};
  EXPECT_EQ(RectWidth(&inverted), -5);
  EXPECT_EQ(RectHeight(&inverted), -10);
}

}  // namespace
}  // namespace picturetest
