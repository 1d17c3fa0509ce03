// The pool of frames: levels, recycling the oldest frame wherever it is, the memory callback, and
// what disposing each kind of frame frees.
#include "picture/model/GroupBounds.h"
#include "picture/records/UserMask.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// An opacity frame: the simplest change that needs no pixels.
bool change_opacity(canvas* d) { return init_other_undo(d, kUndoOpacity, 1, false); }

TEST(UndoLevels, AreClampedToOneThroughThirtyTwo) {
  struct Case {
    int given;
    short levels;
  };
  for (Case c : {Case{-5, 1}, Case{0, 1}, Case{1, 1}, Case{5, 5}, Case{32, 32}, Case{33, 32}, Case{255, 32}})
    EXPECT_EQ(clamp_undo_levels(c.given), c.levels) << c.given;
}

TEST_F(UndoTest, LevelsOfZeroStillGiveOneFrame) {
  discard_undo_stacks(doc);
  ASSERT_TRUE(init_undo_vector(0));
  EXPECT_EQ(undo_levels(), 1);
  ASSERT_TRUE(change_opacity(doc));
  ASSERT_TRUE(change_opacity(doc));
  EXPECT_EQ(stacks(doc), std::make_pair(1, 0));
}

TEST_F(UndoTest, SixthChangeWithFiveLevelsRecyclesTheOldestEvenFromARedoStack) {
  ASSERT_TRUE(init_undo_vector(5));
  canvas* other = another_document();
  // The oldest frame is undone on the other document and waits on its redo stack.
  ASSERT_TRUE(change_opacity(other));
  undo_stack_entry* oldest = top_undo_frame(other);
  canvas::main_buffer = other;
  undo(false);
  canvas::main_buffer = doc;
  ASSERT_EQ(stacks(other), std::make_pair(0, 1));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(change_opacity(doc));
  EXPECT_EQ(stacks(doc), std::make_pair(4, 0));

  ASSERT_TRUE(change_opacity(doc));
  EXPECT_EQ(stacks(other), std::make_pair(0, 0));
  EXPECT_EQ(stacks(doc), std::make_pair(5, 0));
  EXPECT_EQ(top_undo_frame(doc), oldest);  // the recycled frame serves the new change

  // The next change takes the oldest frame of this document's own stack: its bottom.
  auto* bottom = static_cast<undo_stack_entry*>(doc->undo_list.prev);
  auto* second = static_cast<undo_stack_entry*>(bottom->prev);
  ASSERT_TRUE(change_opacity(doc));
  EXPECT_EQ(stacks(doc), std::make_pair(5, 0));
  EXPECT_EQ(doc->undo_list.prev, second);
}

TEST_F(UndoTest, MemoryCallbackTakesOnlyAFrameThatIsSafeToLose) {
  discard_undo_stacks(doc);
  ASSERT_TRUE(release_undo_vector());
  EXPECT_FALSE(dispose_oldest_undo());  // no pool
  ASSERT_TRUE(init_undo_vector(5));
  EXPECT_FALSE(dispose_oldest_undo());  // every frame free

  ASSERT_TRUE(change_opacity(doc));
  undo_stack_entry* f = top_undo_frame(doc);
  struct Case {
    char const* what;
    void (*set)(undo_stack_entry*);
    void (*clear)(undo_stack_entry*);
  };
  Case const refused[] = {
      {"being built", [](undo_stack_entry* e) { e->busy = 1; }, [](undo_stack_entry* e) { e->busy = 0; }},
      {"sharing tiles", [](undo_stack_entry* e) { e->alias_tiles = 1; },
       [](undo_stack_entry* e) { e->alias_tiles = 0; }},
  };
  for (Case const& c : refused) {
    c.set(f);
    EXPECT_FALSE(dispose_oldest_undo()) << c.what;
    EXPECT_EQ(stacks(doc), std::make_pair(1, 0)) << c.what;
    c.clear(f);
  }
  EXPECT_TRUE(dispose_oldest_undo());
  EXPECT_EQ(stacks(doc), std::make_pair(0, 0));
  EXPECT_FALSE(dispose_oldest_undo());
}

// A frame recording a paint stroke shares tiles with the live plane until the step ends; the
// memory callback, reached from inside the raster engine while that plane is written, leaves it.
TEST_F(UndoTest, MemoryCallbackLeavesTheFrameBeingPainted) {
  ASSERT_TRUE(ITileManager::instance()->open_temp_file());
  ASSERT_TRUE(change_opacity(doc));
  ASSERT_TRUE(save_for_undo(doc, nullptr, 2));
  undo_stack_entry* painting = top_undo_frame(doc);
  ASSERT_EQ(painting->alias_tiles, 1);
  EXPECT_TRUE(dispose_oldest_undo());  // the older opacity frame
  EXPECT_FALSE(dispose_oldest_undo());
  EXPECT_EQ(top_undo_frame(doc), painting);
}

TEST_F(UndoTest, LosingARedoFrameLosesTheRedoFramesThatFollowIt) {
  layer* l = add(doc, make_layer(0, 0, 10, 10, 0));
  // A layer is added (kind 3), then its opacity changes twice; all three are undone.
  ASSERT_TRUE(init_other_undo(doc, kUndoLayerAdded, 1, false));
  top_undo_frame(doc)->layer_b = l;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(change_opacity(doc));
    top_undo_frame(doc)->layer_b = l;
  }
  for (int i = 0; i < 3; ++i) undo(false);
  ASSERT_EQ(stacks(doc), std::make_pair(0, 3));
  EXPECT_EQ(top_redo_frame(doc)->kind, kUndoLayerRemoved);  // it holds the layer now
  // Memory pressure takes the oldest frame: the one that holds the layer. The opacity frames
  // name that layer and must go with it.
  EXPECT_TRUE(dispose_oldest_undo());
  EXPECT_EQ(stacks(doc), std::make_pair(0, 0));
  redo();  // nothing left to act on a freed layer
  EXPECT_EQ(stacks(doc), std::make_pair(0, 0));
}

// A layer whose destructor is counted.
struct CountedLayer : layer {
  static inline int destroyed = 0;
  ~CountedLayer() override { ++destroyed; }
};

TEST_F(UndoTest, DisposingAFrameFreesTheLayerOnlyWhenItHoldsIt) {
  struct Case {
    short kind;
    bool frees_layer;
  };
  for (Case c : {Case{kUndoLayerAdded, false}, Case{kUndoFloated, false}, Case{kUndoLayerRemoved, true},
                 Case{kUndoDropped, true}, Case{kUndoReplaced, true}}) {
    auto* l = new CountedLayer;
    CountedLayer::destroyed = 0;
    ASSERT_TRUE(init_other_undo(doc, c.kind, 1, false)) << c.kind;
    undo_stack_entry* f = top_undo_frame(doc);
    // Frames of the kinds that hold a layer have it out of the document; the others name one in it.
    if (c.frees_layer) f->layer_a = l;
    else f->layer_b = add(doc, l);
    unlink_and_dispose_undo(f);
    EXPECT_EQ(CountedLayer::destroyed, c.frees_layer ? 1 : 0) << c.kind;
    if (!c.frees_layer) {
      remqueue(l);
      delete l;
    }
  }
  // Frames of kinds never made are disposed without touching anything.
  for (short kind : {kUndoNone, kUndoNever}) {
    ASSERT_TRUE(init_other_undo(doc, kind, 1, false));
    unlink_and_dispose_undo(top_undo_frame(doc));
  }
  EXPECT_EQ(stacks(doc), std::make_pair(0, 0));
}

// Mosaic tiles are the mosaic code's records; a frame of erased tiles holds them and frees them.
struct MosaicTile : queue {
  int id = 0;
  static inline std::vector<int> freed;
};

std::vector<int> tile_ids(queue const* mosaic) {
  std::vector<int> ids;
  for (queue const* q = mosaic->next; q != mosaic; q = q->next)
    ids.push_back(static_cast<MosaicTile const*>(q)->id);
  return ids;
}

TEST_F(UndoTest, MosaicTilesLeaveAndComeBackAndErasedOnesAreFreedWithTheFrame) {
  ScopedHook freeing(
      undo_hooks().free_mosaic_tile, +[](queue* t) {
        MosaicTile::freed.push_back(static_cast<MosaicTile*>(t)->id);
        delete static_cast<MosaicTile*>(t);
      });
  struct Case {
    int undos;                // how often the laying is undone before the frame goes
    std::vector<int> mosaic;  // the mosaic afterwards
    std::vector<int> freed;
  };
  for (Case const& c : {Case{0, {1, 2, 3, 4}, {}}, Case{1, {1, 3}, {2, 4}}}) {
    MosaicTile::freed.clear();
    queue mosaic;
    initqueue(&mosaic);
    MosaicTile* tiles[4];
    for (int i = 0; i < 4; ++i) {
      tiles[i] = new MosaicTile;
      tiles[i]->id = i + 1;
      insqueue(mosaic.prev, tiles[i]);
    }
    ASSERT_TRUE(init_other_undo(doc, kUndoMosaicLaid, 1, false));
    ASSERT_TRUE(add_undo_mosaic_tile(top_undo_frame(doc), tiles[1]));
    ASSERT_TRUE(add_undo_mosaic_tile(top_undo_frame(doc), tiles[3]));
    if (c.undos) {
      undo(false);
      EXPECT_EQ(tile_ids(&mosaic), c.mosaic);
      EXPECT_EQ(top_redo_frame(doc)->kind, kUndoMosaicErased);
      redo();
      EXPECT_EQ(tile_ids(&mosaic), (std::vector<int>{1, 2, 3, 4}));
      undo(false);
    }
    discard_undo_stacks(doc);
    EXPECT_EQ(tile_ids(&mosaic), c.mosaic);
    EXPECT_EQ(MosaicTile::freed, c.freed);
    while (!emptyqueue(&mosaic)) {
      queue* t = mosaic.next;
      remqueue(t);
      delete static_cast<MosaicTile*>(t);
    }
  }
}

TEST_F(UndoTest, AnOpenerEmptiesTheRedoStackEvenWhenItFails) {
  layer* broken = add(doc, make_layer(0, 0, 10, 10, 0));
  broken->color_db.dispose();  // nothing to copy: the opener fails
  struct Case {
    char const* what;
    bool suspended;
    bool opens;
    std::pair<int, int> stacks_after;
  };
  Case const cases[] = {
      {"failing opener", false, false, {1, 0}},
      {"suspended undo does nothing at all", true, false, {1, 1}},
  };
  for (Case const& c : cases) {
    discard_undo_stacks(doc);
    ASSERT_TRUE(change_opacity(doc));
    ASSERT_TRUE(change_opacity(doc));
    undo(false);
    ASSERT_EQ(stacks(doc), std::make_pair(1, 1));
    doc->undo_suspended = c.suspended;
    EXPECT_EQ(init_floating_undo(doc, broken, false, 1, nullptr), c.opens) << c.what;
    EXPECT_EQ(stacks(doc), c.stacks_after) << c.what;
    doc->undo_suspended = 0;
  }
}

TEST_F(UndoTest, LayerMaskFrameThatCannotBeFilledLeavesNoFrame) {
  layer* l = add(doc, make_layer(0, 0, 10, 10, 0));
  ASSERT_TRUE(change_opacity(doc));
  undo_stack_entry* below = top_undo_frame(doc);
  l->color_db.dispose();
  EXPECT_FALSE(init_layer_mask_undo(doc, l, 5));
  EXPECT_EQ(top_undo_frame(doc), below);
  EXPECT_EQ(stacks(doc), std::make_pair(1, 0));
}

TEST_F(UndoTest, MaskChannelSaveThatCannotBeMadeQueuesNothing) {
  queue channels;
  initqueue(&channels);
  user_mask good, broken;
  picture_database::new_database(good.database, doc, packed_mask_width(doc->width), doc->height, 0,
                                 kTileDataColour, true, 0, 0);
  insqueue(channels.prev, &good);
  insqueue(channels.prev, &broken);  // its plane is missing
  static queue* list = nullptr;
  list = &channels;
  ScopedHook hook(
      undo_hooks().mask_channels, +[](canvas*) { return list; });
  IPictureDatabase* good_plane = good.database;
  ASSERT_TRUE(init_other_undo(doc, kUndoFlip, 1, false));
  EXPECT_FALSE(save_user_masks_for_undo(doc));
  undo_stack_entry* f = top_undo_frame(doc);
  EXPECT_EQ(countqueue(&f->data_swaps), 1);  // the good channel's record, whole
  auto* s = static_cast<picture_data_swap*>(f->data_swaps.next);
  EXPECT_EQ(s->mask, &good);
  EXPECT_EQ(static_cast<IPictureDatabase*>(s->colour), good_plane);
  EXPECT_TRUE(good.database.valid());
  discard_undo_stacks(doc);
}

}  // namespace
}  // namespace picturetest
