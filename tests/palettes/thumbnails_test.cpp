// Thumbnails of the layer list: their size and sampling, what each kind of item shows, the cache
// that keeps them per size, and which thumbnails become stale when a document changes.
#include <gtest/gtest.h>

#include <memory>

#include "picture/picture_test_support.h"
#include "ScopedRestore.h"
#include "palettes/layers/Thumbnails.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "selection/masks/LayerMasks.h"
#include "selection/masks/MaskList.h"

namespace {

using namespace palettes;
using namespace picturetest;

constexpr uint32_t kRed = 0x00FF0000, kBlue = 0x000000FF;

// The step is the longer side divided by the thumbnail size, and both sides are divided by it: 400
// / 64 = 6.25 and 300 / 6.25 = 48. A step below 1 enlarges, as 8 / 32 = 0.25 does. For 1 x 1000 at
// size 14 the short side would come to 0.014 and is held at 1 pixel. A size or side of zero or
// less is refused.
TEST(ThumbnailScale, FitsTheLongerSideAndSamplesAtTheStep) {
  struct Case {
    short size, height, width;
    bool ok;
    short out_height, out_width;
    double step;
  } const cases[] = {
      {64, 300, 400, true, 48, 64, 6.25},  // landscape
      {64, 400, 300, true, 64, 48, 6.25},  // portrait
      {32, 8, 8, true, 32, 32, 0.25},      // enlarged
      {14, 1, 1000, true, 1, 14, 1000.0 / 14},
      {0, 10, 10, false, 0, 0, 0},
      {32, 0, 10, false, 0, 0, 0},
      {32, 10, -1, false, 0, 0, 0},
  };
  for (Case const& c : cases) {
    ThumbnailScale s;
    SCOPED_TRACE(testing::Message() << c.size << " for " << c.height << " x " << c.width);
    ASSERT_EQ(thumbnail_scale(c.size, c.height, c.width, s), c.ok);
    // After a refusal the outputs mean nothing, so they are not looked at.
    if (!c.ok) continue;
    EXPECT_EQ(s.height, c.out_height);
    EXPECT_EQ(s.width, c.out_width);
    EXPECT_DOUBLE_EQ(s.step, c.step);
  }
}

class Thumbnails : public testing::Test {
 protected:
  HostLog log;
  // Members are destroyed in reverse order: first the cache, then the document, and last this one,
  // which puts the earlier current canvas back.
  ScopedRestore<canvas*> current_{canvas::main_buffer};
  std::unique_ptr<canvas> doc_{make_document(8, 8, kBlue)};
  CThumbnailCache cache;

  canvas* doc() { return doc_.get(); }
  layer* addLayer(short top, short left, short h, short w, uint32_t fill) {
    return add(doc(), make_layer(top, left, h, w, fill));
  }
  // Pixels are stored row by row, so a place is v * width + h. The row comes first here.
  static uint32_t at(PixelMap const* m, int v, int h) { return m->pixels[std::size_t(v * m->width + h)]; }
};

TEST_F(Thumbnails, ALayerShowsOverTheCheckerboardInFullWhateverItsOpacityAndMethod) {
  layer* l = addLayer(0, 0, 4, 4, kRed);
  // Opacity 0 would make the layer vanish from the composited document, yet its own thumbnail has
  // to show it in full.
  l->opacity = 0;
  l->layer_composite_method = 11;
  // At size 8 an 8 x 8 document has a step of 1, so each thumbnail pixel is the document pixel of
  // the same place. The layer covers the top left quarter and the other three show the
  // checkerboard with its squares of 4.
  PixelMap const* m = cache.Get(l, 8);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->width, 8);
  EXPECT_EQ(at(m, 0, 0) & 0xFFFFFF, kRed);
  EXPECT_EQ(at(m, 3, 3) & 0xFFFFFF, kRed);
  EXPECT_EQ(at(m, 0, 4), kCheckerLight);  // (0 / 4 + 4 / 4) odd
  EXPECT_EQ(at(m, 4, 4), kCheckerDark);   // even
  EXPECT_EQ(at(m, 4, 0), kCheckerLight);
}

TEST_F(Thumbnails, TheDocumentShowsAsCompositedAndAHiddenCanvasOnAllBitsSet) {
  // The argument's static type picks the overload: a canvas pointer asks for the composited
  // document, while the same object passed as a cruiser pointer, further down, asks for the canvas
  // row.
  PixelMap const* m = cache.Get(doc(), 8);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(at(m, 7, 7) & 0xFFFFFF, kBlue);
  // The composited picture is kept, so without this the second Get would hand back the one made
  // before the canvas was hidden.
  cache.DirtyCombined();
  doc()->flags |= kCruiserHidden;
  m = cache.Get(doc(), 8);
  ASSERT_NE(m, nullptr);
  // Compared without the colour mask, since the top byte has to be set as well.
  EXPECT_EQ(at(m, 7, 7), 0xFFFFFFFFu);
  // The canvas row of the list shows the canvas's own pixels, hidden or not.
  PixelMap const* row = cache.Get(static_cast<cruiser*>(doc()), 8);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(at(row, 7, 7) & 0xFFFFFF, kBlue);
}

TEST_F(Thumbnails, EachSizeRendersOnceAndStaysUntilMadeStale) {
  layer* l = addLayer(0, 0, 8, 8, kRed);
  // A thumbnail that was never rendered counts as dirty, but a null item does not.
  EXPECT_TRUE(cache.IsDirty(l, 32));
  EXPECT_FALSE(cache.IsDirty(nullptr, 32));
  PixelMap const* small = cache.Get(l, 32);
  PixelMap const* large = cache.Get(l, 64);
  ASSERT_TRUE(small && large);
  EXPECT_EQ(small->width, 32);
  EXPECT_EQ(large->width, 64);
  // The same pointer comes back, which shows that the kept picture was reused and not rendered
  // again.
  EXPECT_EQ(cache.Get(l, 64), large);
  EXPECT_FALSE(cache.IsDirty(l, 32));
  // Takes no size: one call makes the item stale at every size kept for it, here 32 and 64.
  cache.Dirty(l);
  EXPECT_TRUE(cache.IsDirty(l, 32));
  EXPECT_TRUE(cache.IsDirty(l, 64));
}

TEST_F(Thumbnails, GroupsAndEmptyDocumentsHaveNone) {
  cruiser_group* group = add(doc(), make_empty_cruiser_group());
  EXPECT_EQ(cache.Get(group, 32), nullptr);
  // The casts choose between the overloads, since a bare nullptr would fit more than one. A null
  // item gives null in both, and so does a size of 0 below.
  EXPECT_EQ(cache.Get(static_cast<cruiser*>(nullptr), 32), nullptr);
  EXPECT_EQ(cache.Get(static_cast<canvas*>(nullptr), 32), nullptr);
  EXPECT_EQ(cache.Get(doc(), 0), nullptr);
}

TEST_F(Thumbnails, APreviewIsANewCanvasOfTheScaledDocument) {
  // The preview belongs to the caller, hence the unique_ptr. Size 4 for an 8 x 8 document gives a
  // step of 2.
  std::unique_ptr<canvas> preview(CDocumentThumbnail::GetCanvasPreview(4, doc()));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->height, 4);
  EXPECT_EQ(preview->width, 4);
  EXPECT_EQ(get_pixel(preview.get(), kColourPlane, 2, 2) & 0xFFFFFF, kBlue);
}

TEST_F(Thumbnails, ReducedThumbnailsSampleEveryStepthRowAndColumn) {
  // Each pixel's colour names its row and column.
  for (short y = 0; y < 8; ++y) {
    uint32_t row[8];
    // The row goes into the red byte and the column, shifted by 4 bits, into the blue one: row 5,
    // column 3 is 0x050030. No two pixels share a colour, so a thumbnail pixel tells exactly where
    // it was taken from.
    for (int x = 0; x < 8; ++x) row[x] = uint32_t(y) << 16 | uint32_t(x) << 4;
    doc()->plane(kColourPlane)->pb_put(y, 0, 8, row);
  }
  // The step is 8 / 4 = 2, so thumbnail pixel (1, 3) must be document pixel (2, 6), colour
  // 0x020060. Averaging neighbours would give colours that fail this check.
  PixelMap const* m = cache.Get(static_cast<cruiser*>(doc()), 4);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->height, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(at(m, r, c) & 0xFFFFFF, uint32_t(2 * r) << 16 | uint32_t(2 * c) << 4) << r << "," << c;
}

TEST_F(Thumbnails, ALayerMaskShowsGreyAtItsPlaceAndBlackOutsideIt) {
  layer* l = addLayer(2, 3, 4, 4, kRed);
  ASSERT_TRUE(new_layer_mask(l, l->bounds, 200));
  layer_mask* mask = l->layer_mask;
  // The mask's pixels are addressed from its own top left corner, so document place (2, 3) is (0,
  // 0) in the mask. Leaving out the subtraction would shift the picture by the layer's position.
  Rect const full = mask->GetFullRect();
  ASSERT_EQ(full.top, 2);
  ASSERT_EQ(full.left, 3);
  for (short y = 2; y < 6; ++y)
    for (short x = 3; x < 7; ++x) {
      // Columns stay below 10, so each place gets a value of its own, from 23 at (2, 3) to 56 at
      // (5, 6). These replace the 200 that the mask was made with.
      uint8_t v = uint8_t(10 * y + x);
      mask->database->pb_put_mask_packed(short(y - full.top), short(x - full.left), 1, &v);
    }
  PixelMap const* m = cache.Get(mask, 8);
  ASSERT_NE(m, nullptr);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Inside, the value is repeated in all three colour bytes under a full top byte: 23 is 0x17
      // and gives 0xFF171717. Outside, all four bytes are 0, the top one included.
      const bool inside = y >= 2 && y < 6 && x >= 3 && x < 7;
      EXPECT_EQ(at(m, y, x), inside ? 0xFF000000u | uint32_t(10 * y + x) * 0x010101u : 0u) << y << "," << x;
    }
}

// Which thumbnails a change makes stale.
class ChangedThumbnails : public Thumbnails {
 protected:
  // The cases only assign doc()->changed; the marking under test is reached through this hook.
  ScopedHook<void (*)(canvas*)> changed_{canvas_hooks().document_changed, mark_changed_thumbnails};
  ScopedRestore<bool> main_loop_{CChangesBool::m_MainLoopChange};

  void SetUp() override {
    // The document holds its own cache, separate from the fixture's cache member, and the marking
    // works on the document's. The old one is deleted before the pointer is replaced, so each case
    // starts with nothing rendered.
    delete doc()->thumbnails;
    doc()->thumbnails = new CThumbnailCache;
  }
  CThumbnailCache& docCache() { return *thumbnail_cache(doc()); }
};

TEST_F(ChangedThumbnails, ASelectedLayerInsideAnOpenGroupGoesStale) {
  cruiser_group* group = add(doc(), make_empty_cruiser_group());
  // The selected layer lies one level down, so the marking has to look inside the open group to
  // find it.
  group->open = true;
  layer* inside = add(group, make_layer(0, 0, 4, 4, kRed));
  layer* other = addLayer(0, 0, 4, 4, kRed);
  inside->selected = true;
  // Everything is rendered first, because an item without a thumbnail already counts as dirty and
  // the checks below would prove nothing.
  ASSERT_TRUE(docCache().Get(inside, 32) && docCache().Get(other, 32) && docCache().Get(doc(), 32));
  doc()->changed = true;
  EXPECT_TRUE(CChangesBool::m_MainLoopChange);
  EXPECT_TRUE(docCache().IsDirty(inside, 32));
  EXPECT_TRUE(inside->GetCacheDirty());
  EXPECT_FALSE(docCache().IsDirty(other, 32));
  // The two layers look exactly alike, but each must keep an entry of its own.
  EXPECT_NE(docCache().Retrieve(inside, 32), docCache().Retrieve(other, 32));
}

TEST_F(ChangedThumbnails, WithNothingSelectedTheCanvasRowGoesStaleAndFalseChangesNothing) {
  cruiser* row = doc();
  ASSERT_TRUE(docCache().Get(row, 32));
  // The steps before may have set the mark, so it is cleared to show that assigning false does not
  // set it.
  CChangesBool::m_MainLoopChange = false;
  doc()->changed = false;
  EXPECT_FALSE(CChangesBool::m_MainLoopChange);
  EXPECT_FALSE(docCache().IsDirty(row, 32));
  doc()->changed = true;
  EXPECT_TRUE(docCache().IsDirty(row, 32));
  // Exactly one entry in the whole case: the true assignment was logged for the canvas row and the
  // false one was not.
  ASSERT_EQ(HostLog::thumbs.size(), 1u);
  EXPECT_EQ(HostLog::thumbs[0], row);
}

// The cache knows a mask by its address: a mask that goes must leave nothing behind that a mask
// made later at the same address would show, and a mask that moves shows at its new place.
TEST_F(ChangedThumbnails, AMaskThatGoesOrMovesWithItsLayerGoesStale) {
  // The dispose and cover calls below are passed no document, so the one whose cache is checked is
  // made the current one. The fixture's current_ puts the old one back.
  canvas::main_buffer = doc();
  enum Change {
    kNothing,
    kDisposeLayers,
    kDisposeDetached,
    kMoveLayer,
    kMoveAndGrow,
    kCoverInPlace,
    kDeleteChannel
  };
  struct Case {
    char const* what;
    Change change;
    bool stale;
  } const cases[] = {
      {"nothing happens", kNothing, false},
      {"the layer's mask is disposed", kDisposeLayers, true},
      {"a mask no layer holds is disposed", kDisposeDetached, true},
      {"the layer moves and its mask follows", kMoveLayer, true},
      {"the layer moves and its mask grows over the document", kMoveAndGrow, true},
      {"the layer stays where its mask lies", kCoverInPlace, false},
      {"a channel is deleted", kDeleteChannel, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    layer* l = addLayer(1, 1, 4, 4, kRed);
    ASSERT_TRUE(new_layer_mask(l, l->bounds, 200));
    user_mask* channel = new_user_mask(doc(), doc(), nullptr);
    ASSERT_NE(channel, nullptr);
    // Only the address is kept, as the mask may be gone by the time of the check. IsDirty takes it
    // as a key, and it must not be followed as a pointer after the change.
    void const* item = c.change == kDeleteChannel ? static_cast<void const*>(channel) : l->layer_mask;
    // Both thumbnails must exist before the change; otherwise the item would be dirty from the
    // start and every case would look stale.
    ASSERT_TRUE(docCache().Get(l->layer_mask, 8) && docCache().Get(channel, 8));
    switch (c.change) {
      case kNothing:
        break;
      case kDisposeLayers:
        dispose_layer_mask(l);
        break;
      case kDisposeDetached: {
        layer_mask* detached = l->layer_mask;
        // The layer lets go of the mask first, so the disposal cannot learn of it through a layer
        // and must clear its thumbnail by the mask alone.
        l->layer_mask = nullptr;
        dispose_layer_mask(detached);
        break;
      }
      case kMoveLayer:
        // The 4 x 4 layer goes from (1, 1) to (3, 4), and the call then brings the mask along to
        // the same bounds.
        l->bounds = {3, 4, 7, 8};
        ASSERT_TRUE(layer_mask_cover_oversize(l, l->bounds, false));
        break;
      case kMoveAndGrow:
        l->bounds = {3, 4, 7, 8};
        // Same move, but the mask is asked to cover the whole document, so its extent changes as
        // well as its place.
        ASSERT_TRUE(layer_mask_cover_oversize(l, doc()->bounds, false));
        break;
      case kCoverInPlace:
        ASSERT_TRUE(layer_mask_cover_oversize(l, l->bounds, true));
        break;
      case kDeleteChannel:
        delete_user_mask(doc(), channel);
        // Cleared so that the clean-up after the check does not delete the channel a second time.
        channel = nullptr;
        break;
    }
    EXPECT_EQ(docCache().IsDirty(item, 8), c.stale);
    if (channel) delete_user_mask(doc(), channel);
    // Also runs where the layer's mask is already gone, so it relies on the call accepting a layer
    // without one.
    dispose_layer_mask(l);
    // A mask of the next case may be given the same address as one from this case, so no entry may
    // be carried over.
    docCache().Empty();
  }
}

}  // namespace
