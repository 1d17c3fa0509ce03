// Writes that obey the selection: where the document's selection mask (its colour plane's top
// byte) protects a pixel, the new colour is pulled back toward the old one by that mask byte.
// Expected pixels are computed here from the blend rule: each of red, green and blue becomes
// new + (((old - new)·(W >> 1) + 16383) >> 15) with W = mask byte · 257.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "picture/display/BandImaging.h"
#include "picture/model/Picture.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/RIP.h"
#include "selection/masks/MaskRestore.h"
#include "app/selection/SelectionHooks.h"

namespace {

uint32_t blend_channel(uint32_t fresh, uint32_t old, int shift, uint32_t mask_byte) {
  int n = int((fresh >> shift) & 0xFF), o = int((old >> shift) & 0xFF);
  int w = int(mask_byte * 257);
  return uint32_t(n + (((o - n) * (w >> 1) + 16383) >> 15)) << shift;
}

// The new pixel pulled toward the old one by mask byte m; top byte `top`.
uint32_t expected(uint32_t fresh, uint32_t old, uint32_t m, uint32_t top) {
  return (top << 24) | blend_channel(fresh, old, 16, m) | blend_channel(fresh, old, 8, m) |
         blend_channel(fresh, old, 0, m);
}

class SelectionWrites : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  void SetUp() override {
    app::install_mask_restore_hooks();
    doc = std::make_unique<canvas>();
    doc->is_document = true;
    doc->height = 300;
    doc->width = 300;
    ASSERT_TRUE(make_picture_plane(doc.get(), kColourPlane, 0x00808080, kTileDataColour));
    canvas::main_buffer = doc.get();
  }
  void TearDown() override {
    if (lay) dispose_picture(lay);
    canvas::main_buffer = nullptr;
    free_ppof_buffer();
  }
  layer* make_layer(short top, short left, short h, short w, uint32_t fill) {
    lay = make_picture_scrap(h, w, fill);
    lay->origin_v = top;
    lay->origin_h = left;
    return lay;
  }
  static void put_row(picture* p, int v, int h, std::vector<uint32_t> const& px) {
    p->plane(kColourPlane)->pb_put(v, h, int(px.size()), px.data());
  }
  static std::vector<uint32_t> row(picture* p, int v, int h, int n) {
    std::vector<uint32_t> out(size_t(n), 0);
    p->plane(kColourPlane)->pb_get(v, h, n, out.data());
    return out;
  }
  static std::vector<uint32_t> column(picture* p, int v, int h, int n) {
    std::vector<uint32_t> out(size_t(n), 0);
    p->plane(kColourPlane)->pb_get_column(v, h, n, out.data());
    return out;
  }

  ScopedHook<SelectionWriteHooks> hooks{selection_write_hooks(), SelectionWriteHooks{}};
  std::unique_ptr<canvas> doc;
  layer* lay = nullptr;
};

// Old pixels with the mask bytes that matter: inside (0), outside (255), partly, and the
// boundary of "outside" (128).
std::vector<uint32_t> const kOld = {0x00102030, 0xFF102030, 0x40F0E0D0, 0x80000000, 0xC0FFFFFF};
std::vector<uint32_t> const kNew = {0x00FF00FF, 0x12FF00FF, 0x34000000, 0x56FFFFFF, 0x78123456};

TEST_F(SelectionWrites, WithoutLimitsOnlyColourChangesAlongRowsAndColumns) {
  struct Case {
    char const* name;
    bool column;
  } const cases[] = {{"row", false}, {"column", true}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    doc->selection_limits_drawing = 0;
    // Lay the old pixels along the run: a row from (10, 20) or a column from (10, 20).
    if (c.column) doc->color_db->pb_put_column(10, 20, 5, kOld.data());
    else doc->color_db->pb_put(10, 20, 5, kOld.data());
    if (c.column) pic_put_column_obey_frisket(doc.get(), 10, 20, 5, kNew.data(), nullptr);
    else pic_put_obey_frisket(doc.get(), 10, 20, 5, kNew.data(), nullptr);
    auto got = c.column ? column(doc.get(), 10, 20, 5) : row(doc.get(), 10, 20, 5);
    for (size_t i = 0; i < 5; ++i)
      EXPECT_EQ(got[i], (kOld[i] & 0xFF000000u) | (kNew[i] & 0x00FFFFFFu)) << "pixel " << i;
  }
}

TEST_F(SelectionWrites, OnTheDocumentTheOldMaskDecides) {
  doc->selection_limits_drawing = 1;
  struct Case {
    char const* name;
    bool column;
    bool give_old;
  } const cases[] = {{"row, old read", false, false},
                     {"row, old given", false, true},
                     {"column, old read", true, false},
                     {"column, old given", true, true}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.column) doc->color_db->pb_put_column(40, 7, 5, kOld.data());
    else doc->color_db->pb_put(40, 7, 5, kOld.data());
    uint32_t const* old = c.give_old ? kOld.data() : nullptr;
    if (c.column) pic_put_column_obey_frisket(doc.get(), 40, 7, 5, kNew.data(), old);
    else pic_put_obey_frisket(doc.get(), 40, 7, 5, kNew.data(), old);
    auto got = c.column ? column(doc.get(), 40, 7, 5) : row(doc.get(), 40, 7, 5);
    for (size_t i = 0; i < 5; ++i) {
      uint32_t m = kOld[i] >> 24;
      EXPECT_EQ(got[i], expected(kNew[i], kOld[i], m, m)) << "pixel " << i;
    }
    EXPECT_EQ(got[0], 0x00FF00FFu);  // inside: the new colour lands
    EXPECT_EQ(got[1], kOld[1]);      // outside: the old pixel survives unchanged
  }
}

TEST_F(SelectionWrites, OnALayerTheDocumentMaskUnderItDecides) {
  doc->selection_limits_drawing = 1;
  // The document's mask along row 53 from column 34: the layer's row 3 from column 4 lies there.
  std::vector<uint32_t> doc_mask = {0x00000000, 0xFF000000, 0x40000000, 0x80000000, 0xC0000000};
  put_row(doc.get(), 53, 34, doc_mask);
  layer* l = make_layer(50, 30, 20, 20, 0x00000000);
  std::vector<uint32_t> old = {0x00102030, 0x33102030, 0x77F0E0D0, 0xFF000000, 0x01FFFFFF};
  struct Case {
    char const* name;
    bool column;
  } const cases[] = {{"row", false}, {"column", true}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.column) {
      // Down the layer's column 4 from row 3: the document's column 34 from row 53.
      doc->color_db->pb_put_column(53, 34, 5, doc_mask.data());
      l->color_db->pb_put_column(3, 4, 5, old.data());
      pic_put_column_obey_frisket(l, 3, 4, 5, kNew.data(), nullptr);
    } else {
      l->color_db->pb_put(3, 4, 5, old.data());
      pic_put_obey_frisket(l, 3, 4, 5, kNew.data(), nullptr);
    }
    auto got = c.column ? column(l, 3, 4, 5) : row(l, 3, 4, 5);
    for (size_t i = 0; i < 5; ++i)
      EXPECT_EQ(got[i], expected(kNew[i], old[i], doc_mask[i] >> 24, old[i] >> 24)) << "pixel " << i;
  }
}

TEST_F(SelectionWrites, ALayerPastTheDocumentsEdgeIsWeighedByTheEdgeMask) {
  doc->selection_limits_drawing = 1;
  layer* l = make_layer(100, 295, 10, 10, 0x00000000);
  // Document columns 297..299 of row 104; the layer's columns 2..6 cover 297..301.
  put_row(doc.get(), 104, 297, {0x00000000, 0x40000000, 0xFF000000});
  uint32_t const masks[] = {0x00, 0x40, 0xFF, 0xFF, 0xFF};
  std::vector<uint32_t> old = {0x00102030, 0x00102030, 0x00102030, 0x00102030, 0x00102030};
  l->color_db->pb_put(4, 2, 5, old.data());
  pic_put_obey_frisket(l, 4, 2, 5, kNew.data(), nullptr);
  auto got = row(l, 4, 2, 5);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(got[i], expected(kNew[i], old[i], masks[i], 0)) << "pixel " << i;
}

TEST_F(SelectionWrites, RestoreBlendsInPlaceAndWritesNothing) {
  layer* l = make_layer(100, 290, 10, 20, 0x00000000);  // reaches 10 columns past the document
  // The document's last two columns on row 102: the edge pixel's mask stands for what lies beyond.
  put_row(doc.get(), 102, 298, {0x20000000, 0xE0000000});
  std::vector<uint32_t> old = {0x00102030, 0x33102030, 0x77F0E0D0, 0xFF000000, 0x01FFFFFF};
  // The layer run covers columns 297..301 of the document on row 102.
  uint32_t const under_doc = 0x00808080;  // the document's fill at column 297
  std::vector<uint32_t> frisket = {under_doc, 0x20000000, 0xE0000000, 0xE0000000, 0xE0000000};

  struct Case {
    char const* name;
    bool on_document;
    bool selection_active;
    bool alpha;
  } const cases[] = {
      {"document", true, true, false},
      {"layer, no selection", false, false, false},
      {"layer, selection", false, true, false},
      {"layer, selection, alpha", false, true, true},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    doc->selection_active = c.selection_active;
    picture* target = c.on_document ? static_cast<picture*>(doc.get()) : l;
    auto before = row(target, 2, 7, 5);
    std::vector<uint32_t> fresh = kNew;
    restore_frisket_mask(target, 2, 7, 5, fresh.data(), old.data(), c.alpha);
    EXPECT_EQ(row(target, 2, 7, 5), before) << "the picture was written";
    bool by_own = target == doc.get() || !c.selection_active;
    for (size_t i = 0; i < 5; ++i) {
      uint32_t m = by_own ? old[i] >> 24 : frisket[i] >> 24;
      uint32_t top = old[i] >> 24;
      if (c.alpha) {
        // The top byte moves like a colour channel.
        top = blend_channel(kNew[i], old[i], 24, m) >> 24;
      }
      EXPECT_EQ(fresh[i], expected(kNew[i], old[i], m, top)) << "pixel " << i;
    }
  }
}

TEST_F(SelectionWrites, NothingHappensWithoutAPictureOrTheBlends) {
  doc->selection_limits_drawing = 1;
  put_row(doc.get(), 5, 5, kOld);
  pic_put_obey_frisket(nullptr, 5, 5, 5, kNew.data(), nullptr);
  pic_put_column_obey_frisket(nullptr, 5, 5, 5, kNew.data(), nullptr);
  std::vector<uint32_t> fresh = kNew;
  restore_frisket_mask(nullptr, 5, 5, 5, fresh.data(), kOld.data(), false);
  EXPECT_EQ(fresh, kNew);
  EXPECT_EQ(row(doc.get(), 5, 5, 5), kOld);

  // Without the mask code's blends a write that has to blend leaves the picture alone rather than
  // ignore the selection.
  ScopedHook none(selection_write_hooks(), SelectionWriteHooks{});
  pic_put_obey_frisket(doc.get(), 5, 5, 5, kNew.data(), nullptr);
  EXPECT_EQ(row(doc.get(), 5, 5, 5), kOld);
}

}  // namespace
