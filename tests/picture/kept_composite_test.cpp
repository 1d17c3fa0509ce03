// The kept composite of the document display: a redraw that samples the kept tiles shows what a
// redraw compositing every layer shows, at every zoom and turn; the tiles are made once and kept;
// and every kind of change to the document (noted areas, the whole document, layer settings, layers
// added, removed, moved or restacked) shows on the next redraw.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "imaging_test_support.h"
#include "picture/display/KeptComposite.h"
#include "picture/display/TileRasterizer.h"
#include "picture/hooks/DisplayChanges.h"
#include "picture/hooks/PictureHooks.h"

namespace picturetest {
namespace {

constexpr short kMultiply = 11, kDissolve = 9;

uint32_t paper(int x, int y) { return uint32_t((x * 5) & 0xFF) << 16 | uint32_t((y * 3) & 0xFF) << 8 | 0x20; }
// Transparency in the top byte (0 opaque) varying with position, so that blends show.
uint32_t wash(int x, int y) {
  return uint32_t((x / 3 + y / 5) % 4) * 0x40000000u | uint32_t(x & 0xFF) << 8 | uint32_t(y & 0xFF);
}
uint32_t glaze(int x, int y) { return uint32_t((x + y) % 3) * 0x50000000u | uint32_t(x * 7 + y) << 4; }

CanvasTransforms view_of(double zoom, double degrees, int32_t centre_fraction = 0x8000) {
  int32_t picture_centre[2] = {250 * 65536, 240 * 65536};
  int32_t window_centre[2] = {80 * 65536 + centre_fraction, 60 * 65536 + centre_fraction};
  const double turn = degrees * M_PI / 180;
  int32_t matrix[4] = {
      int32_t(std::lround(std::cos(turn) * 65536)), int32_t(std::lround(-std::sin(turn) * 65536)),
      int32_t(std::lround(std::sin(turn) * 65536)), int32_t(std::lround(std::cos(turn) * 65536))};
  CanvasTransforms view;
  view.Init(picture_centre, window_centre, int32_t(std::lround(zoom * 65536)), matrix);
  return view;
}

// What a change is made to.
struct Scene {
  canvas* doc;
  layer* under;
  layer* over;
};

class KeptCompositeTest : public ImagingTest {
 protected:
  ScopedHook<RasterizerSettings> settings{rasterizer_settings(), RasterizerSettings{}};
  layer* under = nullptr;
  layer* over = nullptr;

  // A document of three tiles by two with two layers across tile edges: the lower at half opacity,
  // the upper multiplying.
  void document() {
    doc = make_document(480, 700, 0);
    paint_plane(doc, paper);
    under = add(doc, make_layer(100, 150, 300, 400, 0));
    paint_plane(under, wash);
    under->opacity = 32768;
    over = add(doc, make_layer(200, 30, 250, 600, 0));
    paint_plane(over, glaze);
    over->layer_composite_method = kMultiply;
  }
  KeptComposite* kept() { return kept_composite_of(doc, false); }
  // The band as the display shows it (from the kept composite where it can).
  Band shown(CanvasTransforms const& view, Rect r = Rect{0, 0, 120, 160}) {
    Band band(r);
    EXPECT_FALSE(doc->Image(band.pixels.data(), band.rect, view, false, nullptr, doc));
    return band;
  }
  // The band composited layer by layer, nothing kept.
  Band composited(CanvasTransforms const& view, Rect r = Rect{0, 0, 120, 160}) {
    ScopedHook<bool> off{rasterizer_settings().keep_composite, false};
    return shown(view, r);
  }
};

TEST_F(KeptCompositeTest, ShowsWhatCompositingEveryLayerShows) {
  struct Case {
    char const* what;
    double zoom, degrees;
    int32_t centre_fraction;
    bool averaging;
    bool kept;  // the kept composite stands for the layers
  } const cases[] = {
      {"100 %", 1, 0, 0, true, true},
      {"111 %", 10.0 / 9.0, 0, 0x8000, true, true},
      {"111 %, a centre just past a pixel", 10.0 / 9.0, 0, 7, true, true},
      {"400 %, an uneven centre", 4, 0, 0x1235, true, true},
      {"turned 30 degrees", 1, 30, 0x8000, true, true},
      {"150 %, turned 12 degrees", 1.5, 12, 0x7FD5, true, true},
      {"70 %", 0.7, 0, 0x8000, true, true},
      {"50 % without averaging", 0.5, 0, 0x8000, false, true},
      {"50 % averaged: each layer is averaged on its own", 0.5, 0, 0x8000, true, false},
      {"25 % averaged", 0.25, 0, 0x8000, true, false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    document();
    ScopedHook<bool> averaging{rasterizer_settings().area_averaging, c.averaging};
    doc->zoom = int32_t(std::lround(c.zoom * 65536));
    CanvasTransforms const view = view_of(c.zoom, c.degrees, c.centre_fraction);
    Band want = composited(view);
    Band first = shown(view);
    EXPECT_TRUE(same_band(first, want));
    const uint64_t made = kept() ? kept()->TilesMade() : 0;
    EXPECT_EQ(made > 0, c.kept);
    // Drawn again from the tiles made the first time.
    Band again = shown(view);
    EXPECT_TRUE(same_band(again, want));
    EXPECT_EQ(kept() ? kept()->TilesMade() : 0, made);
    delete doc;
    doc = nullptr;
  }
}

TEST_F(KeptCompositeTest, WhatCannotBeKeptIsCompositedAsItStands) {
  struct Case {
    char const* what;
    std::function<void(Scene&)> set;
  } const cases[] = {
      {"a dissolving layer", [](Scene& t) { t.over->layer_composite_method = kDissolve; }},
      {"a hidden document", [](Scene& t) { t.doc->flags |= kCruiserHidden; }},
      {"layers being dragged",
       [](Scene& t) {
         t.under->selected = true;
         drag_delta_x = 7;
       }},
      {"a shown mask", [](Scene& t) { t.doc->view_mask = 1; }},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    document();
    Scene scene{doc, under, over};
    c.set(scene);
    CanvasTransforms const view = view_of(10.0 / 9.0, 0);
    Band want = composited(view);
    Band got = shown(view);
    EXPECT_TRUE(same_band(got, want));
    EXPECT_EQ(kept() ? kept()->TilesMade() : 0, 0u);
    drag_delta_x = 0;
    delete doc;
    doc = nullptr;
  }
}

// A change made straight into the pixels and not noted is not seen: the redraw samples the kept
// tiles (the tests of the changes below would prove nothing otherwise).
TEST_F(KeptCompositeTest, ARedrawSamplesTheKeptTiles) {
  document();
  CanvasTransforms const view = view_of(1, 0);
  Band before = shown(view);
  paint_plane(doc, [](int, int) { return 0x00FF00FFu; });
  Band after = shown(view);
  EXPECT_TRUE(same_band(after, before));
  note_display_change(doc, nullptr);
  Band noted = shown(view);
  Band want = composited(view);
  EXPECT_TRUE(same_band(noted, want));
  EXPECT_FALSE(same_band(noted, before));
}

TEST_F(KeptCompositeTest, EveryKindOfChangeShowsOnTheNextRedraw) {
  // Each change paints a square of the window's middle (document 235..265 x 235..265) into the
  // document or a layer, or changes the layers, and tells the display as its path does.
  auto paint_square = [](picture* p, int top, int left) {
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x)
        set_pixel(p, kColourPlane, top - p->origin_v + y, left - p->origin_h + x, 0x000080FF);
  };
  Rect const square{235, 235, 265, 265};
  struct Case {
    char const* what;
    std::function<void(Scene&)> change;
  } const cases[] = {
      {"a stroke's area",
       [&](Scene& t) {
         paint_square(t.doc, 235, 235);
         Rect r = square;
         inval_picture_rect(t.doc, &r);
       }},
      {"a layer's area (the document's own rectangle)",
       [&](Scene& t) {
         paint_square(t.under, 235, 235);
         t.doc->Invalidate(square);
       }},
      {"the whole document",
       [&](Scene& t) {
         paint_square(t.over, 235, 235);
         t.doc->Invalidate();
       }},
      {"an item redrawn with what lies behind it",
       [&](Scene& t) {
         paint_square(t.under, 235, 235);
         host_inval_floating_selection(t.doc, t.under);
       }},
      {"an item redrawn on its own",
       [&](Scene& t) {
         paint_square(t.over, 235, 235);
         host_floater_inval(t.over);
       }},
      {"every document",
       [&](Scene& t) {
         paint_square(t.doc, 235, 235);
         note_display_change(nullptr, nullptr);
       }},
      {"opacity", [](Scene& t) { t.under->opacity = 65535; }},
      {"composite method", [](Scene& t) { t.over->layer_composite_method = 0; }},
      {"a layer hidden", [](Scene& t) { t.over->flags |= kCruiserHidden; }},
      {"a layer moved",
       [](Scene& t) {
         t.under->origin_h = short(t.under->origin_h + 9);
         t.under->bounds.left = short(t.under->bounds.left + 9);
         t.under->bounds.right = short(t.under->bounds.right + 9);
       }},
      {"a layer added",
       [](Scene& t) {
         layer* l = add(t.doc, make_layer(220, 220, 60, 60, 0));
         paint_plane(l, [](int, int) { return 0x0000FF00u; });
       }},
      {"a layer removed",
       [](Scene& t) {
         remqueue(t.over);
         dispose_cruiser(t.over);
       }},
      {"the layers restacked",
       [](Scene& t) {
         remqueue(t.under);
         insqueue(t.doc->members.prev, t.under);
       }},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    document();
    CanvasTransforms const view = view_of(10.0 / 9.0, 0);
    Band before = shown(view);
    ASSERT_GT(kept()->TilesMade(), 0u);
    Scene scene{doc, under, over};
    c.change(scene);
    Band want = composited(view);
    ASSERT_FALSE(same_band(want, before)) << "the change shows nothing";
    Band got = shown(view);
    EXPECT_TRUE(same_band(got, want));
    delete doc;
    doc = nullptr;
  }
}

TEST_F(KeptCompositeTest, OnlyTheTilesOfANotedAreaAreMadeAfresh) {
  document();
  CanvasTransforms const view = view_at_100(0, 0);
  Band first = shown(view, Rect{0, 0, 480, 700});
  const uint64_t made = kept()->TilesMade();
  EXPECT_EQ(kept()->TilesKept(), 6);
  // One pixel inside tile (1, 1), away from its edges.
  set_pixel(doc, kColourPlane, 300, 300, 0x00FFFFFF);
  Rect r{300, 300, 301, 301};
  inval_picture_rect(doc, &r);
  Band second = shown(view, Rect{0, 0, 480, 700});
  EXPECT_EQ(kept()->TilesMade(), made + 1);
  Band want = composited(view, Rect{0, 0, 480, 700});
  EXPECT_TRUE(same_band(second, want));
  // A noted area on a tile's left or top edge makes both neighbours afresh: antialiased edges reach
  // a pixel past the area.
  Rect const edges[] = {{100, 240, 110, 241}, {240, 300, 241, 310}};
  for (Rect edge : edges) {
    const uint64_t before = kept()->TilesMade();
    inval_picture_rect(doc, &edge);
    shown(view, Rect{0, 0, 480, 700});
    EXPECT_EQ(kept()->TilesMade(), before + 2);
  }
}

}  // namespace
}  // namespace picturetest
