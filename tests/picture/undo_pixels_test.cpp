// Painting through saved tiles and undoing it: every plane comes back exactly, whether tiles are
// shared or copied, saved up front or on first touch, and whether the planes fit in memory or page.
#include <string>

#include "picture/records/UserMask.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

struct PaintCase {
  char const* what;
  bool on_layer;       // a layer rather than the document itself
  bool share_tiles;    // the temp file is open: tiles are shared until written
  bool save_up_front;  // the whole picture is saved when the frame opens; else each tile on first touch
  uint32_t budget;     // tiles the raster engine may keep in memory
};

class PaintRoundTrip : public UndoTest, public ::testing::WithParamInterface<PaintCase> {};

constexpr PictureLayerType kPlanes[] = {kColourPlane, kMaskPlane, kDepthPlane, kWetPlane};

TEST_P(PaintRoundTrip, UndoAndRedoRestoreEveryPlane) {
  PaintCase const& c = GetParam();
  set_tile_budget(c.budget);
  // Planes that page have the temp file open, so their tiles are always shared.
  if (c.share_tiles) {
    ASSERT_TRUE(ITileManager::instance()->open_temp_file());
  }
  picture* p = doc;
  if (c.on_layer) {
    layer* l = add(doc, make_layer(10, 20, 500, 490, 0));
    doc->current_layer = l;
    p = l;
  }
  for (PictureLayerType t : kPlanes) {
    if (t != kColourPlane) {
      ASSERT_TRUE(make_picture_plane(p, t, 0, kTileDataColour));
    }
    paint(p->plane(t), int(t), Rect{0, 0, p->height, p->width}, 1);
  }
  std::vector<std::vector<uint32_t>> before, after;
  for (PictureLayerType t : kPlanes) before.push_back(snapshot(p->plane(t), p->height, p->width));

  bool opened =
      c.on_layer ? init_floating_undo(doc, p, false, 7, nullptr) : init_undo(doc, false, 7, nullptr);
  ASSERT_TRUE(opened);
  undo_stack_entry* f = top_undo_frame(doc);
  ASSERT_EQ(f->alias_tiles, c.share_tiles ? 1 : 0);
  EXPECT_EQ(f->has_uwd + f->has_udd + f->has_ufd, 3);
  if (c.save_up_front) {
    ASSERT_TRUE(save_pixels_for_undo(doc, p, nullptr, false));
  }

  // A stroke over parts of four tiles of every plane; each tile is touched before it is written.
  Rect stroke{200, 200, 300, 300};
  picture_database* saved[] = {&f->ud, &f->uwd, &f->udd, &f->ufd};
  for (size_t i = 0; i < std::size(kPlanes); ++i) {
    for (short ty = 0; ty <= 1; ++ty)
      for (short tx = 0; tx <= 1; ++tx)
        EXPECT_FALSE(touch_tile(p->plane(kPlanes[i]), tx, ty, true, *saved[i]));
    paint(p->plane(kPlanes[i]), int(kPlanes[i]), stroke, 2);
  }
  EXPECT_EQ(undo_errors_in_operation, 0);
  for (PictureLayerType t : kPlanes) after.push_back(snapshot(p->plane(t), p->height, p->width));
  ASSERT_NE(before[0], after[0]);

  undo(false);
  EXPECT_EQ(stacks(doc), std::make_pair(0, 1));
  for (size_t i = 0; i < std::size(kPlanes); ++i)
    EXPECT_EQ(snapshot(p->plane(kPlanes[i]), p->height, p->width), before[i]) << c.what << " plane " << i;
  redo();
  EXPECT_EQ(stacks(doc), std::make_pair(1, 0));
  for (size_t i = 0; i < std::size(kPlanes); ++i)
    EXPECT_EQ(snapshot(p->plane(kPlanes[i]), p->height, p->width), after[i]) << c.what << " plane " << i;
  undo(false);
  EXPECT_EQ(snapshot(p->plane(kColourPlane), p->height, p->width), before[0]) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintRoundTrip,
                         ::testing::Values(PaintCase{"document, copied", false, false, true, 512},
                                           PaintCase{"document, shared", false, true, true, 512},
                                           PaintCase{"document, on first touch", false, true, false, 512},
                                           PaintCase{"document, shared, paging", false, true, true, 8},
                                           PaintCase{"layer, copied", true, false, true, 512},
                                           PaintCase{"layer, shared", true, true, true, 512},
                                           PaintCase{"layer, on first touch", true, true, false, 512},
                                           PaintCase{"layer, shared, paging", true, true, true, 8}),
                         [](auto const& info) {
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Saving a rectangle that leaves the picture saves the tiles it covers on the picture and no more.
TEST_F(UndoTest, SaverClipsTheRectangleAtBothEdges) {
  canvas* d = another_document();
  d->height = 500;
  d->width = 500;
  d->color_db.dispose();
  ASSERT_TRUE(make_picture_plane(d, kColourPlane, 0, kTileDataColour));
  canvas::main_buffer = d;
  struct Case {
    Rect r;
    std::vector<int> tiles;  // ty * 3 + tx of the tiles saved
  };
  Case const cases[] = {
      {{-50, -50, 10, 10}, {0}},     {{470, 470, 900, 900}, {4, 5, 7, 8}},
      {{-10, 250, 10, 600}, {1, 2}}, {{-300, -300, -1, -1}, {}},
      {{500, 0, 600, 500}, {}},      {{239, 239, 241, 241}, {0, 1, 3, 4}},
  };
  for (Case const& c : cases) {
    ASSERT_TRUE(init_undo(d, false, 1, nullptr));
    undo_stack_entry* f = top_undo_frame(d);
    ASSERT_TRUE(save_pixels_for_undo(d, d, &c.r, false));
    std::vector<int> saved;
    for (int i = 0; i < 9; ++i)
      if (f->ud->GetTileControl(i)->IsUndone()) saved.push_back(i);
    EXPECT_EQ(saved, c.tiles) << c.r.top << "," << c.r.left << "," << c.r.bottom << "," << c.r.right;
  }
}

// Painting through a mask channel saves the channel's packed plane and nothing else; undo gives the
// channel back and leaves the colour plane as painted.
TEST_F(UndoTest, MaskChannelFrameSavesOnlyTheMask) {
  ASSERT_TRUE(make_picture_plane(doc, kMaskPlane, 0, kTileDataColour));
  ASSERT_TRUE(make_picture_plane(doc, kDepthPlane, 0, kTileDataColour));
  ASSERT_TRUE(make_picture_plane(doc, kWetPlane, 0, kTileDataColour));
  ASSERT_TRUE(make_picture_plane(doc, kColourPlane, 0, kTileDataColour));
  user_mask channel;
  short words = packed_mask_width(doc->width);
  picture_database::new_database(channel.database, doc, words, doc->height, 0, kTileDataColour, true, 0, 0);
  ASSERT_TRUE(channel.database.valid());
  paint(channel.database, 9, Rect{0, 0, doc->height, words}, 1);
  auto before = snapshot(channel.database, doc->height, words);

  mask_entry row;
  row.type = kMaskUser;
  row.mask = &channel;
  ASSERT_TRUE(init_undo(doc, true, 3, &row));
  undo_stack_entry* f = top_undo_frame(doc);
  EXPECT_EQ(f->mask_owner, &channel);
  EXPECT_EQ(f->has_uwd + f->has_udd + f->has_ufd + f->has_utd, 0);
  EXPECT_EQ(f->ud->GetXTiles(), 1);  // 180 words across: one packed tile
  // Mask pixels 0..999 across: two tiles of 960 mask pixels.
  Rect r{0, 0, 10, 1000};
  ASSERT_TRUE(save_pixels_for_undo(doc, doc, &r, true));
  EXPECT_TRUE(f->ud->ControlAt(0, 0)->IsUndone());
  EXPECT_FALSE(f->ud->ControlAt(0, 1)->IsUndone());

  paint(channel.database, 9, Rect{0, 0, 10, words}, 2);
  paint(doc->color_db, 0, Rect{0, 0, 10, 10}, 5);
  auto colour = snapshot(doc->color_db, doc->height, doc->width);
  undo(false);
  EXPECT_EQ(snapshot(channel.database, doc->height, words), before);
  EXPECT_EQ(snapshot(doc->color_db, doc->height, doc->width), colour);
  discard_undo_stacks(doc);  // before the channel goes
}

// Mask channel attributes: the frame keeps the old ones; turning the inverted flag over inverts
// the channel's pixels, and undo turns them back.
TEST_F(UndoTest, MaskAttributesAndInversionAreUndone) {
  user_mask channel;
  short words = packed_mask_width(doc->width);
  picture_database::new_database(channel.database, doc, words, doc->height, 0, kTileDataColour, true, 0, 0);
  paint(channel.database, 9, Rect{0, 0, doc->height, words}, 1);
  auto plain = snapshot(channel.database, doc->height, words);
  channel.opacity = 3;
  channel.color = 40;
  ASSERT_TRUE(init_other_undo(doc, kUndoMaskAttributes, 1, false));
  undo_stack_entry* f = top_undo_frame(doc);
  f->attr_mask = &channel;
  f->attr_word = channel.opacity;
  f->attr_long = channel.color;
  f->attr_flag = channel.viewMasked;
  // The change: other values, and the channel inverted.
  channel.opacity = 8;
  channel.color = 90;
  channel.viewMasked = 1;
  channel.database->invert_mask_database(doc->height, doc->width);
  auto inverted = snapshot(channel.database, doc->height, words);
  ASSERT_NE(inverted, plain);

  undo(false);
  EXPECT_EQ(std::vector<int>({channel.opacity, int(channel.color), channel.viewMasked}),
            std::vector<int>({3, 40, 0}));
  EXPECT_EQ(snapshot(channel.database, doc->height, words), plain);
  redo();
  EXPECT_EQ(std::vector<int>({channel.opacity, int(channel.color), channel.viewMasked}),
            std::vector<int>({8, 90, 1}));
  EXPECT_EQ(snapshot(channel.database, doc->height, words), inverted);
}

// A layer that changed size while painting gets its whole planes and its size back.
TEST_F(UndoTest, ResizedLayerExchangesWholePlanesAndSize) {
  layer* l = add(doc, make_layer(5, 6, 100, 120, 0));
  paint(l->color_db, 0, Rect{0, 0, 100, 120}, 1);
  auto before = snapshot(l->color_db, 100, 120);
  ASSERT_TRUE(save_floating_for_undo(doc, l, nullptr, 4));
  // The operation gives the layer a bigger plane of its own and moves it.
  l->color_db.dispose();
  l->height = 300;
  l->width = 260;
  l->origin_h = 40;
  l->bounds = {5, 40, 305, 300};
  ASSERT_TRUE(make_picture_plane(l, kColourPlane, 0, kTileDataColour));
  paint(l->color_db, 0, Rect{0, 0, 300, 260}, 2);
  auto after = snapshot(l->color_db, 300, 260);

  undo(false);
  EXPECT_EQ(std::make_pair(l->height, l->width), std::make_pair(short(100), short(120)));
  EXPECT_EQ(l->origin_h, 6);
  EXPECT_EQ(l->bounds.right, 126);
  EXPECT_EQ(snapshot(l->color_db, 100, 120), before);
  EXPECT_EQ(l->color_db.GetOwner(), l);
  redo();
  EXPECT_EQ(std::make_pair(l->height, l->width), std::make_pair(short(300), short(260)));
  EXPECT_EQ(l->origin_h, 40);
  EXPECT_EQ(snapshot(l->color_db, 300, 260), after);
}

TEST_F(UndoTest, TouchingATileWithNoFrameCountsOneError) {
  undo_errors_in_operation = 0;
  paint(doc->color_db, 0, Rect{0, 0, 1, 1}, 1);
  uint32_t was = get_pixel(doc, kColourPlane, 0, 0);
  EXPECT_TRUE(touch_tile(doc->color_db, 0, 0, true, nullptr));
  EXPECT_EQ(undo_errors_in_operation, 1);
  EXPECT_EQ(get_pixel(doc, kColourPlane, 0, 0), was);
  // Without sharing nothing is saved and nothing can fail.
  EXPECT_FALSE(touch_tile(doc->color_db, 0, 0, false, nullptr));
  EXPECT_EQ(undo_errors_in_operation, 1);
  done_with_undo();
  EXPECT_EQ(undo_errors_in_operation, 0);
}

}  // namespace
}  // namespace picturetest
