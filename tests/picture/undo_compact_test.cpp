// A history of strokes whose frames shrink to what each stroke changed once they leave the top of
// the undo stack: undoing and redoing through it gives every state back exactly.
#include <string>

#include "picture/model/Sampling.h"
#include "picture/records/UserMask.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

struct HistoryCase {
  char const* what;
  bool on_layer;       // a layer rather than the document itself
  bool share_tiles;    // the temp file is open: tiles are shared until written
  bool save_up_front;  // the stroke's rectangle is saved when the frame opens; else each tile on first touch
  uint32_t budget;     // tiles the raster engine may keep in memory
  bool blank = false;  // the strokes go on a plane of one value (blank paper, a new layer)
};

// Strokes of the history: across a tile corner, one that writes the pixels already there, one
// pixel, the same band twice (the second over the first's tiles) and a wide band.
struct StrokeStep {
  Rect r;
  uint32_t version;  // 0: the values already there
};
constexpr StrokeStep kSteps[] = {
    {{230, 230, 250, 250}, 2}, {{0, 0, 50, 50}, 0},      {{300, 500, 301, 501}, 3},
    {{100, 10, 110, 400}, 4},  {{105, 20, 115, 300}, 5}, {{236, 0, 244, 700}, 6},
};

class StrokeHistory : public UndoTest, public ::testing::WithParamInterface<HistoryCase> {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    HistoryCase const& c = GetParam();
    set_tile_budget(c.budget);
    if (c.share_tiles) {
      ASSERT_TRUE(ITileManager::instance()->open_temp_file());
    }
    p = doc;
    if (c.on_layer) {
      layer* l = add(doc, make_layer(10, 20, 470, 700, 0));
      doc->current_layer = l;
      p = l;
    }
    if (!c.blank) paint(p->color_db, 0, Rect{0, 0, p->height, p->width}, 1);
  }
  // Every position of the plane holds one value, without a tile of its own.
  bool AllOneValue() const {
    IPictureDatabase* d = p->color_db;
    for (int i = 0; i < d->GetPositions(); ++i)
      if (!d->GetTileControl(i)->IsConstant() || d->GetTileControl(i)->tile) return false;
    return true;
  }
  std::vector<uint32_t> colour() { return snapshot(p->color_db, p->height, p->width); }
  // One stroke in its own frame.
  void Stroke(StrokeStep const& s) {
    HistoryCase const& c = GetParam();
    ASSERT_TRUE(c.on_layer ? init_floating_undo(doc, p, false, 7, nullptr)
                           : init_undo(doc, false, 7, nullptr));
    undo_stack_entry* f = top_undo_frame(doc);
    if (c.save_up_front) {
      ASSERT_TRUE(save_pixels_for_undo(doc, p, &s.r, false));
    } else {
      for (short ty = short(s.r.top / kTileSide); ty <= (s.r.bottom - 1) / kTileSide; ++ty)
        for (short tx = short(s.r.left / kTileSide); tx <= (s.r.right - 1) / kTileSide; ++tx)
          ASSERT_FALSE(touch_tile(p->color_db, tx, ty, true, f->ud));
    }
    if (s.version) {
      paint(p->color_db, 0, s.r, s.version);
    } else {
      std::vector<uint32_t> row(size_t(s.r.right - s.r.left));
      for (int v = s.r.top; v < s.r.bottom; ++v) {
        p->color_db->pb_get(v, s.r.left, int(row.size()), row.data());
        p->color_db->pb_put(v, s.r.left, int(row.size()), row.data());
      }
    }
    done_with_undo();
  }
  // The first pixel that differs from the state wanted names the fault better than the planes.
  void ExpectState(std::vector<uint32_t> const& want, char const* when, size_t step) {
    auto const got = colour();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(got[i], want[i]) << GetParam().what << ": " << when << " " << step << ", pixel ("
                                 << i % size_t(p->width) << ", " << i / size_t(p->width) << ")";
  }

  picture* p = nullptr;
};

TEST_P(StrokeHistory, UndoRedoThroughShrunkFramesGivesEveryStateBack) {
  std::vector<std::vector<uint32_t>> states{colour()};
  for (StrokeStep const& s : kSteps) {
    Stroke(s);
    states.push_back(colour());
  }
  size_t const n = std::size(kSteps);
  // Every frame below the top has shrunk to patches or given its tiles up.
  int patched = 0;
  for (queue* q = doc->undo_list.next->next; q != &doc->undo_list; q = q->next)
    patched += static_cast<undo_stack_entry*>(q)->ud->PatchedPositions();
  EXPECT_GT(patched, 0);
  EXPECT_EQ(top_undo_frame(doc)->ud->PatchedPositions(), 0) << "the top frame is kept as it was saved";

  for (int round = 0; round < 2; ++round) {
    for (size_t i = n; i-- > 0;) {
      undo(false);
      ExpectState(states[i], "undone to", i);
    }
    EXPECT_EQ(stacks(doc), std::make_pair(0, int(n)));
    // Undone, strokes on one value leave the plane holding no tiles again.
    if (GetParam().blank) {
      EXPECT_TRUE(AllOneValue()) << "round " << round;
    }
    for (size_t i = 1; i <= n; ++i) {
      redo();
      ExpectState(states[i], "redone to", i);
    }
  }
  // The saved pixels read through the top frame after a redo: the state before the last stroke.
  undo(false);
  redo();
  short const x = short(kSteps[n - 1].r.left), y = short(kSteps[n - 1].r.top);
  if (!GetParam().on_layer) {
    EXPECT_EQ(load_pixel_undo(doc, x, y), states[n - 1][size_t(y) * size_t(p->width) + size_t(x)]);
  }

  // Three undone, then a new stroke: the three can no longer be redone, and undo goes through the
  // new stroke to the states before them.
  for (int i = 0; i < 3; ++i) undo(false);
  Stroke(StrokeStep{{200, 200, 260, 260}, 9});
  auto const fresh = colour();
  EXPECT_EQ(stacks(doc), std::make_pair(int(n) - 2, 0));
  undo(false);
  ExpectState(states[n - 3], "under the new stroke", n - 3);
  redo();
  ExpectState(fresh, "the new stroke again", 0);
  for (size_t i = n - 2; i-- > 0;) {
    undo(false);
    ExpectState(states[i], "undone to", i);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StrokeHistory,
                         ::testing::Values(HistoryCase{"document, copied", false, false, true, 512},
                                           HistoryCase{"document, shared", false, true, true, 512},
                                           HistoryCase{"document, on first touch", false, true, false, 512},
                                           HistoryCase{"document, shared, paging", false, true, true, 8},
                                           HistoryCase{"layer, copied", true, false, true, 512},
                                           HistoryCase{"layer, on first touch", true, true, false, 512},
                                           HistoryCase{"layer, shared, paging", true, true, true, 8},
                                           HistoryCase{"blank paper, shared", false, true, true, 512, true},
                                           HistoryCase{"blank paper, copied", false, false, true, 512, true},
                                           HistoryCase{"new layer, on first touch", true, true, false, 512,
                                                       true}),
                         [](auto const& info) {
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Painting through a mask channel: the frames keep patches of the packed plane, and undo and redo
// give the channel back while the colour plane stays as painted.
TEST_F(UndoTest, MaskChannelFramesShrinkAndGiveTheChannelBack) {
  user_mask channel;
  short const words = packed_mask_width(doc->width);
  picture_database::new_database(channel.database, doc, words, doc->height, 0, kTileDataColour, true, 0, 0);
  ASSERT_TRUE(channel.database.valid());
  paint(channel.database, 9, Rect{0, 0, doc->height, words}, 1);
  mask_entry row;
  row.type = kMaskUser;
  row.mask = &channel;
  std::vector<std::vector<uint32_t>> states{snapshot(channel.database, doc->height, words)};
  Rect const strokes[] = {{5, 3, 9, 40}, {250, 100, 252, 180}, {6, 30, 8, 60}};
  uint32_t version = 2;
  for (Rect const& r : strokes) {
    ASSERT_TRUE(init_undo(doc, true, 3, &row));
    Rect const pixels{r.top, short(r.left * 4), r.bottom, short(r.right * 4)};
    ASSERT_TRUE(save_pixels_for_undo(doc, doc, &pixels, true));
    paint(channel.database, 9, r, version++);
    states.push_back(snapshot(channel.database, doc->height, words));
  }
  auto const colour = snapshot(doc->color_db, doc->height, doc->width);
  for (size_t i = std::size(strokes); i-- > 0;) {
    undo(false);
    ASSERT_EQ(snapshot(channel.database, doc->height, words), states[i]) << "undone to " << i;
  }
  EXPECT_GT(static_cast<undo_stack_entry*>(doc->redo_list.next)->ud->PatchedPositions(), 0);
  for (size_t i = 1; i <= std::size(strokes); ++i) {
    redo();
    ASSERT_EQ(snapshot(channel.database, doc->height, words), states[i]) << "redone to " << i;
  }
  EXPECT_EQ(snapshot(doc->color_db, doc->height, doc->width), colour);
  discard_undo_stacks(doc);  // before the channel goes
}

}  // namespace
}  // namespace picturetest
