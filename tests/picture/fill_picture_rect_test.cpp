// Rectangle fills: what each plane gets by layer kind and pixel mode, the progress window, the
// user stopping the fill, and rectangles that are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/IndexString.h"
#include "picture/pixels/FillPictureRect.h"
#include "picture_test_support.h"

using namespace picturetest;

namespace {

// Fills a rectangle of a 240 x 240 layer and reads pixels back to see what each plane got, inside
// the area and just beyond its edges. The fixture routes the progress window's start, fraction and
// done calls into static logs, which the tests compare after the fill. A layer is built first by
// the helper, which also empties the cursor log, so the cursor checks see just the fill. The
// fraction hook's answer can end a fill early.
constexpr uint32_t kLayerFill = 0x80123456;
constexpr uint32_t kColour = 0x00ABCDEF;
constexpr uint32_t kDepthFill = 0x3F000000;  // 0.5
constexpr Rect kArea{10, 20, 14, 25};        // 4 rows, 5 columns
constexpr int kInV = 12, kInH = 22;          // inside the area

// The progress window as the fill drives it.
struct ProgressLog {
  // Static because the hooks are plain function pointers: the lambdas put in them cannot capture a
  // fixture, so they need state reachable without one.
  static inline std::vector<std::string> titles;
  static inline std::vector<float> fractions;
  static inline int done = 0;
  // Fractions run up to 1.0, so 2.0 is never reached and the fill runs to its end unless a test
  // lowers it.
  static inline float stop_at = 2.0f;  // the user stops once the fraction reaches this
};

// The title is a length-prefixed string: 7, then seven letters. The literal is split because a hex
// escape takes every hex digit that follows it, and the F of "Filling" would join the 07 to make
// 0x7F.
unsigned char const* fill_title(short list, short index) {
  static unsigned char const title[] =
      "\x07"
      "Filling";
  return list == 1 && index == 47 ? title : nullptr;
}

// Lets a unique_ptr release a layer through dispose_picture instead of delete.
struct Owned {
  void operator()(picture* p) const { dispose_picture(p); }
};
using LayerPtr = std::unique_ptr<layer, Owned>;

class FillPictureRectTest : public ::testing::Test {
 protected:
  // The logs are static and outlive each test, so they are reset here; otherwise the titles,
  // fractions or stop point of one test would carry over into the next.
  FillPictureRectTest()
      : start_(picture_hooks().progress_start,
               [](char const* title) { ProgressLog::titles.push_back(title); }),
        fraction_(picture_hooks().progress_fraction,
                  [](float f) {
                    ProgressLog::fractions.push_back(f);
                    return f >= ProgressLog::stop_at;
                  }),
        done_(picture_hooks().progress_done, [] { ++ProgressLog::done; }) {
    ProgressLog::titles.clear();
    ProgressLog::fractions.clear();
    ProgressLog::done = 0;
    ProgressLog::stop_at = 2.0f;
    SetIndexStringSource(fill_title);
  }
  ~FillPictureRectTest() override { SetIndexStringSource(nullptr); }

  HostLog host_;
  // Held as members so that the hooks stay in place for the whole test body, not just for the
  // constructor.
  ScopedHook<void (*)(char const*)> start_;
  ScopedHook<bool (*)(float)> fraction_;
  ScopedHook<void (*)()> done_;
};

// Builds a 240 x 240 layer with colour 0x80123456 throughout, then adds the planes asked for. The
// depth plane holds floats and starts at 0.5; the others hold colour data and start at 0.
LayerPtr layer_of_kind(unsigned short kind, std::vector<PictureLayerType> const& planes) {
  LayerPtr l(make_layer(0, 0, 240, 240, kLayerFill));
  l->kind = kind;
  for (PictureLayerType t : planes) {
    uint32_t const fill = t == kDepthPlane ? kDepthFill : 0;
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not compile
    // in a function that returns one.
    EXPECT_TRUE(make_picture_plane(l.get(), t, fill, t == kDepthPlane ? kTileDataFloat : kTileDataColour));
  }
  HostLog::cursors.clear();  // making the layer shows the busy cursor too; only the fill's count
  return l;
}

// Colour takes either the whole pixel or just its low 24 bits, so 0x40FFFFFF becomes 0x40ABCDEF
// when the top byte is kept. The other planes depend on the kind alone: an image resets depth to
// 0.5 and wet to 0 but keeps its mask, watercolour clears all three, and liquid ink sets depth to
// -0.5 (0xBF000000) and the mask to 0xFF000000.
TEST_F(FillPictureRectTest, EachKindSetsItsPlanes) {
  struct Case {
    char const* name;
    unsigned short kind;
    std::vector<PictureLayerType> planes;
    bool whole_pixel;
    uint32_t colour;
    std::optional<uint32_t> depth, wet, mask;  // none: the plane is absent
  };
  // Before the fill the pixel inside holds colour 0x40FFFFFF, depth 0x11111111, wet 0x22222222 and
  // mask 0x33333333.
  std::vector<PictureLayerType> const all = {kDepthPlane, kWetPlane, kMaskPlane};
  Case const cases[] = {
      {"image, whole pixel", kCruiserImageLayer, all, true, kColour, kDepthFill, 0u, 0x33333333u},
      {"image, colour only", kCruiserImageLayer, all, false, 0x40ABCDEF, kDepthFill, 0u, 0x33333333u},
      {"image without planes", kCruiserImageLayer, {}, true, kColour, {}, {}, {}},
      {"watercolour, whole pixel", kCruiserWatercolour, all, true, kColour, 0u, 0u, 0u},
      {"watercolour, colour only", kCruiserWatercolour, all, false, 0x40ABCDEF, 0u, 0u, 0u},
      {"liquid ink, whole pixel",
       kCruiserLiquidInk,
       {kDepthPlane, kMaskPlane},
       true,
       kColour,
       0xBF000000u,
       {},
       0xFF000000u},
      {"liquid ink, colour only",
       kCruiserLiquidInk,
       {kDepthPlane, kMaskPlane},
       false,
       0x40ABCDEF,
       0xBF000000u,
       {},
       0xFF000000u},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    LayerPtr l = layer_of_kind(c.kind, c.planes);
    set_pixel(l.get(), kColourPlane, kInV, kInH, 0x40FFFFFF);
    // Each plane starts with a value of its own that no fill writes, so a plane left alone can be
    // told from one that was reset.
    std::pair<PictureLayerType, uint32_t> const before[] = {
        {kDepthPlane, 0x11111111}, {kWetPlane, 0x22222222}, {kMaskPlane, 0x33333333}};
    for (auto [t, value] : before)
      if (l->plane_valid(t)) set_pixel(l.get(), t, kInV, kInH, value);

    EXPECT_TRUE(fill_picture_rect(l.get(), &kArea, kColour, c.whole_pixel, false));

    EXPECT_EQ(get_pixel(l.get(), kColourPlane, kInV, kInH), c.colour);
    std::pair<PictureLayerType, std::optional<uint32_t>> const after[] = {
        {kDepthPlane, c.depth}, {kWetPlane, c.wet}, {kMaskPlane, c.mask}};
    for (auto const& [t, want] : after) {
      SCOPED_TRACE(testing::Message() << "plane " << t);
      // Fatal, because the pixel read below needs the plane to exist. It also shows that the fill
      // neither adds a missing plane nor drops one.
      ASSERT_EQ(l->plane_valid(t), want.has_value());
      if (want) {
        EXPECT_EQ(get_pixel(l.get(), t, kInV, kInH), *want);
      }
    }
    // The corners of the area are filled, the pixels just outside are not.
    uint32_t const filled_corner = c.whole_pixel ? kColour : (kLayerFill & 0xFF000000) | kColour;
    // Top and left are inside the area, bottom and right are not: rows 10 to 13 and columns 20 to
    // 24 are filled, while rows 9 and 14 and columns 19 and 25 keep the layer's colour.
    EXPECT_EQ(get_pixel(l.get(), kColourPlane, kArea.top, kArea.left), filled_corner);
    EXPECT_EQ(get_pixel(l.get(), kColourPlane, kArea.bottom - 1, kArea.right - 1), filled_corner);
    EXPECT_EQ(get_pixel(l.get(), kColourPlane, kArea.top - 1, kInH), kLayerFill);
    EXPECT_EQ(get_pixel(l.get(), kColourPlane, kInV, kArea.right), kLayerFill);
    EXPECT_EQ(get_pixel(l.get(), kColourPlane, kArea.bottom, kInH), kLayerFill);
    EXPECT_EQ(get_pixel(l.get(), kColourPlane, kInV, kArea.left - 1), kLayerFill);
    // Set back before the LayerPtr leaves scope, so that the layer is disposed as an image layer
    // whichever kind was tested.
    l->kind = kCruiserImageLayer;
  }
}

TEST_F(FillPictureRectTest, ProgressAdvancesOneRowAtATime) {
  LayerPtr l = layer_of_kind(kCruiserImageLayer, {});
  EXPECT_TRUE(fill_picture_rect(l.get(), &kArea, kColour, true, true));
  EXPECT_EQ(ProgressLog::titles, std::vector<std::string>{"Filling"});
  // One call after each of the 4 rows, with the share done so far: 1/4, 2/4, 3/4, 4/4. The last
  // row reports too.
  EXPECT_EQ(ProgressLog::fractions, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(ProgressLog::done, 1);
  // One entry whose value is 4, not four entries: braces choose the vector's list constructor.
  EXPECT_EQ(HostLog::cursors, std::vector<int>{4});
}

TEST_F(FillPictureRectTest, WithoutProgressOnlyTheBusyCursorShows) {
  LayerPtr l = layer_of_kind(kCruiserImageLayer, {});
  EXPECT_TRUE(fill_picture_rect(l.get(), &kArea, kColour, true, false));
  EXPECT_TRUE(ProgressLog::titles.empty());
  EXPECT_TRUE(ProgressLog::fractions.empty());
  EXPECT_EQ(ProgressLog::done, 0);
  EXPECT_EQ(HostLog::cursors, std::vector<int>{4});
}

TEST_F(FillPictureRectTest, StoppingInTheProgressWindowEndsTheFillAfterThatRow) {
  LayerPtr l = layer_of_kind(kCruiserImageLayer, {});
  // The hook answers true at the second row's report, 2/4, so rows 10 and 11 are filled and rows
  // 12 and 13 are not.
  ProgressLog::stop_at = 0.5f;
  EXPECT_FALSE(fill_picture_rect(l.get(), &kArea, kColour, true, true));
  // A stopped fill returns false but must still close the progress window, exactly once.
  EXPECT_EQ(ProgressLog::done, 1);
  for (int v = kArea.top; v < kArea.bottom; ++v) {
    SCOPED_TRACE(testing::Message() << "row " << v);
    EXPECT_EQ(get_pixel(l.get(), kColourPlane, v, kInH), v < kArea.top + 2 ? kColour : kLayerFill);
  }
}

TEST_F(FillPictureRectTest, RefusedRectanglesWriteNothingAndShowNothing) {
  struct Case {
    char const* name;
    Rect r;
  };
  // A rectangle that reaches past the 240 x 240 layer is refused whole, not clipped: bottom 241
  // fails by one row although rows 230 to 239 exist. Equal or reversed edges are refused as well.
  Case const cases[] = {
      {"below the picture", {230, 0, 241, 10}},
      {"right of the picture", {0, 235, 10, 241}},
      {"above the picture", {-1, 0, 10, 10}},
      {"left of the picture", {0, -1, 10, 10}},
      {"empty", {10, 10, 10, 20}},
      {"upside down", {20, 10, 10, 20}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    LayerPtr l = layer_of_kind(kCruiserLiquidInk, {kDepthPlane, kMaskPlane});
    EXPECT_FALSE(fill_picture_rect(l.get(), &c.r, kColour, true, true));
    EXPECT_EQ(get_pixel(l.get(), kColourPlane, 10, 10), kLayerFill);
    EXPECT_EQ(get_pixel(l.get(), kDepthPlane, 10, 10), kDepthFill);
    l->kind = kCruiserImageLayer;
  }
  LayerPtr l = layer_of_kind(kCruiserImageLayer, {});
  EXPECT_FALSE(fill_picture_rect(nullptr, &kArea, kColour, true, true));
  EXPECT_FALSE(fill_picture_rect(l.get(), nullptr, kColour, true, true));
  // Without its colour store the layer has nothing to fill, and the call must return false just as
  // it does for a null layer or a null rectangle.
  l->color_db.dispose();
  EXPECT_FALSE(fill_picture_rect(l.get(), &kArea, kColour, true, true));
  // These two logs are not cleared within the test, so they cover every refused call above.
  EXPECT_TRUE(ProgressLog::titles.empty());
  EXPECT_EQ(ProgressLog::done, 0);
  EXPECT_TRUE(HostLog::cursors.empty());
}

}  // namespace
