// Reversing frames kind by kind, checkpoints, meta groups and the enable state of Undo and Redo.
#include <string>

#include "picture/records/Frisket.h"
#include "picture/tree/Grouping.h"
#include "picture/tree/MetaUndo.h"
#include "picture/model/UndoTokens.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/StreamHelpers.h"
#include "scripting/tokens/TokenStream.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// Big-endian bare token headers: token, zero word, length 8.
Bytes bare_tokens(std::vector<std::uint16_t> const& tokens) {
  Bytes b;
  // The high byte goes first, so token 0x1234 becomes 12 34 00 00 00 00 00 08. With no payload, a
  // stream of n tokens is exactly 8n bytes.
  for (std::uint16_t t : tokens)
    b.insert(b.end(), {std::uint8_t(t >> 8), std::uint8_t(t & 0xFF), 0, 0, 0, 0, 0, 8});
  return b;
}

// Each undone or redone frame is recorded as one bare token on the recording channels.
class UndoRedoTest : public UndoTest {
 protected:
  // Walks the recording in strides of eight bytes, which works as long as it holds nothing but
  // bare tokens; one token with a payload would shift every header after it. The bound i + 8
  // leaves an incomplete last header uncounted.
  int recorded(std::uint16_t token) const {
    Bytes b = bytes_of(*recording);
    int n = 0;
    for (size_t i = 0; i + 8 <= b.size(); i += 8) n += (b[i] << 8 | b[i + 1]) == token;
    return n;
  }
  // The test framework builds a new fixture for every test, so the counts from recorded() start at
  // zero. It is opened with true, unlike the writers the token tests parse into.
  SessionChannelPtr recording = open_memory_writer(true);
};

TEST_F(UndoRedoTest, AddedLayerLeavesAndComesBackToItsPlace) {
  fill(doc, {leaf("A"), leaf("L"), leaf("B")});
  ASSERT_TRUE(init_other_undo(doc, kUndoLayerAdded, 1, false));
  undo_stack_entry* f = top_undo_frame(doc);
  // For this kind layer_b names the added layer, which still belongs to the document. Once undone,
  // the same frame holds the layer, and its kind turns to kUndoLayerRemoved to say so.
  f->layer_b = find(doc, "L");
  undo(false);
  EXPECT_EQ(shape_of(doc), "A B");
  EXPECT_EQ(f->kind, kUndoLayerRemoved);
  redo();
  EXPECT_EQ(shape_of(doc), "A L B");
  EXPECT_EQ(f->kind, kUndoLayerAdded);
  // Redo also makes the returned layer the current one, besides putting it back between A and B.
  EXPECT_EQ(doc->current_layer, find(doc, "L"));
  expect_tree_consistent(doc);
}

TEST_F(UndoRedoTest, MovedLayerGoesBackAndForth) {
  fill(doc, {leaf("A"), leaf("L"), leaf("B"), leaf("C")});
  cruiser* l = find(doc, "L");
  ASSERT_TRUE(init_other_undo(doc, kUndoLayerMoved, 1, false));
  undo_stack_entry* f = top_undo_frame(doc);
  f->layer_a = l;
  // The old neighbour has to be read before remqueue, because L's place is lost once it is
  // unlinked. Here it is A, so undo puts L back right after A; redo then needs the place L had at
  // the top, after C.
  f->layer_b = l->prev;
  remqueue(l);
  insqueue(doc->members.prev, l);  // the change: L to the top
  ASSERT_EQ(shape_of(doc), "A B C L");
  undo(false);
  EXPECT_EQ(shape_of(doc), "A L B C");
  redo();
  EXPECT_EQ(shape_of(doc), "A B C L");
  EXPECT_EQ(f->kind, kUndoLayerMoved);
}

TEST_F(UndoRedoTest, GroupingAndUngroupingAreUndoneAndRedone) {
  fill(doc, {leaf("A"), leaf("B"), leaf("C"), leaf("D")});
  for (auto* n : {"B", "C"}) find(doc, n)->selected = true;
  // With false, group_items opens an undo frame of its own; the test of grouping within an
  // operation passes true and gets none.
  ASSERT_TRUE(group_items(false));
  cruiser* group = doc->current_layer;
  // The group is named by hand so that shape_of gives a known text. The name survives undo and
  // redo, as the later shapes show.
  group->name = TKVStringUTF8("G");
  ASSERT_EQ(shape_of(doc), "A G(B C) D");
  undo(false);
  EXPECT_EQ(shape_of(doc), "A B C D");
  // On the redo stack the kind tells what the undo just did: an undone grouping reads as an
  // ungrouping, and further down an undone ungrouping reads as a grouping.
  EXPECT_EQ(top_redo_frame(doc)->kind, kUndoUngroup);
  expect_tree_consistent(doc);
  redo();
  EXPECT_EQ(shape_of(doc), "A G(B C) D");
  expect_tree_consistent(doc);

  // The pointer taken after the first grouping is still good here: undo and redo bring back the
  // same group object and do not build another.
  ungroup_one_item(group);
  ASSERT_EQ(shape_of(doc), "A B C D");
  undo(false);
  EXPECT_EQ(shape_of(doc), "A G(B C) D");
  EXPECT_EQ(top_redo_frame(doc)->kind, kUndoGroup);
  redo();
  EXPECT_EQ(shape_of(doc), "A B C D");
  expect_tree_consistent(doc);
  undo(false);
  EXPECT_EQ(shape_of(doc), "A G(B C) D");
}

// Grouping inside an operation opens no frame: undoing the operation ungroups, redoing groups again.
TEST_F(UndoRedoTest, GroupingWithinAnOperationIsUndoneWithIt) {
  // Shapes read from the bottom layer to the top. The new group stands where its topmost selected
  // member stood: choosing A, C and E leaves B and D below and puts G at E's place.
  struct Case {
    char const* name;
    std::vector<char const*> selected;
    char const* grouped;
  } const cases[] = {
      {"two neighbours", {"B", "C"}, "A G(B C) D E"},
      {"apart, the top one included", {"A", "C", "E"}, "B D G(A C E)"},
      {"the bottom one alone", {"A"}, "G(A) B C D E"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    canvas* d = another_document();
    // undo and redo take no document; they act on canvas::main_buffer, so it must point at the
    // document under test before any frame is opened or reversed.
    canvas::main_buffer = d;
    fill(d, {leaf("A"), leaf("B"), leaf("C"), leaf("D"), leaf("E")});
    ASSERT_TRUE(init_operations_undo(136));
    undo_stack_entry* operation = top_undo_frame(d);
    for (auto* n : c.selected) find(d, n)->selected = true;
    ASSERT_TRUE(group_items(true));
    d->current_layer->name = TKVStringUTF8("G");
    ASSERT_EQ(shape_of(d), c.grouped);
    EXPECT_EQ(top_undo_frame(d), operation) << "no frame of its own";
    EXPECT_EQ(operation->kind, kUndoOperations);
    // The operation's frame holds the grouping itself: the group and each member's place.
    EXPECT_EQ(operation->grouping, d->current_layer);
    // One record for each grouped member, so three for A, C and E. Members that stood apart need
    // their own places back, which the group's single position could not give.
    EXPECT_EQ(countqueue(&operation->membership), short(c.selected.size()));
    EXPECT_TRUE(emptyqueue(&operation->records)) << "no move records stand in for it";
    undo(false);
    EXPECT_EQ(shape_of(d), "A B C D E");
    expect_tree_consistent(d);
    redo();
    EXPECT_EQ(shape_of(d), c.grouped);
    expect_tree_consistent(d);
    undo(false);
    EXPECT_EQ(shape_of(d), "A B C D E");
  }
}

TEST_F(UndoRedoTest, ReplacedPairsTradePlacesWithTheLayersTheFrameHolds) {
  fill(doc, {leaf("A"), leaf("O"), leaf("B"), leaf("P")});
  ASSERT_TRUE(init_other_undo(doc, kUndoPairs, 1, false));
  undo_stack_entry* f = top_undo_frame(doc);
  // The operation put N in O's place and Q in P's; the frame holds O and P. Each record pairs the
  // layer the frame holds with the one standing in its place.
  for (auto [made, old] : {std::pair{"N", "O"}, std::pair{"Q", "P"}}) {
    cruiser* was = find(doc, old);
    cruiser* now = leaf(made);
    // The new layer goes in behind the old one's predecessor while the old one is still linked.
    // After remqueue the old layer's prev could no longer be relied on to find the place.
    insqueue(was->prev, now);
    remqueue(was);
    // From here the frame has the old layer and the document has the new one. The record that
    // follows names them in that order: held layer first, standing layer second.
    insqueue(f->held_layers.prev, was);
    ASSERT_TRUE(add_undo_membership(f, was, now));
  }
  doc->current_layer = find(doc, "Q");
  ASSERT_EQ(shape_of(doc), "A N B Q");
  undo(false);
  EXPECT_EQ(shape_of(doc), "A O B P");
  // The count stays at two because the layers trade places: O and P went back to the document and
  // the frame now holds N and Q, ready for redo.
  EXPECT_EQ(countqueue(&f->held_layers), 2);
  redo();
  EXPECT_EQ(shape_of(doc), "A N B Q");
  expect_tree_consistent(doc);
}

// Layer attributes: each frame keeps the old value, the test makes the change, undo and redo swap.
TEST_F(UndoRedoTest, LayerAttributeKindsSwapTheirValue) {
  layer* l = add(doc, make_layer(10, 20, 30, 40, 0));
  struct Case {
    short kind;
    void (*save)(undo_stack_entry*, layer*);  // what the operation saves before changing
    void (*change)(layer*);
    std::vector<int> (*value)(layer*);
  };
  Case const cases[] = {
      {kUndoLayerOptions,
       [](undo_stack_entry* f, layer* x) {
         // These two fields carry an offset here, not a size and not an old value. Undo takes it
         // off again: origin_v goes 10, 15, 10 and origin_h goes 20, 13, 20. The fields below hold
         // old values that are swapped.
         f->saved_height = 5;  // the move the operation makes
         f->saved_width = -7;
         f->saved_name = x->name;
         f->saved_mask_flags[0] = x->use_mask;
         f->saved_mask_flags[1] = x->mask_inverted;
       },
       [](layer* x) {
         x->origin_v += 5;
         x->origin_h -= 7;
         // The bounds have to follow the origin. A layer 30 high and 40 wide at (10, 20) has
         // bounds 10, 20, 40, 60; moved by 5 and -7 they are 15, 13, 45, 53.
         x->bounds = {15, 13, 45, 53};
         x->name = TKVStringUTF8("renamed");
         x->use_mask = 0;
         x->mask_inverted = 1;
       },
       [](layer* x) {
         return std::vector<int>{
             x->origin_v, x->origin_h,     x->bounds.top, x->bounds.left, name_of(x) == "renamed",
             x->use_mask, x->mask_inverted};
       }},
      {kUndoLayerMaskFlags,
       [](undo_stack_entry* f, layer* x) {
         f->saved_value_1 = x->use_mask;
         f->saved_value_2 = x->mask_inverted;
       },
       [](layer* x) {
         x->use_mask = 0;
         x->mask_inverted = 1;
       },
       [](layer* x) {
         return std::vector<int>{x->use_mask, x->mask_inverted};
       }},
      {kUndoOpacity, [](undo_stack_entry* f, layer* x) { f->saved_value_1 = x->opacity; },
       [](layer* x) { x->opacity = 1000; }, [](layer* x) { return std::vector<int>{x->opacity}; }},
      {kUndoFeather, [](undo_stack_entry* f, layer* x) { f->saved_long = x->feather; },
       [](layer* x) { x->feather = 12; }, [](layer* x) { return std::vector<int>{x->feather}; }},
      {kUndoCompositeMethod,
       [](undo_stack_entry* f, layer* x) {
         f->saved_value_1 = uint16_t(x->layer_composite_method);
         f->saved_value_2 = uint16_t(x->depth_method);
       },
       [](layer* x) {
         x->layer_composite_method = 9;
         x->depth_method = 2;
       },
       [](layer* x) {
         return std::vector<int>{x->layer_composite_method, x->depth_method};
       }},
  };
  for (Case const& c : cases) {
    auto before = c.value(l);
    ASSERT_TRUE(init_other_undo(doc, c.kind, 1, false));
    undo_stack_entry* f = top_undo_frame(doc);
    // All the kinds in this table find their layer through layer_b, so it must be set before the
    // first undo.
    f->layer_b = l;
    c.save(f, l);
    c.change(l);
    auto after = c.value(l);
    // Guards against a change that does nothing, with which the checks after undo and redo would
    // pass without proving anything.
    ASSERT_NE(before, after) << c.kind;
    undo(false);
    EXPECT_EQ(c.value(l), before) << c.kind;
    redo();
    EXPECT_EQ(c.value(l), after) << c.kind;
    // The last undo gives the layer its first values back for the next case. The first two cases
    // both change use_mask and mask_inverted, so values left over from one would make the other's
    // change a null one. Unlike adding or grouping, these kinds stay the same in both directions.
    undo(false);
    EXPECT_EQ(f->kind, c.kind);
  }
}

// A document size change (canvas size, rotation, flip): the frame keeps the planes and size from
// before, the test makes the change.
TEST_F(UndoRedoTest, DocumentGeometryKindsExchangePlanesAndSize) {
  for (short kind : {kUndoCanvasSize, kUndoRotate, kUndoFlip}) {
    // Drops the frame of the previous kind, so that undo and redo below deal with this kind's
    // frame alone.
    discard_undo_stacks(doc);
    paint(doc->color_db, 0, Rect{0, 0, doc->height, doc->width}, uint32_t(kind));
    short h = doc->height, w = doc->width;
    auto before = snapshot(doc->color_db, h, w);
    ASSERT_TRUE(init_other_undo(doc, kind, 1, false));
    // The same saver serves all three kinds. What it keeps must not depend on the document's
    // plane, since that plane is disposed of next and undo still has to bring its pixels back.
    ASSERT_TRUE(save_flip_undo(doc));
    // The change: the document turns a quarter (height and width exchange) with new pixels.
    doc->color_db.dispose();
    // The size is exchanged before the new plane is made, because make_picture_plane is given no
    // size and takes it from the document.
    std::swap(doc->height, doc->width);
    ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0, kTileDataColour));
    paint(doc->color_db, 0, Rect{0, 0, doc->height, doc->width}, 99);
    auto after = snapshot(doc->color_db, doc->height, doc->width);

    undo(false);
    EXPECT_EQ(std::make_pair(doc->height, doc->width), std::make_pair(h, w)) << kind;
    EXPECT_EQ(snapshot(doc->color_db, h, w), before) << kind;
    redo();
    EXPECT_EQ(std::make_pair(doc->height, doc->width), std::make_pair(w, h)) << kind;
    EXPECT_EQ(snapshot(doc->color_db, w, h), after) << kind;
    EXPECT_EQ(top_undo_frame(doc)->kind, kind);
  }
}

// A batch of layer operations: an insertion, a move, a deletion and a translation, undone last
// first and redone first last; the inserted and deleted layers belong to the frame while out.
TEST_F(UndoRedoTest, OperationsFrameReversesItsRecords) {
  fill(doc, {leaf("A", {0, 0, 10, 10}), leaf("B"), leaf("C"), leaf("D")});
  cruiser* a = find(doc, "A");
  // The current layer is set before the frame is opened: undo returns to the layer that was
  // current at that moment, D, and redo to the one current when the undo came, X.
  doc->current_layer = find(doc, "D");
  ASSERT_TRUE(init_operations_undo(1));
  cruiser* x = leaf("X");
  insqueue(find(doc, "B"), x);
  add_undo_insert(x, doc);
  // The call gets nothing but the layer, so it is made while A still stands in its old place; the
  // insertion above is recorded after X is linked, for the same reason.
  add_undo_move(a);
  remqueue(a);
  insqueue(doc->members.prev, a);
  // No remqueue follows, since this call takes C out of the document itself. The order goes A B X
  // C D after the insertion, B X C D A after the move and B X D A after the deletion.
  add_undo_delete(find(doc, "C"), doc);
  // The horizontal offset comes first, then the vertical one. The call records the move without
  // making it, so the origin and bounds are changed by hand below.
  add_undo_trans(a, 3, -4);
  a->origin_h += 3;
  a->origin_v -= 4;
  a->bounds = {-4, 3, 6, 13};
  doc->current_layer = x;
  std::string changed = shape_of(doc);
  ASSERT_EQ(changed, "B X D A");

  undo(false);
  EXPECT_EQ(shape_of(doc), "A B C D");
  EXPECT_EQ(std::make_pair(a->origin_h, a->origin_v), std::make_pair(short(0), short(0)));
  EXPECT_EQ(a->bounds.top, 0);
  EXPECT_EQ(doc->current_layer, find(doc, "D"));
  EXPECT_EQ(top_redo_frame(doc)->kind, kUndoOperationsUndone);
  expect_tree_consistent(doc);
  redo();
  EXPECT_EQ(shape_of(doc), changed);
  EXPECT_EQ(std::make_pair(a->origin_h, a->origin_v), std::make_pair(short(3), short(-4)));
  EXPECT_EQ(doc->current_layer, x);
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoOperations);
  undo(false);  // X out again: the frame frees it when the stacks go
}

// Selection paths, copied as the selection engine would (flags only here).
bool copy_paths(queue const* from, queue* to) {
  // Adding each copy at the tail of the target keeps the order of the paths. The copies are
  // separate objects, so freeing the document's paths leaves the frame's untouched.
  for (queue const* q = from->next; q != from; q = q->next) {
    auto* f = new frisket;
    f->flags = static_cast<frisket const*>(q)->flags;
    insqueue(to->prev, f);
  }
  return true;
}
void free_paths(queue* q) {
  // The head is read afresh on every pass and unlinked before it is deleted, so the loop never
  // follows a pointer out of a freed path. An empty queue is left as it is.
  while (!emptyqueue(q)) {
    queue* f = q->next;
    remqueue(f);
    delete static_cast<frisket*>(f);
  }
}
std::vector<uint32_t> path_flags(queue const* q) {
  std::vector<uint32_t> out;
  for (queue const* e = q->next; e != q; e = e->next) out.push_back(static_cast<frisket const*>(e)->flags);
  return out;
}

TEST_F(UndoRedoTest, SelectionChangeSwapsPathsAndRectangle) {
  ScopedHook copy(undo_hooks().copy_frisket_queue, copy_paths);
  ScopedHook release(undo_hooks().free_frisket_queue, free_paths);
  auto* first = new frisket;
  first->flags = 7;
  insqueue(&doc->friskets, first);
  doc->selection_rect = {1, 2, 30, 40};
  ASSERT_TRUE(save_frisket_only_undo(doc, 3));
  EXPECT_EQ(top_undo_frame(doc)->kind, kUndoSelection);
  // The change: a new selection.
  free_paths(&doc->friskets);
  auto* second = new frisket;
  second->flags = 9;
  insqueue(&doc->friskets, second);
  doc->selection_rect = {5, 5, 6, 6};

  undo(false);
  EXPECT_EQ(path_flags(&doc->friskets), std::vector<uint32_t>{7});
  EXPECT_EQ(doc->selection_rect.bottom, 30);
  redo();
  EXPECT_EQ(path_flags(&doc->friskets), std::vector<uint32_t>{9});
  EXPECT_EQ(doc->selection_rect.bottom, 6);
  // The stacks go while the hooks are still in scope. The frame's paths were made with new by
  // copy_paths, so they have to be released by free_paths; the document's own paths are the test's
  // to free.
  discard_undo_stacks(doc);
  free_paths(&doc->friskets);
}

TEST_F(UndoRedoTest, CheckpointsRollBackToWhereTheyWereTaken) {
  layer* l = add(doc, make_layer(0, 0, 10, 10, 0));
  auto set_opacity = [&](uint16_t o) {
    ASSERT_TRUE(init_other_undo(doc, kUndoOpacity, 1, false));
    top_undo_frame(doc)->layer_b = l;
    top_undo_frame(doc)->saved_value_1 = l->opacity;
    l->opacity = o;
  };
  EXPECT_FALSE(revert_to_undo_checkpoint(nullptr));
  // With an empty undo stack there is no frame to mark the place, so the checkpoint is the
  // document itself. Reverting to it undoes everything on the stack.
  void* start = get_undo_checkpoint();
  EXPECT_EQ(start, doc);
  set_opacity(100);
  void* mid = get_undo_checkpoint();
  set_opacity(200);
  set_opacity(300);
  // Two frames lie above the checkpoint, so opacity goes 300, 200, 100. The frames rolled back do
  // not reach the redo stack, which the (1, 0) below confirms.
  EXPECT_TRUE(revert_to_undo_checkpoint(mid));
  EXPECT_EQ(l->opacity, 100);
  EXPECT_EQ(stacks(doc), std::make_pair(1, 0));
  EXPECT_EQ(recorded(kTokenUndo), 0);            // no script step for a rollback
  EXPECT_FALSE(revert_to_undo_checkpoint(mid));  // nothing above it any more
  EXPECT_TRUE(revert_to_undo_checkpoint(start));
  EXPECT_EQ(l->opacity, 65535);
  EXPECT_EQ(stacks(doc), std::make_pair(0, 0));
  EXPECT_FALSE(revert_to_undo_checkpoint(mid));  // gone from the stack: refused
}

// A section the string table does not have: every name comes back as its key between tildes.
std::wstring const kSection = L"NoSuchSectionForTests";

class MetaUndoTest : public UndoRedoTest {
 protected:
  void SetUp() override {
    UndoRedoTest::SetUp();
    l = add(doc, make_layer(0, 0, 10, 10, 0));
  }
  // One opacity change, recorded.
  void step(uint16_t o) {
    // The frame is opened and given the old opacity before the change. A step made inside a
    // CMetaUndo scope joins that scope's group; one made outside has group 0 and stands alone.
    ASSERT_TRUE(init_other_undo(doc, kUndoOpacity, 1, false));
    top_undo_frame(doc)->layer_b = l;
    top_undo_frame(doc)->saved_value_1 = l->opacity;
    l->opacity = o;
  }
  layer* l = nullptr;
};

TEST_F(MetaUndoTest, FramesOfOneScopeAreOneStep) {
  step(1);  // group 0: its own step
  {
    CMetaUndo scope(doc, kSection, L"Embed");
    step(2);
    step(3);
    step(4);
  }
  EXPECT_EQ(doc->getMetaUndoGroup(), 0);
  EXPECT_EQ(std::wstring(top_undo_frame(doc)->menu_text), L"~Embed~");  // missing from the table
  undo(false);
  EXPECT_EQ(l->opacity, 1);
  EXPECT_EQ(stacks(doc), std::make_pair(1, 3));
  EXPECT_EQ(recorded(kTokenUndo), 3);
  redo();
  EXPECT_EQ(l->opacity, 4);
  EXPECT_EQ(recorded(kTokenRedo), 3);
  undo(false);
  undo(false);
  EXPECT_EQ(l->opacity, 65535);
  // Three for the group, three for the same group after the redo, and one for the ungrouped first
  // step.
  EXPECT_EQ(recorded(kTokenUndo), 7);  // one token for every frame undone
}

TEST_F(MetaUndoTest, NestedScopesJoinTheOuterStepAndItsNameWins) {
  {
    CMetaUndo outer(doc, kSection, L"Outer");
    step(1);
    {
      CMetaUndo inner(doc, kSection, L"Inner");
      step(2);
    }
    // Leaving the inner scope must not end the outer group, or the step that follows would become
    // an undo step of its own.
    EXPECT_NE(doc->getMetaUndoGroup(), 0);
    step(3);
  }
  for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next)
    EXPECT_EQ(std::wstring(static_cast<undo_stack_entry*>(q)->menu_text), L"~Outer~");
  undo(false);
  EXPECT_EQ(l->opacity, 65535);
  EXPECT_EQ(stacks(doc), std::make_pair(0, 3));
}

TEST_F(MetaUndoTest, AnUngroupedFrameStopsTheWalk) {
  int32_t group = 0;
  {
    CMetaUndo scope(doc, kSection, L"A");
    step(1);
    // Read while the scope is open, because the document's group number goes back to 0 when it
    // closes.
    group = doc->getMetaUndoGroup();
  }
  step(2);  // no scope
  // A later frame carrying the same group number again (as a stale number would).
  step(3);
  top_undo_frame(doc)->meta_group = group;
  // Takes the third frame and stops at the second, whose group is 0, although the first frame has
  // the same number as the third. Group members are undone together only when they are neighbours
  // on the stack.
  undo(false);
  EXPECT_EQ(l->opacity, 2);
  undo(false);
  EXPECT_EQ(l->opacity, 1);
}

TEST_F(MetaUndoTest, NamesOfFiveHundredTwelveCharactersAreNotStored) {
  // A key missing from the table comes back between two tildes: 510 characters of key name 512.
  for (size_t key_length : {509u, 510u}) {
    discard_undo_stacks(doc);
    {
      CMetaUndo scope(doc, kSection, std::wstring(key_length, L'k'));
      step(5);
    }
    std::wstring stored = top_undo_frame(doc)->menu_text;
    // 509 characters and two tildes make 511, which is stored whole; 510 make 512, and the name is
    // left empty, not cut short. The frame itself is made in both cases.
    EXPECT_EQ(stored.size(), key_length == 509 ? 511u : 0u) << key_length;
  }
}

TEST_F(MetaUndoTest, GroupNumbersBeyondSixteenBitsStayApart) {
  // The counter is shared by all scopes, and a new outermost scope takes the next number. It is
  // set by hand here to reach 65537 without opening that many scopes.
  CMetaUndo::mGroupCount = 0;
  {
    CMetaUndo first(doc, kSection, L"first");  // group 1
    step(1);
  }
  CMetaUndo::mGroupCount = 65536;
  {
    CMetaUndo later(doc, kSection, L"later");  // group 65537, which 16 bits would read as 1
    step(2);
  }
  EXPECT_EQ(top_undo_frame(doc)->meta_group, 65537);
  // If the two numbers were taken as equal, this one undo would reverse both frames and opacity
  // would be 65535, not 1.
  undo(false);
  EXPECT_EQ(l->opacity, 1);
  EXPECT_EQ(stacks(doc), std::make_pair(1, 1));
}

TEST_F(UndoRedoTest, EnableUndoAndRedoFollowTheStacks) {
  auto& can_undo = enable_undo_source();
  auto& can_redo = enable_redo_source();
  EXPECT_EQ(can_undo.getName(), "enable-undo");
  EXPECT_EQ(can_redo.getName(), "enable-redo");
  update_undo_redo_state();
  EXPECT_FALSE(can_undo.getValue());
  // Hears each value the source is told of.
  struct Heard : Vonti::Tessary::Framework::IDataListener {
    std::vector<bool> values;
    void onSourceChanged(const Vonti::Tessary::Framework::IDataSource* source) override {
      // The cast is sound because this listener is registered with can_undo alone, a source of
      // bool.
      values.push_back(static_cast<const Vonti::Tessary::Framework::DataSource<bool>*>(source)->getValue());
    }
  } heard;
  // With false the listener is not told the value the source already has, so the first entry heard
  // is the true from the first step.
  can_undo.registerForChangeNotifications(&heard, false);
  struct Step {
    void (*run)(canvas*);
    bool undo_on, redo_on;
  };
  // The stacks go (1,0), (2,0), (1,1), (0,2), (1,1), (2,0), (1,0), (0,0). The sixth step shows a
  // new frame emptying the redo stack, and the last two show that a discarding undo puts nothing
  // there.
  Step const steps[] = {
      {[](canvas* d) { init_other_undo(d, kUndoNone, 1, false); }, true, false},
      {[](canvas* d) { init_other_undo(d, kUndoNone, 1, false); }, true, false},
      {[](canvas*) { undo(false); }, true, true},
      {[](canvas*) { undo(false); }, false, true},
      {[](canvas*) { redo(); }, true, true},
      {[](canvas* d) { init_other_undo(d, kUndoNone, 1, false); }, true, false},
      {[](canvas*) { undo(true); }, true, false},
      {[](canvas*) { undo(true); }, false, false},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].run(doc);
    EXPECT_EQ(can_undo.getValue(), steps[i].undo_on) << i;
    EXPECT_EQ(can_redo.getValue(), steps[i].redo_on) << i;
    EXPECT_EQ(can_undo.getValue(), !emptyqueue(&doc->undo_list)) << i;
  }
  // Undo is on for three steps, off for one, on for three and off again. Four entries for eight
  // steps mean the listener hears changes, not repeated values.
  EXPECT_EQ(heard.values, (std::vector<bool>{true, false, true, false}));
  // The listener is a local object and the source outlives it, so it must be taken off before the
  // test returns.
  can_undo.unregisterForChangeNotifications(&heard);
}

TEST_F(UndoRedoTest, UndoWithDiscardLeavesTheRedoStackAlone) {
  ASSERT_TRUE(init_other_undo(doc, kUndoNone, 1, false));
  ASSERT_TRUE(init_other_undo(doc, kUndoNone, 2, false));
  undo(false);
  undo(true);
  // The first undo moves frame 2 to the redo stack; the second destroys frame 1, which leaves
  // frame 2 there to be redone.
  EXPECT_EQ(stacks(doc), std::make_pair(0, 1));
  EXPECT_EQ(top_redo_frame(doc)->menu_text_id, 2);
  EXPECT_EQ(recorded(kTokenUndo), 1);           // the discarded frame is not recorded
  EXPECT_FALSE(check_last_undo(kUndoNone, 2));  // its frame is on the redo stack
  redo();
  EXPECT_TRUE(check_last_undo(kUndoNone, 2));
  EXPECT_FALSE(check_last_undo(kUndoOpacity, 2));
}

class UndoTokenTest : public UndoRedoTest {
 protected:
  void SetUp() override {
    UndoRedoTest::SetUp();
    script_handler const handlers[] = {proc_undo, proc_redo};
    ASSERT_TRUE(initialize_scripts(handlers));
    recording = open_memory_writer(true);  // building the registries closed the channels
    reset_script_parse_error();
    l = add(doc, make_layer(0, 0, 10, 10, 0));
  }
  void TearDown() override {
    // The script tables are taken down before the base fixture, in the reverse of the order in
    // which SetUp built them.
    terminate_scripts();
    UndoRedoTest::TearDown();
  }
  // The line is taken by value because the handler gets a cursor into writable characters. The
  // cursor stands just past the keyword when the handler is called, so checking the rest of the
  // line is the handler's work.
  bool parse(std::string line, session_channel* to) {
    char* cursor = line.data();
    skwhit(&cursor);
    std::string keyword;
    while (std::isalpha(static_cast<unsigned char>(*cursor))) keyword += *cursor++;
    int index = find_keyword(keyword);
    if (index < 0) return false;
    keyword_entry const& e = script_tables()->kw_table[size_t(index)];
    return e.handler(kHandlerParseText, to, nullptr, &cursor, e.alternate != 0);
  }
  // Hands every token of `stream` to its handler in `mode`.
  bool run(Bytes const& stream, short mode) {
    auto reader = open_memory_reader(stream);
    token_header header;
    // Ends at the first header that cannot be read in full, the normal end of the stream included.
    // A token without a handler, or a handler that fails, stops the run with false.
    while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler h = handler_for_token(header);
      if (!h || !h(mode, reader.get(), &header, nullptr, false)) return false;
    }
    return true;
  }
  layer* l = nullptr;
};

TEST_F(UndoTokenTest, LinesBecomeBareTokensThatPrintAndPlay) {
  EXPECT_EQ(script_tables()->to_table[kTokenUndo].requirements, kNeedsDocument | kNeedsLayers);
  EXPECT_EQ(script_tables()->to_table[kTokenRedo].requirements, kNeedsDocument);
  auto writer = open_memory_writer(false);
  for (char const* line : {"undo\r", "  redo \t\r", "undo\r"}) ASSERT_TRUE(parse(line, writer.get())) << line;
  Bytes stream = bytes_of(*writer);
  EXPECT_EQ(stream, bare_tokens({kTokenUndo, kTokenRedo, kTokenUndo}));

  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  script_output_file() = out;
  // The result is kept and checked later, so that the output file is put back, closed and freed
  // whatever the outcome.
  bool printed = run(stream, kHandlerPrintText);
  script_output_file() = nullptr;
  std::fclose(out);
  // open_memstream guarantees the buffer and its size only after a flush or close, so the text is
  // copied after fclose. The buffer then belongs to the caller and is released with free.
  std::string printed_text(text, size);
  std::free(text);
  EXPECT_TRUE(printed);
  EXPECT_EQ(printed_text, "undo\nredo\nundo\n");

  // Playing: two opacity changes, then undo, redo, undo; each step is recorded again.
  for (uint16_t o : {100, 200}) {
    ASSERT_TRUE(init_other_undo(doc, kUndoOpacity, 1, false));
    top_undo_frame(doc)->layer_b = l;
    top_undo_frame(doc)->saved_value_1 = l->opacity;
    l->opacity = o;
  }
  // Opacity goes from 200 to 100, back to 200 and to 100 again. That leaves one frame on the redo
  // stack for the check that follows.
  EXPECT_TRUE(run(stream, kHandlerPlayBack));
  EXPECT_EQ(l->opacity, 100);
  EXPECT_EQ(bytes_of(*recording), stream);
  // Redo with nothing to redo plays as nothing.
  EXPECT_TRUE(run(bare_tokens({kTokenRedo}), kHandlerPlayBack));
  // The first of these two used up the remaining frame and set opacity to 200. This one finds the
  // redo stack empty and still succeeds, with opacity unchanged.
  EXPECT_TRUE(run(bare_tokens({kTokenRedo}), kHandlerPlayBack));
  EXPECT_EQ(l->opacity, 200);
}

TEST_F(UndoTokenTest, ABadLineFailsAndWritesNothing) {
  // The first two have text after the keyword. The third has nothing at all: the carriage return
  // is required, and the end of the string does not stand in for it.
  for (char const* line : {"undo now\r", "redo 1\r", "undo"}) {
    reset_script_parse_error();
    auto writer = open_memory_writer(false);
    EXPECT_FALSE(parse(line, writer.get())) << line;
    // The line end has to be checked before the token is written, or a refused line would leave a
    // step in the script.
    EXPECT_TRUE(bytes_of(*writer).empty()) << line;
    EXPECT_EQ(script_parse_error().code, kParseErrorNotAtLineEnd) << line;
  }
}

}  // namespace
}  // namespace picturetest
