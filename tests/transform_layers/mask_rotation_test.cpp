// Masks turned with the pictures that carry them: a mask plane's own three-shear turn (whole
// turns, folded angles, the fill in uncovered corners, the new extent), and what rotate_picture
// does besides the pixels: the layer mask turned with fill 255, the channels about the document
// with fill 0, the base picture's background from the current background colour, and a layer's
// bounds fitted to what it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "ScopedRestore.h"
#include "colour/CurrentColors.h"
#include "picture/model/LayerMask.h"
#include "reference_document.h"
#include "selection/masks/MaskRotate.h"
#include "transform_layers/LayerTransforms.h"

namespace transformtest {
namespace {

constexpr double kPi = std::numbers::pi;

// A packed plane of w x h values v(x, y).
template <typename F>
void FillMask(user_mask& m, int w, int h, F v) {
  ASSERT_TRUE(picture_database::new_database(m.database, nullptr, packed_mask_width(short(w)), short(h), 0,
                                             kTileDataColour, false, 0, 0));
  std::vector<uint8_t> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) row[size_t(x)] = v(x, y);
    m.database->pb_put_mask_packed(y, 0, w, row.data());
  }
}

std::vector<uint8_t> Values(user_mask& m, int w, int h) {
  std::vector<uint8_t> out(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    m.database->pb_get_mask_packed(y, 0, w, out.data() + size_t(y) * size_t(w), false);
  return out;
}

uint8_t Value(int x, int y) { return uint8_t(10 + x * 20 + y); }

struct OwnedMask : user_mask {
  ~OwnedMask() {
    if (database.valid()) database.dispose();
  }
};

TEST(MaskRotate, WholeTurnsMoveValuesAndTheExtentStaysCentred) {
  constexpr int W = 6, H = 4;
  struct Case {
    char const* name;
    double angle;
    Rect want;
    int (*sx)(int x, int y);  // the source column of new value (x, y)
    int (*sy)(int x, int y);
  } const cases[] = {
      {"zero", 0, {0, 0, 4, 6}, [](int x, int) { return x; }, [](int, int y) { return y; }},
      {"two turns", 4 * kPi, {0, 0, 4, 6}, [](int x, int) { return x; }, [](int, int y) { return y; }},
      {"half turn",
       kPi,
       {0, 0, 4, 6},
       [](int x, int) { return W - 1 - x; },
       [](int, int y) { return H - 1 - y; }},
      {"minus half turn",
       -kPi,
       {0, 0, 4, 6},
       [](int x, int) { return W - 1 - x; },
       [](int, int y) { return H - 1 - y; }},
      // Counter-clockwise: the top-right value comes to the top-left; 6 x 4 becomes 4 x 6 about
      // the centre (3, 2).
      {"quarter turn",
       kPi / 2,
       {-1, 1, 5, 5},
       [](int, int y) { return W - 1 - y; },
       [](int x, int) { return x; }},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedMask m;
    FillMask(m, W, H, Value);
    Rect r{0, 0, H, W};
    ASSERT_TRUE(rotate_user_mask(m, c.angle, r, 255));
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.bottom, c.want.bottom);
    EXPECT_EQ(r.right, c.want.right);
    int const w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint8_t> const got = Values(m, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(got[size_t(y * w + x)], Value(c.sx(x, y), c.sy(x, y))) << x << "," << y;
  }
}

// Odd sizes keep every value through whole turns either way; the extent stays about the old
// centre (halves rounded towards zero), and four quarter turns give the plane back as it was.
TEST(MaskRotate, OddSizesTurnEitherWayAndFourQuarterTurnsGiveThePlaneBack) {
  constexpr int W = 5, H = 3;
  struct Case {
    char const* name;
    double angle;
    Rect want;
    int (*sx)(int x, int y);
    int (*sy)(int x, int y);
  } const cases[] = {
      {"quarter turn",
       kPi / 2,
       {-1, 1, 4, 4},
       [](int, int y) { return W - 1 - y; },
       [](int x, int) { return x; }},
      {"three quarters back",
       -kPi / 2,
       {-1, 1, 4, 4},
       [](int, int y) { return y; },
       [](int x, int) { return H - 1 - x; }},
      {"three quarters on",
       3 * kPi / 2,
       {-1, 1, 4, 4},
       [](int, int y) { return y; },
       [](int x, int) { return H - 1 - x; }},
      {"half turn",
       kPi,
       {0, 0, 3, 5},
       [](int x, int) { return W - 1 - x; },
       [](int, int y) { return H - 1 - y; }},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedMask m;
    FillMask(m, W, H, Value);
    Rect r{0, 0, H, W};
    ASSERT_TRUE(rotate_user_mask(m, c.angle, r, 255));
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.bottom, c.want.bottom);
    EXPECT_EQ(r.right, c.want.right);
    int const w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint8_t> const got = Values(m, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(got[size_t(y * w + x)], Value(c.sx(x, y), c.sy(x, y))) << x << "," << y;
  }
  OwnedMask m;
  FillMask(m, W, H, Value);
  std::vector<uint8_t> const before = Values(m, W, H);
  Rect r{0, 0, H, W};
  for (int turn = 0; turn < 4; ++turn) ASSERT_TRUE(rotate_user_mask(m, kPi / 2, r, 255));
  EXPECT_EQ(r.right - r.left, W);
  EXPECT_EQ(r.bottom - r.top, H);
  EXPECT_EQ(Values(m, W, H), before);
}

TEST(MaskRotate, UncoveredCornersTakeTheFillAndBadInputChangesNothing) {
  OwnedMask m;
  FillMask(m, 20, 20, [](int, int) { return uint8_t(100); });
  Rect r{0, 0, 20, 20};
  for (double bad : {std::nan(""), HUGE_VAL}) {
    EXPECT_FALSE(rotate_user_mask(m, bad, r, 7));
    EXPECT_EQ(r.right, 20);
  }
  ASSERT_TRUE(rotate_user_mask(m, kPi / 4, r, 7));
  int const w = r.right - r.left, h = r.bottom - r.top;
  EXPECT_EQ(w, int(std::sqrt(2.0) * 20 + 0.5));
  std::vector<uint8_t> const got = Values(m, w, h);
  EXPECT_EQ(got[0], 7);                            // a corner of the new extent: nothing turned there
  EXPECT_EQ(got[size_t(h / 2 * w + w / 2)], 100);  // the middle
  OwnedMask empty;                                 // no store
  Rect e{0, 0, 4, 4};
  EXPECT_FALSE(rotate_user_mask(empty, 0.3, e, 0));
}

class RotateWithMasks : public ReferenceDocument {};

TEST_F(RotateWithMasks, TheLayerMaskAndTheChannelsTurnWithThePicture) {
  layer* l = AddLayer(Rect{0, 0, 4, 6});  // 6 x 4 at the document's corner
  ASSERT_TRUE(new_layer_mask(l, l->bounds, 255));
  std::vector<uint8_t> row(6);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) row[size_t(x)] = Value(x, y);
    l->layer_mask->database->pb_put_mask_packed(y, 0, 6, row.data());
  }
  auto* channel = new OwnedMask;
  FillMask(*channel, kWidth, kHeight, [](int x, int y) { return uint8_t(x == 0 && y == 0 ? 200 : 50); });
  insqueue(&l->user_masks, channel);

  layer* made = rotate_picture(l, kPi / 2);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->layer_mask, nullptr);
  Rect const e = made->layer_mask->extent;
  ASSERT_EQ(e.right - e.left, 4);
  ASSERT_EQ(e.bottom - e.top, 6);
  std::vector<uint8_t> const turned = Values(*made->layer_mask, 4, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(turned[size_t(y * 4 + x)], Value(5 - y, x)) << x << "," << y;
  // The channel turned about the document (80 x 60 becomes 60 x 80): its top-left value went to
  // the bottom-left.
  std::vector<uint8_t> const ch = Values(*channel, kHeight, kWidth);
  EXPECT_EQ(ch[size_t((kWidth - 1) * kHeight)], 200);
  EXPECT_EQ(ch[0], 50);
  remqueue(channel);
  delete channel;
  dispose_picture(made);
}

TEST_F(RotateWithMasks, ALayersBoundsFitWhatItHoldsAndTheBasePictureTurnsOntoTheBackground) {
  // The right half holds nothing (the store's own fill): the result's bounds leave it out.
  layer* l = AddLayer(Rect{0, 0, 10, 10});
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) Put(l, x, y, l->color_db->GetConstValue());
  layer* made = rotate_picture(l, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->bounds.right - made->bounds.left, 5);
  EXPECT_EQ(made->bounds.bottom - made->bounds.top, 10);
  dispose_picture(made);

  // A picture flagged as the document's base picture takes the background colour, mask byte clear.
  ScopedRestore<uint32_t> background(back_rgb_color);
  back_rgb_color = 0xFF123456u;
  l->is_document = true;
  layer* base = rotate_picture(l, kPi / 4);
  l->is_document = false;
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->color_db->GetPixel(base->bounds.top, base->bounds.left), 0x00123456u);
  dispose_picture(base);
}

}  // namespace
}  // namespace transformtest
