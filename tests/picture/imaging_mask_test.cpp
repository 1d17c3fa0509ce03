// Masks on screen: a mask channel shown in place of the image, mask channels tinted over it, and
// a layer's own mask cutting the layer. Expected bands are built from the display rules: a mask
// byte m shows as grey m; an overlay mixes its colour in by ((255 - m)·opacity + 0x8000) >> 8, each
// channel d + (((c - d)·(W >> 1) + 16383) >> 15); a layer mask byte 0 hides the layer, 255 shows it.
#include <gtest/gtest.h>

#include "imaging_test_support.h"
#include "picture/model/LayerMask.h"
#include "picture/records/UserMask.h"

namespace picturetest {
namespace {

uint32_t doc_pixel(int x, int y) { return uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x33; }

uint32_t mix(uint32_t d, uint32_t c, uint32_t w) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int dc = int((d >> shift) & 0xFF), cc = int((c >> shift) & 0xFF);
    out |= uint32_t(dc + (((cc - dc) * int(w >> 1) + 16383) >> 15)) << shift;
  }
  return out;
}

// A mask channel of the document's size holding rule(x, y).
struct MaskChannel {
  user_mask m;
  MaskChannel(short h, short w, uint8_t (*rule)(int, int)) {
    EXPECT_TRUE(picture_database::new_database(m.database, nullptr, packed_mask_width(w), h, 0,
                                               kTileDataColour, false, 0, 0));
    std::vector<uint8_t> row(size_t(w), 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) row[size_t(x)] = rule(x, y);
      m.database->pb_put_mask_packed(y, 0, w, row.data());
    }
  }
  ~MaskChannel() { m.database.dispose(); }
};

uint8_t ramp(int x, int y) { return uint8_t(x * 7 + y); }
uint8_t bars(int x, int) { return x % 40 < 20 ? 0 : 255; }

class MaskImaging : public ImagingTest {
 protected:
  void SetUp() override {
    doc = make_document(100, 250, 0);  // two tiles across: the second mask tile sits at byte 240
    paint_plane(doc, doc_pixel);
  }
  void image(Band& band) {
    doc->Image(band.pixels.data(), band.rect, view_at_100(0, 0), false, nullptr, doc);
  }
};

TEST_F(MaskImaging, AMaskChannelShownAloneReplacesTheImage) {
  static MaskChannel* shown;
  MaskChannel channel(100, 250, ramp);
  shown = &channel;
  band_imaging_hooks().get_visible_user_mask = [](picture*) { return &shown->m; };
  doc->view_mask = doc->view_mask_only = true;
  Band got(Rect{0, 0, 100, 250}), want(Rect{0, 0, 100, 250});
  image(got);
  want.fill([](int x, int y) { return uint32_t(ramp(x, y)) * 0x010101u; });
  EXPECT_TRUE(same_band(got, want));

  // With the overlay view as well, the image shows.
  doc->view_mask_overlay = true;
  image(got);
  want.fill(doc_pixel);
  EXPECT_TRUE(same_band(got, want));
}

TEST_F(MaskImaging, VisibleMaskChannelsAreTintedOverTheImage) {
  MaskChannel first(100, 250, ramp), second(100, 250, bars);
  first.m.color = 0xFF0000;
  first.m.opacity = 0x8000;
  second.m.color = 0x0000FF;
  second.m.opacity = 0x4000;
  insqueue(doc->user_masks.prev, &first.m);
  insqueue(doc->user_masks.prev, &second.m);
  band_imaging_hooks().mask_overlay = [](user_mask* m, uint32_t* colour, uint16_t* opacity) {
    *colour = m->color;
    *opacity = m->opacity;
    return true;
  };
  doc->view_mask = doc->view_mask_overlay = true;
  Band got(Rect{0, 0, 100, 250}), want(Rect{0, 0, 100, 250});
  image(got);
  want.fill([](int x, int y) {
    uint32_t out = doc_pixel(x, y);
    struct {
      uint8_t m;
      uint32_t colour, opacity;
    } const tints[] = {{ramp(x, y), 0xFF0000, 0x8000}, {bars(x, y), 0x0000FF, 0x4000}};
    for (auto const& t : tints)
      if (t.m != 255) out = mix(out, t.colour, ((255 - t.m) * t.opacity + 0x8000) >> 8);
    return out;
  });
  EXPECT_TRUE(same_band(got, want));
  remqueue(&first.m);
  remqueue(&second.m);
}

TEST_F(MaskImaging, ALayerMaskCutsTheLayer) {
  layer* l = add(doc, make_layer(10, 20, 60, 200, 0x00ABCDEF));
  Rect const full{10, 20, 70, 220};
  ASSERT_TRUE(new_layer_mask(l, full, 255));
  std::vector<uint8_t> row(200);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) row[size_t(x)] = bars(x + 20, y + 10);
    l->layer_mask->database->pb_put_mask_packed(y, 0, 200, row.data());
  }
  Band got(Rect{0, 0, 100, 250}), want(Rect{0, 0, 100, 250});
  image(got);
  want.fill([&](int x, int y) {
    bool on_layer = x >= full.left && x < full.right && y >= full.top && y < full.bottom;
    return on_layer && bars(x, y) == 255 ? 0x00ABCDEFu : doc_pixel(x, y);
  });
  EXPECT_TRUE(same_band(got, want));

  // A mask that is switched off leaves the whole layer showing.
  l->layer_mask->enabled = false;
  image(got);
  want.fill([&](int x, int y) {
    bool on_layer = x >= full.left && x < full.right && y >= full.top && y < full.bottom;
    return on_layer ? 0x00ABCDEFu : doc_pixel(x, y);
  });
  EXPECT_TRUE(same_band(got, want));
}

TEST_F(MaskImaging, TheSelectedLayerMaskShowsInPlaceOfItsLayer) {
  // The layer shows its mask as grey levels instead of its pixels: the mask view of the current
  // layer composites the mask itself.
  layer* l = add(doc, make_layer(10, 20, 60, 200, 0x00ABCDEF));
  Rect const full{10, 20, 70, 220};
  ASSERT_TRUE(new_layer_mask(l, full, 255));
  std::vector<uint8_t> row(200, 0);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) row[size_t(x)] = ramp(x + 20, y + 10);
    l->layer_mask->database->pb_put_mask_packed(y, 0, 200, row.data());
  }
  l->layer_mask->visible = 1;
  static user_mask* shown;
  shown = l->layer_mask;
  mask_entry selected;
  selected.type = kMaskLayer;
  selected.mask = l->layer_mask;
  doc->selected_mask = &selected;
  doc->current_layer = l;
  band_imaging_hooks().get_visible_user_mask = [](picture*) { return shown; };
  Band got(Rect{0, 0, 100, 250}), want(Rect{0, 0, 100, 250});
  image(got);
  want.fill([&](int x, int y) {
    bool on_layer = x >= full.left && x < full.right && y >= full.top && y < full.bottom;
    if (!on_layer) return doc_pixel(x, y);
    return uint32_t(ramp(x, y)) * 0x010101u;
  });
  EXPECT_TRUE(same_band(got, want));
  EXPECT_FALSE(l->view_mask) << "the layer's mask view is put back after drawing";
  doc->selected_mask = nullptr;
  doc->current_layer = nullptr;
}

}  // namespace
}  // namespace picturetest
