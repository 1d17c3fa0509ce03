// Picking up and drawing in one walk: the same pixels, the same picked colour and the same
// changed rectangle as a pick-up followed by a drawing, for segments across tiles, steep and
// backward, cut by the document, of no width, and joined to a previous segment.
#include <gtest/gtest.h>

#include <vector>

#include "StoreFixture.h"
#include "brushengine/stores/AntiAliasedLine.h"
#include "raster/BrushState.h"

namespace storetest {
namespace {

CPixel PlainMix(CPixel s, CPixel d, long amount) { return plain_brush_mix(s, d, amount, pBSR->mix_mode); }
int PlainMode() { return pBSR->mix_mode; }

struct Case {
  const char* name;
  float x0, y0, w0, x1, y1, w1;
  bool joined;  // the previous segment ends at (x0, y0), running up-right and shallow
  uint8_t mix_mode;
};

constexpr Case kCases[] = {
    {"across the tile edge", 200.3f, 100.6f, 1, 281.7f, 104.2f, 1, false, 1},
    {"steep and backward", 250.5f, 300.25f, 0.6f, 236.1f, 201.9f, 1, false, 1},
    {"through a tile corner", 230.2f, 228.9f, 1, 251.6f, 252.3f, 0.3f, false, 3},
    {"cut by the document", 490.4f, 10.5f, 1, 530.8f, 20.1f, 1, false, 1},
    {"no width", 20.5f, 30.5f, 0, 40.5f, 33.5f, 0, false, 1},
    {"width fading to none", 60.5f, 70.25f, 1, 90.5f, 75.75f, 0, false, 2},
    {"joined, turning steep", 120.5f, 120.5f, 1, 123.5f, 110.5f, 1, true, 1},
};

class PickUpAndDraw : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    saved_ = anti_aliased_line_hooks();
    anti_aliased_line_hooks() = AntiAliasedLineHooks{PlainMix, nullptr, nullptr, PlainMode};
    // Top bytes that vary, for the mix modes that read them.
    std::vector<uint32_t> row(kSide);
    for (int v = 0; v < kSide; ++v) {
      for (int h = 0; h < kSide; ++h)
        row[size_t(h)] = pattern(0, h, v) | uint32_t((h * 13 + v * 7) & 255) << 24;
      doc->color_db->pb_put(v, 0, kSide, row.data());
    }
    CRect all(0, 0, kSide, kSide);
    line.SetContext(doc.get(), doc.get(), nullptr, all);
  }
  void TearDown() override {
    anti_aliased_line_hooks() = saved_;
    StoreTest::TearDown();
  }

  struct Result {
    std::vector<uint32_t> pixels;
    uint32_t picked;
    bool any;
    CRect changed;
  };
  Result Run(const Case& c, bool oneWalk) {
    const std::vector<uint32_t> before = colour();
    CLineState previous{c.x0 - 4, c.y0 + 1, c.x0, c.y0};
    line.SetLineState(c.joined ? &previous : nullptr);
    CPixel picked{0xDEADBEEF};
    line.SetColor(&picked);
    const CPixel c0{0x00204060}, c1{0x00E0C0A0};
    Result r;
    r.changed.Nullify();
    if (oneWalk) {
      r.any = line.PickUpAndDraw(c.x0, c.y0, c.w0, c0, c.x1, c.y1, c.w1, c1, r.changed);
    } else {
      // The reference: the pick-up, then the drawing through the hook's mix.
      r.any = line.PictureLineTo(c.x0, c.y0, c.w0, c0, c.x1, c.y1, c.w1, c0, r.changed, true);
      AntiAliasedLineHooks& h = anti_aliased_line_hooks();
      h.plain_mix_mode = nullptr;
      line.PictureLineTo(c.x0, c.y0, c.w0, c0, c.x1, c.y1, c.w1, c1, r.changed, false);
      h.plain_mix_mode = PlainMode;
    }
    r.picked = picked.v;
    r.pixels = colour();
    for (int v = 0; v < kSide; ++v) doc->color_db->pb_put(v, 0, kSide, before.data() + size_t(v) * kSide);
    return r;
  }

  AntiAliasedLineHooks saved_;
  CAntiAliasedLine line;
};

TEST_F(PickUpAndDraw, OneWalkMatchesAPickUpThenADrawing) {
  open_stroke_undo();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    host.bsr.mix_mode = c.mix_mode;
    ASSERT_TRUE(line.CanPickUpAndDraw());
    const Result two = Run(c, false), one = Run(c, true);
    EXPECT_EQ(one.any, two.any);
    EXPECT_EQ(one.picked, two.picked);
    EXPECT_EQ(one.changed.left, two.changed.left);
    EXPECT_EQ(one.changed.top, two.changed.top);
    EXPECT_EQ(one.changed.right, two.changed.right);
    EXPECT_EQ(one.changed.bottom, two.changed.bottom);
    int differing = 0;
    for (size_t i = 0; i < one.pixels.size(); ++i) differing += one.pixels[i] != two.pixels[i];
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(PickUpAndDraw, RefusedWhereAPixelCouldBeReadAfterItsPainting) {
  EXPECT_TRUE(line.CanPickUpAndDraw());
  AntiAliasedLineHooks& h = anti_aliased_line_hooks();
  // A wrap-around alias may come back over painted pixels.
  h.next_wrap_around_alias = [](short& i, float&, float&, picture*) { return i++ == 0; };
  EXPECT_FALSE(line.CanPickUpAndDraw());
  h.next_wrap_around_alias = nullptr;
  // A mix that is not plain, or a pick-up through the layers below.
  h.plain_mix_mode = [] { return 0; };
  EXPECT_FALSE(line.CanPickUpAndDraw());
  h.plain_mix_mode = PlainMode;
  host.bsr.pick_up_underlying = 1;
  EXPECT_FALSE(line.CanPickUpAndDraw());
  host.bsr.pick_up_underlying = 0;
  line.SetProc(nullptr, [](void*, int32_t, CPixel&, int32_t&) {});
  EXPECT_FALSE(line.CanPickUpAndDraw());
}

}  // namespace
}  // namespace storetest
