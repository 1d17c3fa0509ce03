// Reversal of the frame kinds and operation records whose state belongs partly to the
// subsystems above the picture model: what the frame exchanges itself, and what each hook is
// called with, through one undo and one redo.
#include <string>
#include <vector>

#include "picture/model/LayerMask.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Shape.h"
#include "raster/MemoryHelpers.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// Takes undo frames of several kinds through undo and redo, checking both the state the frame
// exchanges and the hooks it calls. A test puts the state after an operation into the document and
// the state before it into the frame or its records; undo swaps the two and redo swaps them back.
// The same frame serves both ways, moving between the undo and redo stacks. The hooks installed by
// the fixture log into the global below, and take() empties it, so a check sees just the calls
// since the previous one.
std::vector<std::string> calls;

void note(std::string s) { calls.push_back(std::move(s)); }

// The hooks of the subsystems above, each writing one line naming what it was given.
UndoHooks logging_host() {
  UndoHooks h;
  h.swap_mosaic_colours = +[](queue*, uint32_t* a) {
    // Logged before the exchange, so the line shows the colour coming in: 7 on undo, 9 on redo.
    note("colours " + std::to_string(a[0]));
    a[0] = a[0] == 7 ? 9 : 7;  // the tile's colour comes out, the saved one goes in
  };
  // Constant numbers show where the rectangle given to rerender_mosaic_rect came from: top 1 and
  // right 4 give the line "mosaic rect 1 4".
  h.mosaic_tile_bounds = +[](queue const*) { return Rect{1, 2, 3, 4}; };
  h.rerender_mosaic_rect = +[](picture*, Rect const& r) {
    note("mosaic rect " + std::to_string(r.top) + " " + std::to_string(r.right));
  };
  h.rerender_mosaic = +[](picture*) { note("mosaic"); };
  h.apply_layer_mask = +[](cruiser* c) { note("apply " + name_of(c)); };
  h.new_layer_mask_from_trans = +[](cruiser* c) {
    note("from trans " + name_of(c));
    c->layer_mask = new layer_mask;
  };
  // first_word only tells the records apart here. This hook exchanges nothing, so point counts and
  // bounds that change in the outline test were swapped by the undo code itself.
  h.swap_shape_data = +[](undo_shape_data* r) { note("outline " + std::to_string(r->first_word)); };
  h.swap_shape_attributes = +[](undo_shape_attr* r) { note("shape " + std::to_string(r->first_word)); };
  h.shape_trans_fixed = +[](cruiser*, int32_t dh, int32_t dv) {
    note("fixed " + std::to_string(dh) + " " + std::to_string(dv));
  };
  h.redo_reference = +[](cruiser*) { note("reference"); };
  h.pf_private_undo = +[](undo_record*, bool redo) { note(redo ? "private redo" : "private undo"); };
  h.text_record = +[](undo_record* r, bool undoing) {
    note("text " + std::to_string(r->rec_kind) + (undoing ? " undo" : " redo"));
  };
  return h;
}

class UndoKindsTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The log is global, and a test may end with lines unread: the grout colour test leaves two
    // "mosaic" lines.
    calls.clear();
  }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  ScopedHook<UndoHooks> host{undo_hooks(), logging_host()};
};

TEST_F(UndoKindsTest, WrappingPutsTheLayerAndItsGroupInTurn) {
  fill(doc, {leaf("A"), leaf("L"), leaf("B")});
  cruiser* l = find(doc, "L");
  doc->current_layer = l;
  ASSERT_TRUE(init_other_undo(doc, kUndoWrap, 1, false));
  undo_stack_entry* f = top_undo_frame(doc);
  // The operation: L wrapped into W in its place; the frame keeps the layer current before it.
  cruiser_group* w = group("W", {});
  // W goes in before L is unlinked, while l->prev still names the place.
  insqueue(l->prev, w);
  remqueue(l);
  insqueue(w->members.prev, l);
  ASSERT_TRUE(add_undo_membership(f, w, l));
  f->layer_a = l;
  doc->current_layer = w;
  ASSERT_EQ(shape_of(doc), "A W(L) B");

  undo(false);
  EXPECT_EQ(shape_of(doc), "A L B");
  // Undo has taken W out of the tree, and the frame now holds it. The kind is switched to the
  // opposite operation, so that redo runs the same frame the other way.
  EXPECT_EQ(countqueue(&f->held_layers), 1);
  EXPECT_EQ(doc->current_layer, l);
  EXPECT_EQ(f->kind, kUndoUnwrap);
  expect_tree_consistent(doc);
  redo();
  EXPECT_EQ(shape_of(doc), "A W(L) B");
  EXPECT_TRUE(emptyqueue(&f->held_layers));
  EXPECT_EQ(doc->current_layer, w);
  EXPECT_EQ(f->kind, kUndoWrap);
  expect_tree_consistent(doc);
  undo(false);  // W held by the frame, freed with it
}

TEST_F(UndoKindsTest, LayerOptionsCarryTheMaskFlagsOfTheCurrentLayerToTheDocument) {
  layer* l = add(doc, make_layer(0, 0, 10, 10, 0));
  doc->current_layer = l;
  ASSERT_TRUE(init_other_undo(doc, kUndoLayerOptions, 1, false));
  undo_stack_entry* f = top_undo_frame(doc);
  f->layer_b = l;
  f->saved_mask_flags[0] = 0;  // before: mask off, not inverted
  f->saved_mask_flags[1] = 0;
  l->use_mask = 1;
  l->mask_inverted = 5;  // any non-zero value is stored back as 1
  // The document keeps its own copy of the current layer's two flags, so both places start from
  // the state after the change.
  doc->current_use_mask = 1;
  doc->current_mask_inverted = 1;

  // The frame's 0 and 0 go to the layer and the layer's 1 and 5 to the frame, the 5 as 1. As l is
  // the current layer, the document's copy follows.
  undo(false);
  EXPECT_EQ(std::make_pair(l->use_mask, l->mask_inverted), std::make_pair(uint8_t(0), uint8_t(0)));
  EXPECT_EQ(std::make_pair(doc->current_use_mask, doc->current_mask_inverted),
            std::make_pair(uint8_t(0), uint8_t(0)));
  redo();
  EXPECT_EQ(std::make_pair(l->use_mask, l->mask_inverted), std::make_pair(uint8_t(1), uint8_t(1)));
  EXPECT_EQ(std::make_pair(doc->current_use_mask, doc->current_mask_inverted),
            std::make_pair(uint8_t(1), uint8_t(1)));
}

// Kinds whose own exchange is small and whose subsystem is told through a hook.
TEST_F(UndoKindsTest, HookedKindsExchangeTheirStateAndTellTheirSubsystem) {
  layer* l = add(doc, make_layer(0, 0, 10, 10, 0));
  l->name = TKVStringUTF8("M");
  // A bare list node is enough for a tile, as the hooks installed here never look into it.
  queue tile;
  initqueue(&tile);
  cruiser_group* sh = group("S", {});
  // after_undo is the kind the frame must have once undone; it differs from kind only in the layer
  // mask row. prepare gets the items as arguments because a lambda with captures wouldn't convert
  // to a plain function pointer.
  struct Case {
    short kind, after_undo;
    void (*prepare)(undo_stack_entry*, layer*, queue*, cruiser*);
    std::vector<std::string> undo_calls, redo_calls;
  };
  Case const cases[] = {
      {kUndoMosaicColours,
       kUndoMosaicColours,
       [](undo_stack_entry* f, layer*, queue* t, cruiser*) {
         auto* r = new undo_mosaic_colour;
         r->tile = t;
         r->attributes[0] = 7;
         insqueue(f->mosaic_colours.prev, r);
       },
       {"colours 7", "mosaic rect 1 4"},
       {"colours 9", "mosaic rect 1 4"}},
      {kUndoGrout,
       kUndoGrout,
       [](undo_stack_entry* f, layer*, queue*, cruiser*) { f->saved_long = 0x112233; },
       {"mosaic"},
       {"mosaic"}},
      {kUndoShapeAttributes,
       kUndoShapeAttributes,
       [](undo_stack_entry* f, layer*, queue*, cruiser* s) {
         // Records 1 and 2 are exchanged last to first on redo as well as on undo, unlike the
         // outlines tested further down.
         for (int w : {1, 2}) {
           auto* r = new undo_shape_attr;
           r->shape = s;
           r->first_word = w;
           insqueue(f->shape_attr_swaps.prev, r);
         }
       },
       {"shape 2", "shape 1"},
       {"shape 2", "shape 1"}},
      {kUndoLayerMaskFromTrans,
       kUndoLayerMaskFromTransUndone,
       [](undo_stack_entry* f, layer* m, queue*, cruiser*) {
         f->layer_a = m;
         m->layer_mask = new layer_mask;
       },
       {"apply M"},
       {"from trans M"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.kind);
    doc->paper_color = 0xFFFFFF;
    ASSERT_TRUE(init_other_undo(doc, c.kind, 1, false));
    undo_stack_entry* f = top_undo_frame(doc);
    c.prepare(f, l, &tile, sh);
    undo(false);
    EXPECT_EQ(take(), c.undo_calls);
    EXPECT_EQ(f->kind, c.after_undo);
    // The frame moves to the redo stack and back without being copied, so f may still be read
    // after each step.
    redo();
    EXPECT_EQ(take(), c.redo_calls);
    EXPECT_EQ(f->kind, c.kind);
  }
  // The grout colour went back and forth; the last frame left a fresh mask on the layer.
  EXPECT_EQ(doc->paper_color, 0xFFFFFFu);
  EXPECT_NE(l->layer_mask, nullptr);
  EXPECT_EQ(top_undo_frame(doc)->detached_layer_mask, nullptr);
  // Records in the frames still point at sh and the local tile, so the stacks go first.
  discard_undo_stacks(doc);
  delete sh;
}

TEST_F(UndoKindsTest, GroutColourIsExchangedWithTheDocuments) {
  doc->paper_color = 0xFFFFFF;
  ASSERT_TRUE(init_other_undo(doc, kUndoGrout, 1, false));
  top_undo_frame(doc)->saved_long = 0x112233;
  // 0x112233 comes into the document and 0xFFFFFF takes its place in saved_long, ready for redo.
  undo(false);
  EXPECT_EQ(doc->paper_color, 0x112233u);
  EXPECT_EQ(top_redo_frame(doc)->saved_long, 0xFFFFFF);
  redo();
  EXPECT_EQ(doc->paper_color, 0xFFFFFFu);
}

TEST_F(UndoKindsTest, OperationRecordsOfOtherSubsystemsRunBackwardsThenForwards) {
  layer* ref = add(doc, make_layer(0, 0, 10, 10, 0));
  cruiser* text = add(doc, leaf("T"));
  doc->current_layer = ref;
  ASSERT_TRUE(init_operations_undo(1));
  undo_stack_entry* f = top_undo_frame(doc);
  auto record = [f](short kind, cruiser* item) {
    auto* r = new undo_record;
    r->rec_kind = kind;
    r->item = item;
    insqueue(f->records.prev, r);
    return r;
  };
  undo_record* fixed = record(kRecTransFixed, text);
  // 0x18000 is 98304 and -0x10000 is -65536. Undo passes the hook both negated, redo as recorded.
  fixed->dh = 0x18000;
  fixed->dv = -0x10000;
  undo_record* transform = record(kRecRefTransform, ref);
  transform->ref.forwards_xx = 0x10000;  // the transform before the change
  // The flag and interpolation trade places with the layer's retain_mask and interpolation, so 1
  // and 12 show after undo and the layer's initial 0 and 0 after redo.
  transform->ref_flag = 1;
  transform->ref_interpolation = 12;
  ref->reference_transform.forwards_xx = 0x20000;
  for (short k : {kRecTextInsert, kRecTextDelete, kRecTextParameters, kRecTextCurveParameters})
    record(k, text);

  undo(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"text 12 undo", "text 11 undo", "text 10 undo", "text 9 undo",
                                              "reference", "fixed -98304 65536"}));
  EXPECT_EQ(ref->reference_transform.forwards_xx, 0x10000);
  EXPECT_EQ(ref->retain_mask, 1);
  EXPECT_EQ(ref->interpolation, 12);
  redo();
  EXPECT_EQ(take(), (std::vector<std::string>{"fixed 98304 -65536", "reference", "text 9 redo",
                                              "text 10 redo", "text 11 redo", "text 12 redo"}));
  EXPECT_EQ(ref->reference_transform.forwards_xx, 0x20000);
  EXPECT_EQ(ref->retain_mask, 0);
  EXPECT_EQ(ref->interpolation, 0);
}

TEST_F(UndoKindsTest, PluginPrivateDataIsExchangedAndThePluginToldOnlyWhenAsked) {
  auto* pl = add(doc, new cruiser_plugin);
  char** live = FullNewHandle(4);
  char** saved = FullNewHandle(4);
  pl->pack_data = live;
  ASSERT_TRUE(init_operations_undo(1));
  // Two records on the same plugin: the first with no handle and no call to the plugin, the second
  // with both.
  for (bool told : {false, true}) {
    auto* r = new undo_record;
    r->rec_kind = kRecPluginPrivate;
    r->item = pl;
    r->private_data = told ? saved : nullptr;
    r->private_undo = told;
    insqueue(top_undo_frame(doc)->records.prev, r);
  }
  undo(false);  // the last record first: the saved handle comes in, then the first record's none
  EXPECT_EQ(take(), (std::vector<std::string>{"private undo"}));
  EXPECT_EQ(pl->pack_data, nullptr);
  // Going forwards, the first record brings saved back and takes the null; then the second swaps
  // saved for live and tells the plugin.
  redo();
  EXPECT_EQ(take(), (std::vector<std::string>{"private redo"}));
  EXPECT_EQ(pl->pack_data, live);
}

TEST_F(UndoKindsTest, ShapeOutlinesAreExchangedNewestFirstWhenUndoing) {
  shape* first = add(doc, new shape);
  shape* second = add(doc, new shape);
  first->point_count = 7;
  // The origin isn't set here, so the 24 and 20 seen after redo are derived from the left and top
  // of these bounds.
  first->bounds = Rect{20, 24, 30, 34};
  ASSERT_TRUE(init_operations_undo(1));
  undo_stack_entry* f = top_undo_frame(doc);
  struct Saved {
    shape* s;
    short points;
    Rect bounds;
  };
  int word = 0;
  for (Saved v : {Saved{first, 3, Rect{1, 2, 11, 12}}, Saved{second, 4, Rect{5, 6, 15, 16}}}) {
    auto* r = new undo_shape_data;
    r->shape = v.s;
    r->first_word = ++word;
    r->point_count = v.points;
    r->bounds = v.bounds;
    r->points = FullNewHandle(8);
    insqueue(f->shape_data_swaps.prev, r);
  }
  undo(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"outline 2", "outline 1"}));
  EXPECT_EQ(first->point_count, 3);
  EXPECT_EQ(std::make_pair(first->origin_h, first->origin_v), std::make_pair(short(2), short(1)));
  EXPECT_EQ(second->point_count, 4);
  redo();
  EXPECT_EQ(take(), (std::vector<std::string>{"outline 1", "outline 2"}));
  EXPECT_EQ(first->point_count, 7);
  EXPECT_EQ(std::make_pair(first->origin_h, first->origin_v), std::make_pair(short(24), short(20)));
  EXPECT_EQ(second->point_count, 0);
}

TEST_F(UndoKindsTest, PluginPictureRecordExchangesGeometry) {
  layer* p = add(doc, make_layer(5, 6, 10, 20, 0));
  Rect live_bounds = p->bounds;
  ASSERT_TRUE(init_operations_undo(1));
  auto* r = new undo_record;
  r->rec_kind = kRecPluginPicture;
  r->item = p;
  r->pict = p;
  r->resized = true;
  r->height = 30;
  r->width = 40;
  r->offset_h = 1;
  r->offset_v = 2;
  // Agrees with the size and offsets above: 2 + 30 = 32 and 1 + 40 = 41.
  r->bounds = Rect{2, 1, 32, 41};
  insqueue(top_undo_frame(doc)->records.prev, r);
  undo(false);
  EXPECT_EQ(std::make_pair(p->height, p->width), std::make_pair(short(30), short(40)));
  EXPECT_EQ(std::make_pair(p->origin_h, p->origin_v), std::make_pair(short(1), short(2)));
  EXPECT_EQ(p->bounds.bottom, 32);
  redo();
  EXPECT_EQ(std::make_pair(p->height, p->width), std::make_pair(short(10), short(20)));
  EXPECT_EQ(std::make_pair(p->origin_h, p->origin_v), std::make_pair(short(6), short(5)));
  EXPECT_EQ(p->bounds.bottom, live_bounds.bottom);
}

// The layer made current by reversing a batch takes the current layer's mask, except in a batch
// that changes masks themselves.
TEST_F(UndoKindsTest, OperationsFrameMovesTheLayerMaskWithTheCurrentLayer) {
  struct Case {
    short menu_text_id;
    bool exchanged;
    char const *first, *second;
  };
  for (Case c : {Case{1, true, "A", "B"}, Case{78, false, "C", "D"}}) {
    SCOPED_TRACE(c.menu_text_id);
    // Frames of the pass before go first; its layers stay in the document, hence the new names for
    // the second pass.
    discard_undo_stacks(doc);
    cruiser* a = add(doc, leaf(c.first));
    cruiser* b = add(doc, leaf(c.second));
    auto* ma = new layer_mask;
    auto* mb = new layer_mask;
    a->layer_mask = ma;
    b->layer_mask = mb;
    // Opening the frame remembers a as the current layer. Moving to b afterwards is the whole
    // change, since no record is added.
    doc->current_layer = a;
    ASSERT_TRUE(init_operations_undo(c.menu_text_id));
    doc->current_layer = b;
    undo(false);
    EXPECT_EQ(doc->current_layer, a);
    // With id 1, a gets b's mask and b gets a's as a becomes current again; id 78 leaves both
    // masks where they were.
    EXPECT_EQ(a->layer_mask, c.exchanged ? mb : ma);
    EXPECT_EQ(b->layer_mask, c.exchanged ? ma : mb);
    // With id 1 the masks are swapped a second time, so in both cases each layer ends with its
    // own.
    redo();
    EXPECT_EQ(doc->current_layer, b);
    EXPECT_EQ(a->layer_mask, ma);
    EXPECT_EQ(b->layer_mask, mb);
  }
}

}  // namespace
}  // namespace picturetest
