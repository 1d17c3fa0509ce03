// The drop stores: covered pixels take the pixel behind them along the stroke, as far as the
// grain setting times the radius at full weight; selection modes weigh or skip pixels; the top
// byte follows only with alpha writing; the hard types take whole pixels, the soft ones blend;
// the first dab of a stroke and dabs too large for the buffers change nothing; undo restores.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ScopedRestore.h"
#include "StoreFixture.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/stores/DropStores.h"
#include "plugins/PictureAccess.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"

namespace {

using storetest::Dab;
using storetest::pattern;

constexpr int kDrop = 17, kGrainDrop = 25, kHardDrop = 26, kHardGrainDrop = 27;
constexpr int32_t kOne = 0x10000;
constexpr int32_t kPi = 205887;  // 16.16 radians
constexpr int kBuffer = 64;
constexpr int kDabSide = 11;  // hot spot in the middle: the dab covers pt - 5 .. pt + 5

class DropStores : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.functions.kdwGetPictureRow = kdwGetPictureRow;
    host.functions.kdwPutPictureRow = kdwPutPictureRow;
    host.functions.kdwGetPicturePixel = kdwGetPicturePixel;
    host.functions.kdwGetPicturePixelInterp = kdwGetPicturePixelInterp;
    host.functions.kdwTouchRect = kdwTouchRect;
    host.Install();
    host.clone_buf_height = kBuffer;
    host.clone_buf_width = kBuffer;
    clone_buf = buffer.data();
    clone_composite_buf = composite.data();
    // A paper of full grain everywhere, unless a case says otherwise.
    grain.assign(size_t(8) * kGrainStride, 255);
    host.grain_body = grain.data();
    host.grain_ncols = 8;
    host.grain_nrows = 8;
    host.grain_x_ncols = kGrainStride;
    host.cur_radius = 5 * kOne;
    host.stroke_direc = 0;
    host.bsr.grain = kOne;
    host.bsr.opacity_x257 = 0;
    host.bsr.opacity_x258 = 0;
    host.bsr.selection_mode = 1;
    host.bdef.pen_type = kHardDrop;
  }

  void lay(StoreProc store, Point pt, picture* p = nullptr, uint8_t coverage = 255) {
    Dab dab(kDabSide, kDabSide, kDabSide / 2, kDabSide / 2, coverage);
    store(dab.pen(), pt, nullptr, p ? p : doc.get(), &host.bsr);
  }

  void fill(IPictureDatabase* d, uint32_t (*value)(int x, int y)) {
    std::vector<uint32_t> row(kSide);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) row[size_t(x)] = value(x, y);
      d->pb_put(y, 0, kSide, row.data());
    }
  }

  static uint32_t at(const std::vector<uint32_t>& all, int x, int y, int width = kSide) {
    return all[size_t(y) * size_t(width) + size_t(x)];
  }

  static constexpr int kGrainStride = 8 + 200;
  std::vector<uint32_t> buffer = std::vector<uint32_t>(size_t(kBuffer) * kBuffer);
  std::vector<uint32_t> composite = std::vector<uint32_t>(kBuffer);
  std::vector<uint8_t> grain;
  ScopedRestore<uint32_t*> keep_clone_buf{clone_buf};
  ScopedRestore<uint32_t*> keep_composite_buf{clone_composite_buf};
};

// Every pixel of the dab at `pt` on the document took the pixel `shift` columns to its left (or
// right for a negative shift), keeping its own top byte; all others are as they were.
void ExpectMoved(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, Point pt, int shift,
                 const char* label) {
  const int side = 500;
  int wrong = 0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const bool in_dab = x >= pt.h - 5 && x <= pt.h + 5 && y >= pt.v - 5 && y <= pt.v + 5;
      const uint32_t own = before[size_t(y) * side + size_t(x)];
      const uint32_t want =
          in_dab ? (before[size_t(y) * side + size_t(x - shift)] & 0x00FFFFFFu) | (own & 0xFF000000u) : own;
      if (after[size_t(y) * side + size_t(x)] != want && wrong++ < 3)
        ADD_FAILURE() << label << ": pixel (" << x << ", " << y << ")";
    }
  EXPECT_EQ(wrong, 0) << label;
}

TEST_F(DropStores, FullWeightMovesByGrainTimesRadiusInEveryMode) {
  // Coverage 255 on a paper of 255, with the selection value that weighs fully in each mode: the
  // weight is the case's largest, so the pixel moves grain x radius = 5 pixels. A paper of 128
  // halves the weight: 2.51 pixels, the hard types take the nearest, 3 pixels away.
  struct Case {
    int pen_type;
    int mode;
    uint32_t top;  // every pixel's top byte, the selection value
    uint8_t paper;
    int shift;
  };
  const Case cases[] = {
      {kHardGrainDrop, 1, 0x00, 255, 5}, {kHardGrainDrop, 2, 0xFF, 255, 5}, {kHardGrainDrop, 3, 0x00, 255, 5},
      {kHardDrop, 1, 0x00, 255, 5},      {kHardDrop, 2, 0xFF, 255, 5},      {kHardDrop, 3, 0x00, 255, 5},
      {kHardGrainDrop, 1, 0x00, 128, 3}, {kHardDrop, 1, 0x00, 128, 5},
  };
  for (const Case& c : cases) {
    const std::string label = "pen type " + std::to_string(c.pen_type) + " mode " + std::to_string(c.mode) +
                              " paper " + std::to_string(c.paper);
    static uint32_t top;
    top = c.top << 24;
    fill(doc->color_db, [](int x, int y) { return pattern(0, x, y) | top; });
    std::fill(grain.begin(), grain.end(), c.paper);
    host.bdef.pen_type = int16_t(c.pen_type);
    host.bsr.selection_mode = uint8_t(c.mode);
    const std::vector<uint32_t> before = colour();
    lay(drop_store, Point{100, 100});
    ExpectMoved(before, colour(), Point{100, 100}, c.shift, label.c_str());
  }
}

TEST_F(DropStores, CasesThatLeaveThePictureAsItWas) {
  struct Case {
    const char* label;
    int32_t direction;
    int32_t grain_setting;
    int mode;
    uint32_t top;
  };
  const Case cases[] = {
      {"the stroke's first dab", 0x640000, kOne, 1, 0},
      {"a grain setting of 0", 0, 0, 1, 0},
      {"mode 2 over selection 0", 0, kOne, 2, 0x00},
      {"mode 3 over selection 255", 0, kOne, 3, 0xFF},
  };
  for (int pen_type : {kHardDrop, kHardGrainDrop}) {
    for (const Case& c : cases) {
      static uint32_t top;
      top = c.top << 24;
      fill(doc->color_db, [](int x, int y) { return pattern(0, x, y) | top; });
      host.bdef.pen_type = int16_t(pen_type);
      host.stroke_direc = c.direction;
      host.bsr.grain = c.grain_setting;
      host.bsr.selection_mode = uint8_t(c.mode);
      touched_canvas = 0;
      const std::vector<uint32_t> before = colour();
      lay(drop_store, Point{100, 100});
      EXPECT_EQ(colour(), before) << c.label << ", pen type " << pen_type;
    }
  }
  // The first dab does not even mark the document changed.
  host.stroke_direc = 0x640000;
  touched_canvas = 0;
  lay(drop_store, Point{100, 100});
  EXPECT_EQ(touched_canvas, 0);
}

TEST_F(DropStores, TheTopByteMovesOnlyWithAlphaWriting) {
  fill(doc->color_db, [](int x, int y) { return pattern(0, x, y) | uint32_t(x & 0xFF) << 24; });
  const std::vector<uint32_t> before = colour();
  host.bsr.layer_alpha_write = 0;
  lay(drop_store, Point{100, 100});
  ExpectMoved(before, colour(), Point{100, 100}, 5, "alpha writing off");

  fill(doc->color_db, [](int x, int y) { return pattern(0, x, y) | uint32_t(x & 0xFF) << 24; });
  host.bsr.layer_alpha_write = 1;
  lay(drop_store, Point{100, 100});
  const std::vector<uint32_t> after = colour();
  for (int y = 95; y <= 105; ++y)
    for (int x = 95; x <= 105; ++x) ASSERT_EQ(at(after, x, y), at(before, x - 5, y)) << x << ", " << y;
}

TEST_F(DropStores, HardTypesTakeWholePixelsSoftTypesBlend) {
  // Black left of column 100, white from it on; a grain setting of 0.45 moves pixels 2.25
  // columns, between two pixels whichever way pixel centres are counted.
  host.bsr.grain = kOne * 9 / 20;
  struct Case {
    int pen_type;
    bool blends;
  };
  for (const Case c :
       {Case{kHardDrop, false}, Case{kDrop, true}, Case{kHardGrainDrop, false}, Case{kGrainDrop, true}}) {
    fill(doc->color_db, [](int x, int) { return x < 100 ? 0xFF000000u : 0xFFFFFFFFu; });
    host.bdef.pen_type = int16_t(c.pen_type);
    lay(drop_store, Point{100, 101});
    const std::vector<uint32_t> after = colour();
    int between = 0;
    for (int x = 96; x <= 106; ++x) {
      const uint32_t v = at(after, x, 100) & 0x00FFFFFFu;
      if (v != 0 && v != 0x00FFFFFFu) ++between;
    }
    EXPECT_EQ(between > 0, c.blends) << "pen type " << c.pen_type;
    // Far from the edge either way the colour is whole.
    EXPECT_EQ(at(after, 96, 100) & 0x00FFFFFFu, 0u) << "pen type " << c.pen_type;
  }
}

TEST_F(DropStores, OpacityMixesTheMovedColourTowardsTheCurrentColour) {
  host.bsr.opacity_x257 = 257;
  host.bsr.cur_color = 0x00123456;
  const std::vector<uint32_t> before = colour();
  lay(drop_store, Point{100, 100}, nullptr, 128);
  const std::vector<uint32_t> after = colour();
  // Coverage 128 weighs 128 x 256 over 65280: 2.51 pixels, the nearest is 3 away.
  for (int y = 95; y <= 105; ++y)
    for (int x = 95; x <= 105; ++x) {
      const uint32_t moved = at(before, x - 3, y);
      ASSERT_EQ(at(after, x, y), mix_colors(moved, 0x00123456, 128 * 257) | (at(before, x, y) & 0xFF000000u))
          << x << ", " << y;
    }
}

TEST_F(DropStores, ADabOverTheLeftEdgeWeighsEachPixelByItsOwnSelectionValue) {
  // On a layer at the document's corner, with the selection read from the document under it:
  // only the document's columns 0 to 2 are selected. Dragging from the right (direction pi), the
  // clipped dab's columns 0 to 2 move, its columns 3 to 7 stay.
  layer* l = make_layer(0, 0, 50, 50, 0);
  fill(doc->color_db, [](int x, int) { return x < 3 ? 0xFF000000u : 0u; });
  host.bsr.separate_source = 1;
  host.bsr.selection_mode = 2;
  host.stroke_direc = kPi;
  const std::vector<uint32_t> before = storetest::snapshot(l->color_db, 50, 50);
  lay(drop_store, Point{20, 2}, l);
  const std::vector<uint32_t> after = storetest::snapshot(l->color_db, 50, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const bool moves = x <= 2 && y >= 15 && y <= 25;
      const uint32_t want =
          moves ? (at(before, x + 5, y, 50) & 0x00FFFFFFu) | (at(before, x, y, 50) & 0xFF000000u)
                : at(before, x, y, 50);
      ASSERT_EQ(at(after, x, y, 50), want) << x << ", " << y;
    }
}

TEST_F(DropStores, TheDepthStoreMovesTheDepthPlane) {
  ASSERT_TRUE(make_picture_plane(doc.get(), kDepthPlane, 0, kTileDataColour));
  fill(doc->depth_db, [](int x, int y) { return pattern(4, x, y); });
  const std::vector<uint32_t> colour_before = colour();
  const std::vector<uint32_t> before = storetest::snapshot(doc->depth_db, kSide, kSide);
  lay(drop_depth_store, Point{100, 100});
  const std::vector<uint32_t> after = storetest::snapshot(doc->depth_db, kSide, kSide);
  for (int y = 90; y <= 110; ++y)
    for (int x = 90; x <= 110; ++x) {
      const bool in_dab = x >= 95 && x <= 105 && y >= 95 && y <= 105;
      ASSERT_EQ(at(after, x, y), at(before, in_dab ? x - 5 : x, y)) << x << ", " << y;
    }
  EXPECT_EQ(colour(), colour_before);
}

TEST_F(DropStores, UndoRestoresADabAcrossATileCorner) {
  open_stroke_undo();
  const std::vector<uint32_t> before = colour();
  lay(drop_store, Point{240, 240});
  EXPECT_NE(colour(), before);
  EXPECT_EQ(undo_errors_in_operation, 0);
  undo(false);
  EXPECT_EQ(colour(), before);
}

TEST_F(DropStores, ADabLargerThanTheBuffersDrawsNothing) {
  // The clone buffer was made for dabs of at most 4 rows; an 11-row dab must not run past it.
  host.clone_buf_height = 4;
  const std::vector<uint32_t> before = colour();
  lay(drop_store, Point{100, 100});
  EXPECT_EQ(colour(), before);
  host.clone_buf_height = kBuffer;
  clone_buf = nullptr;
  lay(drop_store, Point{100, 100});
  EXPECT_EQ(colour(), before);
}

}  // namespace
