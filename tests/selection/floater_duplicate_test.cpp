// Duplicating the selected layers: each copy stands directly above its original with the same
// pixels, name and layer mask and takes over its selection; the whole command is one undo step and
// one script line, stopping it leaves nothing, and a copy that cannot be made stops the rest.
#include <gtest/gtest.h>

#include <string>

#include "picture/hooks/ScopedHook.h"
#include "picture/model/LayerMask.h"
#include "picture/picture_test_support.h"
#include "scripting/script_stream_support.h"
#include "picture/tree_fixture.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/floaters/FloaterDuplicate.h"

namespace {

using picturetest::Bytes;
using picturetest::find;
using picturetest::shape_of;

// Runs duplicate_selected_floater on small layer trees and checks the copies, the undo stacks and
// the script bytes it records. The fixture registers just the duplicate command's handler, so the
// command can be called directly, parsed from text or played back from bytes. A typical test
// builds a tree, makes one layer current with set_floating_picture, runs the command, compares the
// tree as text through shape_of, and then undoes and sometimes redoes it. Tests that look at the
// recording open a memory writer before the command and read its bytes afterwards.
Bytes const kDuplicateToken{0, 96, 0, 0, 0, 0, 0, 8};

class FloaterDuplicate : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The base fixture has already made a document, which is replaced by a 60 by 80 one with its
    // mask byte at 255, so nothing is selected in it.
    delete doc;
    doc = picturetest::make_document(60, 80, 0xFFFFFFFF);
    static script_handler const handlers[] = {proc_float_duplicate};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
  }
  // Undoes SetUp in reverse order: the script tables first, then what UndoTest made.
  void TearDown() override {
    terminate_scripts();
    UndoTest::TearDown();
  }
  layer* add_layer(char const* name, short top, short left, short height, short width, uint32_t fill,
                   cruiser_group* to = nullptr) {
    layer* l = picturetest::make_layer(top, left, height, width, fill);
    l->name = TKVStringUTF8(name);
    insqueue((to ? to : doc)->members.prev, l);
    return l;
  }
  // The colour of `l` over document point (v, h).
  static uint32_t at(layer* l, int v, int h) {
    // Layer planes are read in the layer's own rows and columns, so the origin is taken off:
    // document (21, 35) in a layer at (10, 20) is its pixel (11, 15).
    return picturetest::get_pixel(l, kColourPlane, v - l->origin_v, h - l->origin_h);
  }
  // Which items are selected, in list order, members in brackets.
  static std::string selected(cruiser_group* g) {
    std::string s;
    for (queue* q = g->members.next; q != &g->members; q = q->next) {
      auto* item = static_cast<cruiser*>(q);
      s += item->selected ? 's' : '.';
      if (is_container(item)) s += "(" + selected(as_group(item)) + ")";
    }
    return s;
  }
};

TEST_F(FloaterDuplicate, TheCurrentLayersCopyStandsAboveItWithItsPixelsNameAndMask) {
  add_layer("Paper", 0, 0, 60, 80, 0x00EEEEEE);
  layer* sky = add_layer("Sky wash", 10, 20, 12, 16, 0x002050A0);
  add_layer("Ink", 5, 5, 10, 10, 0x00000000);
  picturetest::set_pixel(sky, kColourPlane, 0, 0, 0x00FF0000);    // document (10, 20)
  picturetest::set_pixel(sky, kColourPlane, 11, 15, 0x0000FF00);  // document (21, 35)
  sky->opacity = 30000;
  sky->layer_composite_method = 5;
  ASSERT_TRUE(new_layer_mask(sky, sky->bounds, 77));
  set_floating_picture(doc, sky);
  auto recording = open_memory_writer(true);

  duplicate_selected_floater();

  EXPECT_EQ(shape_of(doc), "Paper Sky wash Sky wash Ink");
  auto* copy = static_cast<layer*>(sky->next);
  ASSERT_NE(copy, sky);
  EXPECT_EQ(doc->current_layer, copy);
  EXPECT_EQ(cruiser::active_cruiser, copy);
  EXPECT_EQ(selected(doc), "..s.") << "the copy takes the original's selection";
  EXPECT_EQ(copy->bounds.top, 10);
  EXPECT_EQ(copy->bounds.left, 20);
  // Sky starts at (10, 20) and is 12 by 16, so the copy ends at 22 and 36: it is not shifted
  // against its original.
  EXPECT_EQ(copy->bounds.bottom, 22);
  EXPECT_EQ(copy->bounds.right, 36);
  EXPECT_EQ(doc->selection_rect.bottom, 22) << "the copy's bounds are the working rectangle";
  EXPECT_EQ(at(copy, 10, 20), 0x00FF0000u);
  EXPECT_EQ(at(copy, 21, 35), 0x0000FF00u);
  EXPECT_EQ(at(copy, 15, 25), 0x002050A0u);
  EXPECT_EQ(copy->opacity, 30000);
  EXPECT_EQ(copy->layer_composite_method, 5);
  ASSERT_NE(copy->layer_mask, nullptr);
  EXPECT_NE(copy->layer_mask, sky->layer_mask) << "a mask of its own";
  // The whole mask was filled with 77, so one byte is enough to tell that the copy's mask took
  // over the contents.
  EXPECT_EQ(copy->layer_mask->GetApplyTile(10, 20)[0], 77);
  EXPECT_TRUE(doc->changed);
  undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->menu_text_id, 96);
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)), "floating_duplicate_selection\n");
  EXPECT_TRUE(picturetest::HostLog::alerts.empty());
  picturetest::expect_tree_consistent(doc);

  undo(false);
  EXPECT_EQ(shape_of(doc), "Paper Sky wash Ink");
  EXPECT_EQ(doc->current_layer, sky);
  redo();
  EXPECT_EQ(shape_of(doc), "Paper Sky wash Sky wash Ink");
  // Redo puts back the same copy object rather than making a new one.
  EXPECT_EQ(doc->current_layer, copy);
}

TEST_F(FloaterDuplicate, EverySelectedLayerIsCopiedAboveItsOwnOriginalInOneStep) {
  add_layer("A", 0, 0, 10, 10, 0x00000011);
  add_layer("B", 0, 0, 10, 10, 0x00000022);
  cruiser_group* open = picturetest::group("G", {}, true);
  insqueue(doc->members.prev, open);
  add_layer("M", 2, 2, 6, 6, 0x00000033, open);
  add_layer("N", 2, 2, 6, 6, 0x00000044, open);
  add_layer("C", 20, 30, 10, 10, 0x00000055);
  for (char const* n : {"A", "M", "C"}) find(doc, n)->selected = true;
  // The current layer is copied first: the copies after it leave its copy current.
  cruiser* a = find(doc, "A");
  set_floating_picture(doc, a);
  std::pair<int, int> const before = stacks(doc);

  duplicate_selected_floater();

  EXPECT_EQ(shape_of(doc), "A A B G(M M N) C C");
  // Read along A A B G(M M N) C C: the originals lose their mark and the copies of A, M and C
  // carry it, while B, G and N stay unmarked.
  EXPECT_EQ(selected(doc), ".s..(.s.).s");
  EXPECT_EQ(doc->current_layer, a->next);
  EXPECT_EQ(at(static_cast<layer*>(doc->last_member()), 25, 35), 0x00000055u);
  EXPECT_EQ(stacks(doc).first, before.first + 1) << "one undo step for all the copies";
  picturetest::expect_tree_consistent(doc);

  undo(false);
  EXPECT_EQ(shape_of(doc), "A B G(M N) C");
  EXPECT_EQ(doc->current_layer, a);
  redo();
  EXPECT_EQ(shape_of(doc), "A A B G(M M N) C C");
}

TEST_F(FloaterDuplicate, ALayerHoldingFloatingSelectionsIsCopiedWholeAndLeftAsItWas) {
  layer* l = add_layer("L", 0, 0, 20, 20, 0x00000011);
  layer* m = picturetest::make_layer(2, 2, 5, 5, 0x00000022);
  m->name = TKVStringUTF8("M");
  layer* n = picturetest::make_layer(4, 4, 5, 5, 0x00000033);
  n->name = TKVStringUTF8("N");
  insqueue(l->members.prev, m);
  // M lies in L and N in M, so the copy has to go down two levels.
  insqueue(m->members.prev, n);
  set_floating_picture(doc, l);

  duplicate_selected_floater();

  EXPECT_EQ(shape_of(doc), "L(M(N)) L(M(N))") << "the copy carries the selections; the original gains none";
  EXPECT_EQ(doc->current_layer, l->next);
  picturetest::expect_tree_consistent(doc);
  undo(false);
  EXPECT_EQ(shape_of(doc), "L(M(N))");
}

TEST_F(FloaterDuplicate, StoppingTheProgressTakesEveryCopyBackAndRecordsNothing) {
  add_layer("A", 0, 0, 10, 10, 0x00000011)->selected = true;
  layer* b = add_layer("B", 0, 0, 10, 10, 0x00000022);
  set_floating_picture(doc, b);
  find(doc, "A")->selected = true;
  std::pair<int, int> const before = stacks(doc);
  // The first layer copies whole; the user stops during the second.
  static int rows = 0;
  static bool stopped = false;
  rows = 0;
  stopped = false;
  // Returning true asks for a stop. Counting one call for a row, A takes ten, so the thirteenth
  // call comes in the third row of B.
  ScopedHook stop(picture_hooks().progress_fraction, [](float) { return stopped = ++rows > 12; });
  ScopedHook asked(picture_hooks().test_abort, [] { return stopped; });
  auto recording = open_memory_writer(true);

  duplicate_selected_floater();

  EXPECT_TRUE(stopped);
  EXPECT_EQ(shape_of(doc), "A B");
  EXPECT_EQ(doc->current_layer, b);
  // Both stack sizes are compared, so a step left behind for undo or for redo would fail here.
  EXPECT_EQ(stacks(doc), before) << "the step is rolled back, not kept for redo";
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
  EXPECT_TRUE(picturetest::HostLog::alerts.empty()) << "a stop is no shortage of memory";
  EXPECT_FALSE(copy_memory_error);
}

TEST_F(FloaterDuplicate, ALayerThatCannotBeCopiedStopsTheRestAndSaysWhy) {
  add_layer("A", 0, 0, 10, 10, 0x00000011)->selected = true;
  // No shape copier is installed: this layer's copy cannot be made.
  auto* outline = new cruiser;
  outline->kind = kCruiserShape;
  outline->name = TKVStringUTF8("S");
  outline->selected = true;
  insqueue(doc->members.prev, outline);
  layer* c = add_layer("C", 0, 0, 10, 10, 0x00000033);
  // C is current but stands after the shape. Copying goes in list order, so it stops at S before
  // it reaches C.
  set_floating_picture(doc, c);
  auto recording = open_memory_writer(true);

  duplicate_selected_floater();

  EXPECT_TRUE(copy_memory_error);
  EXPECT_EQ(shape_of(doc), "A A S C") << "the layers after the failed one are not copied";
  EXPECT_EQ(picturetest::HostLog::alerts, std::vector<short>{11});
  // One copy was made, so the command is still recorded and kept as an undo step, unlike a stop by
  // the user.
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*recording)), "floating_duplicate_selection\n");
  undo(false);
  EXPECT_EQ(shape_of(doc), "A S C");
}

TEST_F(FloaterDuplicate, WithoutACurrentLayerNothingHappens) {
  // A is selected but not current, and the selection alone is not enough.
  add_layer("A", 0, 0, 10, 10, 0)->selected = true;
  auto recording = open_memory_writer(true);
  duplicate_selected_floater();
  EXPECT_EQ(shape_of(doc), "A");
  EXPECT_EQ(stacks(doc).first, 0);
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
}

TEST_F(FloaterDuplicate, TheScriptLineRoundTripsAndPlaysBackAsTheCommand) {
  auto parsed = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(parsed.get(), "floating_duplicate_selection"));
  // Text to bytes and bytes to text are checked against the same constant, so an error in one
  // direction cannot be hidden by a matching one in the other.
  EXPECT_EQ(picturetest::bytes_of(*parsed), kDuplicateToken);
  EXPECT_EQ(picturetest::print_stream(kDuplicateToken), "floating_duplicate_selection\n");
  // The command takes no arguments, so a number and a word after it are both refused.
  for (char const* line : {"floating_duplicate_selection 1", "floating_duplicate_selection now"}) {
    SCOPED_TRACE(line);
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(picturetest::parse_script_line(refused.get(), line));
  }
  EXPECT_EQ(script_tables()->to_table[kTokenFloatDuplicate].requirements, 6);

  layer* a = add_layer("A", 3, 4, 10, 10, 0x00000011);
  set_floating_picture(doc, a);
  auto recording = open_memory_writer(true);
  // Plays the bytes through the handler registered in SetUp, so the layer made current just above
  // is the one copied.
  ASSERT_TRUE(picturetest::run_stream(kDuplicateToken, kHandlerPlayBack));
  EXPECT_EQ(shape_of(doc), "A A");
  EXPECT_EQ(doc->current_layer, a->next);
  EXPECT_EQ(picturetest::bytes_of(*recording), kDuplicateToken) << "played back, it is recorded again";
  undo(false);
  EXPECT_EQ(shape_of(doc), "A");
}

}  // namespace
