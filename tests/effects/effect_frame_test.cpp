// The frame effects are built from: what a command applies to, and the row worker that keeps a
// shaped selection, works on a mask channel in mask mode, and leaves nothing behind when it is
// stopped or cannot get its rows.
#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/RowBuffer.h"
#include "picture/commands/LayerListCommands.h"
#include "raster/Queue.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {
namespace {

// The change the cases run: every colour inverted (the top byte stays).
void Invert(uint32_t* row, short, short, short count) {
  // XOR is its own inverse, so a second run would bring the colours back. A pixel 0xFF00012C
  // becomes 0xFFFFFED3, its top byte untouched.
  for (short i = 0; i < count; ++i) row[i] ^= 0x00FFFFFFu;
}

// The cases replace global allocator and hook tables, so the fixture holds a restorer for each and
// a case may overwrite them freely.
class EffectFrameTest : public EffectDocument {
 protected:
  // Taken when the fixture is built, before a case swaps the allocator, so a case can put the
  // working one back midway.
  const effects::RowAllocator heap = effects::row_allocator;
  ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
  ScopedRestore<LayerCommandHooks> commands{layer_command_hooks()};
};

TEST_F(EffectFrameTest, TheTargetFollowsTheSelectionAndTheCurrentLayer) {
  effects::EffectTarget t;
  ASSERT_TRUE(effects::resolve_target(t, false));
  EXPECT_EQ(t.pic, doc);
  EXPECT_TRUE(t.whole);
  EXPECT_TRUE(t.plain);
  EXPECT_EQ(t.rect.bottom, kHeight);

  // Rect lists top, left, bottom, right, so the left edge expected below is 3.
  SelectRectangle(Rect{2, 3, 8, 9});
  ASSERT_TRUE(effects::resolve_target(t, false));
  EXPECT_TRUE(t.plain);
  EXPECT_FALSE(t.whole);
  EXPECT_EQ(t.rect.left, 3);

  // A group is no target; nor is a layer that would have to be committed when nothing can commit.
  auto* group = new cruiser_group;
  group->kind = kind_with(&LayerKind::group);
  insqueue(doc->members.prev, group);
  set_floating_picture(doc, group);
  EXPECT_FALSE(effects::resolve_target(t, false));
  auto* shape_like = new layer;
  shape_like->kind = kind_with(&LayerKind::shape_item);
  insqueue(doc->members.prev, shape_like);
  set_floating_picture(doc, shape_like);
  // An empty hook table leaves nothing that could commit the shape layer, so resolving must fail
  // even though the layer is current.
  layer_command_hooks() = LayerCommandHooks{};
  EXPECT_FALSE(effects::resolve_target(t, true));
  EXPECT_EQ(doc->current_layer, shape_like) << "nothing changed";
  // The layers must stop being current and leave the document's list before they are deleted, or
  // the document would keep pointers to freed memory.
  set_floating_picture(doc, nullptr);
  remqueue(group);
  remqueue(shape_like);
  delete group;
  delete shape_like;
}

TEST_F(EffectFrameTest, AShapedSelectionKeepsWhatLiesOutside) {
  Paint();
  // Row 5 gets top byte 0 in columns 0 to 9 and 0xFF from column 10 on. Zero means inside the
  // selection, as the checks on columns 3 and 30 show.
  for (int x = 0; x < kWidth; ++x) Put(x, 5, (x < 10 ? 0u : 0xFF000000u) | (At(x, 5) & 0xFFFFFF));
  // The bounds span the whole canvas, so the mask bytes alone decide what changes.
  SelectShape(Rect{0, 0, kHeight, kWidth});
  const std::vector<uint32_t> before = All();
  effects::EffectTarget t;
  ASSERT_TRUE(effects::resolve_target(t, false));
  EXPECT_FALSE(t.plain);
  ASSERT_TRUE(effects::save_target_for_undo(t, t.rect, 24));
  ASSERT_TRUE(effects::run_row_worker(t, 1, Invert));
  effects::finish_effect(t, nullptr);
  // Pixel (3, 5) was painted with its index 5 * 60 + 3 = 303, 0x0000012F, and must now read
  // 0x00FFFED0.
  EXPECT_EQ(At(3, 5), before[size_t(5 * kWidth + 3)] ^ 0x00FFFFFFu) << "inside: changed";
  EXPECT_EQ(At(30, 5), before[size_t(5 * kWidth + 30)]) << "outside: kept";
  EXPECT_TRUE(bool(doc->changed));
  undo(true);
  EXPECT_EQ(All(), before);
}

TEST_F(EffectFrameTest, InMaskModeTheChannelChangesAndTheColourStays) {
  Paint();
  user_mask* channel = new_user_mask(doc, doc, nullptr);
  ASSERT_NE(channel, nullptr);
  mask_entry* row = new_mask(doc, doc, kMaskUser, nullptr, channel);
  select_mask(doc, row);
  const std::vector<uint32_t> before = All();
  uint32_t value = 0;
  get_mask_span(channel, 2, 2, 1, &value, 3);
  effects::EffectTarget t;
  ASSERT_TRUE(effects::resolve_target(t, false));
  EXPECT_TRUE(t.mask_mode);
  ASSERT_TRUE(effects::save_target_for_undo(t, t.rect, 24));
  ASSERT_TRUE(effects::run_row_worker(t, 1, [](uint32_t* r, short, short, short n) {
    // In mask mode the channel's value travels in the top byte, so this flips that byte where
    // Invert would flip the colour.
    for (short i = 0; i < n; ++i) r[i] ^= 0xFF000000u;
  }));
  uint32_t after = 0;
  get_mask_span(channel, 2, 2, 1, &after, 3);
  // Flipping eight bits equals subtracting from 255: 0x40 (64) becomes 0xBF (191).
  EXPECT_EQ(after >> 24, 255 - (value >> 24));
  EXPECT_EQ(All(), before);
  select_mask(doc, nullptr);
}

void* NoMemory(std::size_t) { return nullptr; }

TEST_F(EffectFrameTest, AStoppedOrStarvedWorkerLeavesNothingBehind) {
  struct Case {
    const char* name;
    bool starve;
  } const cases[] = {{"stopped after two rows", false}, {"no row buffers", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint();
    const std::vector<uint32_t> before = All();
    // A fresh log also zeroes the report count, which the stop request is measured against.
    log = HostLog{};
    // With -1 no stop is ever requested, so the starved run can fail only for want of buffers.
    log.stopAfter = c.starve ? -1 : 2;
    effects::row_allocator = c.starve ? NoMemory : heap;
    effects::EffectTarget t;
    ASSERT_TRUE(effects::resolve_target(t, false));
    ASSERT_TRUE(effects::save_target_for_undo(t, t.rect, 24));
    EXPECT_FALSE(effects::run_row_worker(t, 1, Invert));
    if (c.starve) {
      EXPECT_EQ(log.alerts, std::vector<short>{kAlertEffectOutOfMemory});
      undo(true);  // the frame it could not use is the command's to drop
    } else {
      EXPECT_TRUE(effects::aborted);
      // The flag outlasts the run that raised it, so it is cleared here as a command would do. No
      // undo is needed on this branch: the stopped worker has already taken its frame back.
      effects::aborted = false;
    }
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
  }
  effects::row_allocator = heap;
}

TEST_F(EffectFrameTest, WhileAbortIsBlockedTheWorkerRunsToItsEnd) {
  ScopedRestore<bool> blocked{effects::block_abort};
  effects::block_abort = true;
  // Zero reports already satisfy this limit, so a stop is requested from the start and only the
  // block keeps the worker going.
  log.stopAfter = 0;
  effects::EffectTarget t;
  ASSERT_TRUE(effects::resolve_target(t, false));
  ASSERT_TRUE(effects::save_target_for_undo(t, t.rect, 24));
  EXPECT_TRUE(effects::run_row_worker(t, 1, Invert));
  EXPECT_FALSE(effects::aborted);
  // This case does not paint, so the canvas still holds its 0x00FFFFFF fill, which inverts to 0.
  // Looking at the last row proves the worker got that far.
  EXPECT_EQ(At(0, kHeight - 1), 0x00FFFFFFu ^ 0x00FFFFFFu);
}

}  // namespace
}  // namespace effecttest
