// Depth compositing and impasto shading on tiny height fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "composite_reference.h"
#include "outside/lumivane/Depth.h"
#include "outside/lumivane/Emap.h"
#include "outside/lumivane/Shading.h"
#include "picture/model/Compositor.h"
#include "picture/model/DepthCompositor.h"
#include "raster/colour/ColourRoutines.h"
#include "tree_fixture.h"

using namespace picturetest;

namespace {

constexpr short kH = 8, kW = 16;
constexpr uint32_t kFlat = 32768;

using Row = std::vector<uint32_t>;

uint32_t height_at(int v, int h) { return kFlat + uint32_t((v * 37 + h * 53) % 900); }

void paint_depth(picture* p, std::function<uint32_t(int, int)> f) {
  make_picture_plane(p, kDepthPlane, kFlat, kTileDataColour);
  for (int v = 0; v < p->height; ++v)
    for (int h = 0; h < p->width; ++h) set_pixel(p, kDepthPlane, v, h, f(v, h));
}

Row plane_row(picture* p, PictureLayerType t, int v, int h, int n) {
  Row r(static_cast<size_t>(n));
  RIP_pb_get_extended(p->plane(t), v, h, n, r.data());
  return r;
}

class DepthTest : public ::testing::Test {
 protected:
  HostLog host_log;
  void SetUp() override {
    composite_start();
    doc = make_document(kH, kW, 0);
    paint(doc, [](int v, int h) { return uint32_t(0x00406080 + v * 0x010000 + h * 0x000100); });
    paint_depth(doc, height_at);
    doc->show_impasto = true;
    doc->impasto = new CEmap(light);  // the document owns its lighting
  }
  void TearDown() override { delete doc; }

  // The depth row of the document alone, from the stored heights: each height's difference from
  // the flat level lifts the fresh row's level one to one, under full coverage.
  Row document_depth(int v, int h, int n) {
    Row out = plane_row(doc, kDepthPlane, v, h, n);
    for (uint32_t& d : out) d = 0xFF000000u | uint32_t(0x080000 + int32_t(d & 0xFFFF) - int32_t(kFlat));
    return out;
  }

  Row depth_row(int v, int h, int n) {
    Row out(static_cast<size_t>(n));
    pb_get_depth_composited(doc, nullptr, short(v), short(h), short(n), out.data());
    return out;
  }

  // The composited colour row without shading.
  Row flat_row(int v, int h, int n) {
    doc->show_impasto = false;
    Row out(static_cast<size_t>(n));
    pb_get_composited(doc, short(v), short(h), short(n), out.data(), false);
    doc->show_impasto = true;
    return out;
  }

  // What the row shading must give from the given depth rows (of the run's columns).
  Row shaded(Row colour, Row const& cur, Row const& above) {
    Lumivane::apply_impasto(&light, colour.data(), cur.data(), above.data(), int(colour.size()));
    return colour;
  }

  CEmap light;
  canvas* doc = nullptr;
};

TEST_F(DepthTest, CoverageFollowsWhatCoversTheRelief) {
  struct Case {
    char const* name;
    bool depth_plane;
    short method;
    bool hidden;
  };
  const Case cases[] = {
      {"layer without relief", false, 0, false},
      {"relief with method 0", true, 0, false},
      {"relief added", true, 1, false},
      {"hidden layer", true, 1, true},
  };
  for (auto const& c : cases) {
    delete doc;
    doc = make_document(kH, kW, 0);
    paint_depth(doc, height_at);
    // Columns 4..11 of rows 2..5: opaque, except a transparent column 6 and a half one at 7.
    layer* l = add(doc, make_layer(2, 4, 4, 8, 0x00FFFFFF));
    for (int v = 0; v < 4; ++v) {
      set_pixel(l, kColourPlane, v, 2, 0xFF000000);
      set_pixel(l, kColourPlane, v, 3, 0x80000000);
    }
    if (c.depth_plane) paint_depth(l, [](int v, int h) { return kFlat + uint32_t(100 * v + 10 * h); });
    l->depth_method = c.method;
    if (c.hidden) l->flags |= kCruiserHidden;

    for (int v = 0; v < kH; ++v) {
      Row got = depth_row(v, 0, kW);
      Row want = document_depth(v, 0, kW);
      bool visible = !c.hidden;
      // Adding relief lays the layer's height difference weighted by its paint's opacity, rounded.
      if (visible && c.depth_plane && c.method == 1 && v >= 2 && v < 6)
        for (int h = 4; h < 12; ++h) {
          const int relief = 100 * (v - 2) + 10 * (h - 4), opacity = h == 6 ? 0 : h == 7 ? 0x7F : 255;
          want[size_t(h)] += uint32_t(std::lround(relief * opacity / 255.0));
        }
      for (int h = 0; h < kW; ++h) {
        uint32_t cov = 255;
        if (visible && v >= 2 && v < 6 && h >= 4 && h < 12) {
          uint32_t t = h == 6 ? 255 : h == 7 ? 0x80 : 0;
          cov = c.depth_plane && c.method != 0 ? std::max<uint32_t>(255, 255 - t) : t;
        }
        ASSERT_EQ(got[size_t(h)] >> 24, cov) << c.name << " " << v << "," << h;
        ASSERT_EQ(got[size_t(h)] & 0x00FFFFFF, want[size_t(h)] & 0x00FFFFFF)
            << c.name << " " << v << "," << h;
      }
    }
  }
}

TEST_F(DepthTest, RowsAreShadedFromTheirDepthAndTheRowAbove) {
  struct Run {
    int v, h, n;
  };
  for (Run r : {Run{0, 0, kW}, Run{3, 0, kW}, Run{3, 5, 7}, Run{7, 15, 1}}) {
    composite_start();
    int c0 = std::max(r.h - 1, 0), n1 = r.h > 0 ? r.n + 1 : r.n, skip = r.h > 0 ? 1 : 0;
    Row cur = document_depth(r.v, c0, n1);
    Row above = r.v > 0 ? document_depth(r.v - 1, c0, n1) : cur;
    Row want = shaded(flat_row(r.v, r.h, r.n), Row(cur.begin() + skip, cur.end()),
                      Row(above.begin() + skip, above.end()));
    Row got(static_cast<size_t>(r.n));
    pb_get_composited(doc, short(r.v), short(r.h), short(r.n), got.data(), false);
    EXPECT_EQ(got, want) << "row " << r.v << " from " << r.h;
    if (r.n > 1) {
      EXPECT_NE(got, flat_row(r.v, r.h, r.n)) << "the relief shows";
    }
  }
  // The first row is its own row above: flat relief there stays unshaded colour.
  delete doc;
  doc = make_document(kH, kW, 0x00336699);
  paint_depth(doc, [](int, int) { return kFlat; });
  doc->show_impasto = true;
  doc->impasto = new CEmap(light);  // the document owns its lighting
  Row got(kW);
  pb_get_composited(doc, 0, 0, kW, got.data(), false);
  EXPECT_EQ(got, Row(kW, 0x00336699));
}

TEST_F(DepthTest, BelowAnItemOnlyTheReliefUnderItIsShaded) {
  // An opaque layer of the document's own colours adding relief of its own: below it, only the
  // document's relief shows; over it, the layer's too.
  layer* l = add(doc, make_layer(0, 0, kH, kW, 0));
  paint(l, [](int v, int h) { return uint32_t(0x00406080 + v * 0x010000 + h * 0x000100); });
  paint_depth(l, [](int v, int h) { return kFlat + uint32_t(400 * ((v * 3 + h) % 5)); });
  l->depth_method = 1;
  for (int v : {0, 4}) {
    composite_start();
    Row got(kW), cur(kW), above(kW);
    pb_get_composited_below_floater(doc, l, short(v), 0, kW, got.data());
    pb_get_depth_composited(doc, l, short(v), 0, kW, cur.data());
    if (v > 0) pb_get_depth_composited(doc, l, short(v - 1), 0, kW, above.data());
    else above = cur;
    EXPECT_EQ(got, shaded(plane_row(doc, kColourPlane, v, 0, kW), cur, above)) << v;
    Row with_layer(kW);
    composite_start();
    pb_get_composited(doc, short(v), 0, kW, with_layer.data(), false);
    EXPECT_NE(got, with_layer) << v;
  }
}

TEST_F(DepthTest, DepthOfTheRowAboveIsComputedOncePerPass) {
  Row got(10), out(10);
  pb_get_composited(doc, 5, 2, 10, out.data(), false);
  Row old5 = document_depth(5, 1, 11);
  // Change row 5's relief after it was shaded: the next row still uses the cached depth.
  for (int h = 0; h < kW; ++h) set_pixel(doc, kDepthPlane, 5, h, kFlat + 5000);
  Row cur6 = document_depth(6, 1, 11);
  pb_get_composited(doc, 6, 2, 10, got.data(), false);
  EXPECT_EQ(got,
            shaded(flat_row(6, 2, 10), Row(cur6.begin() + 1, cur6.end()), Row(old5.begin() + 1, old5.end())));
  Row new5 = document_depth(5, 1, 11);
  EXPECT_NE(got,
            shaded(flat_row(6, 2, 10), Row(cur6.begin() + 1, cur6.end()), Row(new5.begin() + 1, new5.end())));

  // A longer run than the cached one computes the row above again.
  for (int h = 0; h < kW; ++h) set_pixel(doc, kDepthPlane, 6, h, kFlat + 3000);
  Row got14(14);
  pb_get_composited(doc, 7, 1, 14, got14.data(), false);
  Row cur7 = document_depth(7, 0, 15), new6 = document_depth(6, 0, 15);
  EXPECT_EQ(got14,
            shaded(flat_row(7, 1, 14), Row(cur7.begin() + 1, cur7.end()), Row(new6.begin() + 1, new6.end())));

  // A new pass forgets the cache.
  composite_start();
  EXPECT_EQ(lastitemrow, -1);
}

TEST_F(DepthTest, ColumnsBlendTheShadeByTheCoverage) {
  // A half transparent layer without relief leaves coverage 128 under it.
  add(doc, make_layer(0, 0, kH, kW, 0x80102030));
  struct Run {
    int v, h, n;
  };
  for (Run r : {Run{2, 3, 4}, Run{0, 0, kH}, Run{0, 5, 3}, Run{4, 0, 4}}) {
    int r0 = std::max(r.v - 1, 0), n1 = r.v > 0 ? r.n + 1 : r.n, skip = r.v > 0 ? 1 : 0;
    Row cur(static_cast<size_t>(n1)), left(static_cast<size_t>(n1));
    pb_get_column_depth_composited(doc, nullptr, short(r0), short(r.h), short(n1), cur.data());
    if (r.h > 0)
      pb_get_column_depth_composited(doc, nullptr, short(r0), short(r.h - 1), short(n1), left.data());
    else left = cur;  // column 0 has no left neighbour
    doc->show_impasto = false;
    Row colour(static_cast<size_t>(r.n));
    pb_get_column_composited(doc, short(r.v), short(r.h), short(r.n), colour.data(), false);
    doc->show_impasto = true;
    Row got(static_cast<size_t>(r.n));
    composite_start();
    pb_get_column_composited(doc, short(r.v), short(r.h), short(r.n), got.data(), false);
    EXPECT_NE(got, colour) << "the relief shows";
    for (int i = 0; i < r.n; ++i) {
      size_t at = size_t(i + skip);
      ASSERT_EQ(cur[at] >> 24, 128u);
      uint32_t normal, shade;
      uint32_t const* above = i + skip == 0 ? &cur[0] : &cur[at - 1];
      light.compute_normals(&cur[at], above, &normal, left[at], 1);
      light.render_shaded(&colour[size_t(i)], &normal, &shade, 1);
      // Half coverage mixes half way to the shade: h = 32896 / 2, rounding term 16383, top byte kept.
      uint32_t want = colour[size_t(i)] & 0xFF000000;
      for (int shift : {16, 8, 0}) {
        const int d = int(colour[size_t(i)] >> shift & 0xFF), s = int(shade >> shift & 0xFF);
        want |= uint32_t(d + int(std::floor(((s - d) * 16448 + 16383) / 32768.0))) << shift;
      }
      EXPECT_EQ(got[size_t(i)], want) << r.v << "," << r.h << " +" << i;
    }
  }
}

TEST_F(DepthTest, SinglePictureIsShadedOnlyWithADepthMethod) {
  layer* l = add(doc, make_layer(0, 0, kH, kW, 0x00804020));
  paint_depth(l, [](int v, int h) { return kFlat + uint32_t(200 * ((v + h) % 3)); });
  Row got(kW);
  pb_get_layer_rendered(doc, l, 3, 0, kW, got.data());
  EXPECT_EQ(got, Row(kW, 0x00804020));  // depth method 0: no shading

  l->depth_method = 1;
  composite_start();
  pb_get_layer_rendered(doc, l, 3, 0, kW, got.data());
  Row cur(kW), above(kW), want(kW, 0x00804020);
  pb_get_layer_depth(l, 3, 0, kW, cur.data());
  pb_get_layer_depth(l, 2, 0, kW, above.data());
  Lumivane::apply_impasto_alpha(&light, want.data(), cur.data(), above.data(), kW, false);
  EXPECT_EQ(got, want);
  EXPECT_NE(got, Row(kW, 0x00804020));

  // The document itself is shaded from its own depth.
  composite_start();
  pb_get_layer_rendered(doc, doc, 0, 0, kW, got.data());
  Row dcur(kW), dwant = plane_row(doc, kColourPlane, 0, 0, kW);
  pb_get_layer_depth(doc, 0, 0, kW, dcur.data());
  EXPECT_EQ(dcur, document_depth(0, 0, kW));
  Lumivane::apply_impasto_alpha(&light, dwant.data(), dcur.data(), dcur.data(), kW, true);
  EXPECT_EQ(got, dwant);
}

TEST_F(DepthTest, PreviewColoursStandInForTheLayersOwn) {
  layer* l = add(doc, make_layer(1, 2, 3, 4, 0x00FFFFFF));  // opaque: hides the relief
  Row preview(kW, 0xFF000000);                              // the preview is clear
  Row got(kW);
  pb_get_depth_composited_preview(doc, 2, 0, kW, got.data(), l, preview.data());
  for (int h = 0; h < kW; ++h) EXPECT_EQ(got[size_t(h)] >> 24, 255u) << h;
  pb_get_depth_composited(doc, nullptr, 2, 0, kW, got.data());
  for (int h = 0; h < kW; ++h) EXPECT_EQ(got[size_t(h)] >> 24, h >= 2 && h < 6 ? 0u : 255u) << h;
}

}  // namespace
