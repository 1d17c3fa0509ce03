// A liquid-ink layer's image drawn from its ink: no ink draws nothing, ink above the threshold
// draws its colour opaque, an edge between rows is half covered, the last column and row repeat
// themselves, a relief is lit only with an amount, and a fill through the selection that takes
// the ink away shows it gone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "raster/RIP.h"
#include "selection/fills/MaskedFills.h"
#include "selection/hooks/SelectionMediaHooks.h"
#include "strokes/EmapImpasto.h"
#include "strokes/MediaLayers.h"
#include "strokes/MediaMask.h"

namespace {

uint32_t Bits(float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  return v;
}

constexpr uint32_t kInk = 0x00336699;

class LiquidInkRender : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(RIP_init()); }
  void TearDown() override {
    if (ink) dispose_picture_scrap(ink);
    canvas::main_buffer = nullptr;
    delete doc;
  }
  // A layer of the heights given row by row, its ink colour kInk everywhere.
  void make(std::vector<std::vector<float>> const& heights, float threshold = 0) {
    short const rows = short(heights.size()), columns = short(heights[0].size());
    ink = liquid_ink_layer::Create(rows, columns, 0xFF000000);
    ASSERT_NE(ink, nullptr);
    ink->threshold = threshold;
    std::vector<uint32_t> colour(size_t(columns), kInk);
    for (short v = 0; v < rows; ++v) {
      std::vector<uint32_t> row;
      for (float h : heights[size_t(v)]) row.push_back(Bits(h));
      ink->depth_db->pb_put(v, 0, columns, row.data());
      ink->mask_db->pb_put(v, 0, columns, colour.data());
    }
  }
  uint32_t at(int v, int h) const { return ink->color_db->GetPixel(v, h); }
  // The transparency bytes of the drawn image, row by row.
  std::vector<std::vector<int>> transparency() const {
    std::vector<std::vector<int>> out(size_t(ink->height));
    for (int v = 0; v < ink->height; ++v)
      for (int h = 0; h < ink->width; ++h) out[size_t(v)].push_back(int(at(v, h) >> 24));
    return out;
  }
  void draw_all() {
    Rect const all{0, 0, ink->height, ink->width};
    ink->m2d_draw_R(&all);
  }

  liquid_ink_layer* ink = nullptr;
  canvas* doc = nullptr;
};

TEST_F(LiquidInkRender, CoverageFollowsTheHeightAtTheThreshold) {
  struct Case {
    char const* what;
    std::vector<std::vector<float>> heights;
    std::vector<std::vector<int>> transparency;
  } const cases[] = {
      {"no ink anywhere", {{-0.5f, -0.5f}, {-0.5f, -0.5f}}, {{255, 255}, {255, 255}}},
      {"ink everywhere", {{2, 2}, {2, 2}}, {{0, 0}, {0, 0}}},
      // Rows 1 above, 1 below: the edge halfway down the first row's pixels; the last row repeats
      // itself below, so it is all below the threshold.
      {"an edge between two rows", {{1, 1, 1}, {-1, -1, -1}}, {{128, 128, 128}, {255, 255, 255}}},
      // One column of ink on the right: the pixel left of it is half covered, and the last
      // column's missing right neighbour repeats it.
      {"ink in the last column", {{-1, 1}, {-1, 1}}, {{128, 0}, {128, 0}}},
      {"one corner above", {{1, -1}, {-1, -1}}, {{223, 255}, {255, 255}}},
      {"all corners but one above", {{-1, 1}, {1, 1}}, {{32, 0}, {0, 0}}},
  };
  for (Case const& c : cases) {
    make(c.heights);
    draw_all();
    EXPECT_EQ(transparency(), c.transparency) << c.what;
    EXPECT_EQ(at(0, 0) & 0xFFFFFF, kInk) << c.what << ": the ink colour shows unlit";
    dispose_picture_scrap(ink);
    ink = nullptr;
  }
}

// Every pattern of corners above a threshold that is not 0, each corner 1 from it (which the
// drawing leaves as it is), so that every edge crossing lies halfway: one corner covers an eighth
// of the pixel, two beside each other half, two across a quarter, three all but an eighth.
TEST_F(LiquidInkRender, EveryCornerPatternCoversItsShare) {
  int const by_corners_above[5] = {255, 223, 128, 32, 0};
  for (int kase = 0; kase < 16; ++kase) {
    float const T = 0.5f;
    auto h = [&](int bit) { return (kase >> bit) & 1 ? T + 1 : T - 1; };
    make({{h(0), h(1)}, {h(2), h(3)}}, T);
    draw_all();
    int const above = __builtin_popcount(unsigned(kase));
    int const expected = (kase == 6 || kase == 9) ? 191 : by_corners_above[above];
    EXPECT_EQ(int(at(0, 0) >> 24), expected) << "corners above the threshold: " << kase;
    dispose_picture_scrap(ink);
    ink = nullptr;
  }
}

TEST_F(LiquidInkRender, OnlyTheRectangleAskedForIsDrawnAndNoneMeansTheBounds) {
  make({{2, 2, 2}, {2, 2, 2}});
  Rect const left{0, 0, 2, 1};
  ink->m2d_draw_R(&left);
  EXPECT_EQ(at(0, 0), kInk);
  EXPECT_EQ(at(0, 1), 0xFF000000u) << "outside the rectangle the image is untouched";
  Rect const outside{5, 5, 9, 9};
  ink->m2d_draw_R(&outside);  // off the layer: nothing
  ink->bounds = Rect{0, 1, 1, 3};
  ink->m2d_draw_R(nullptr);
  EXPECT_EQ(at(0, 2), kInk) << "the layer's bounds";
  EXPECT_EQ(at(1, 2), 0xFF000000u);
}

TEST_F(LiquidInkRender, AReliefIsLitOnlyWithAnAmountAndALighting) {
  make({{1, 3, 5}, {1, 3, 5}});
  draw_all();
  EXPECT_EQ(at(0, 0), kInk) << "amount 0: unlit";
  ink->amount = 4;
  draw_all();
  EXPECT_EQ(at(0, 0), kInk) << "no document, no lighting: unlit";

  doc = make_picture(2, 3, TKVStringUTF8(), 0xFFFFFFFF, false);
  ASSERT_NE(doc, nullptr);
  canvas::main_buffer = doc;
  draw_all();
  ASSERT_NE(doc->impasto, nullptr) << "the document's lighting is made for the relief";
  EXPECT_EQ(at(0, 0) >> 24, 0u);
  EXPECT_NE(at(0, 0) & 0xFFFFFF, kInk) << "a slope is lit";
  uint16_t const rgb[3] = {0x33 << 4, 0x66 << 4, 0x99 << 4};
  int16_t const flat[2] = {0, 0};
  EXPECT_EQ(ink->texture_point(1, 1, 1, kInk), doc->impasto->xrender_shade(flat, nullptr, rgb) & 0xFFFFFF)
      << "a flat pixel is shaded by the upright normal";
  // Rising by 1 to the right under amount 4: slope 4, the normal leans left by 4 / sqrt(17) of
  // the lighting's unit and not at all up or down; rising downward it leans down.
  int16_t const leaning_left[2] = {int16_t(-4 * CEmap::kNormalUnit / std::sqrt(17.0f)), 0};
  EXPECT_EQ(ink->texture_point(1, 2, 1, kInk),
            doc->impasto->xrender_shade(leaning_left, nullptr, rgb) & 0xFFFFFF);
  int16_t const leaning_down[2] = {0, int16_t(4 * CEmap::kNormalUnit / std::sqrt(17.0f))};
  EXPECT_EQ(ink->texture_point(1, 1, 2, kInk),
            doc->impasto->xrender_shade(leaning_down, nullptr, rgb) & 0xFFFFFF);
}

TEST_F(LiquidInkRender, ACutThroughTheSelectionShowsTheInkGone) {
  doc = make_picture(2, 4, TKVStringUTF8(), 0xFF808080, false);  // nothing selected
  ASSERT_NE(doc, nullptr);
  canvas::main_buffer = doc;
  uint32_t const selected[2] = {0x00808080, 0x00808080};
  doc->color_db->pb_put(0, 0, 2, selected);
  doc->color_db->pb_put(1, 0, 2, selected);
  make({{2, 2, 2, 2}, {2, 2, 2, 2}});
  draw_all();
  ASSERT_EQ(at(0, 3), kInk);

  ScopedHook<SelectionMediaHooks> hooks{selection_media_hooks(),
                                        SelectionMediaHooks{media_planes_follow_mask, media_layer_redraw}};
  Rect const all{0, 0, 2, 4};
  fill_picture_rect_mask(ink, &all, 0xFF000000, true, false);
  // The ink left (2, drawn as 1 + 0.41) meets the bare half (-0.5, drawn as -0.71) two thirds of
  // the way across the pixel left of it.
  EXPECT_EQ(transparency(), (std::vector<std::vector<int>>{{255, 85, 0, 0}, {255, 85, 0, 0}}))
      << "the selected half is bare, the edge of the ink left is antialiased";
  EXPECT_EQ(at(0, 3), kInk) << "the unselected ink keeps its colour";
}

}  // namespace
