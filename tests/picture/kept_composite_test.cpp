// The kept composite of the document display: a redraw that samples the kept tiles shows what a
// redraw compositing every layer shows, at every zoom and turn; the tiles are made once and kept;
// and every kind of change to the document (noted areas, the whole document, layer settings, layers
// added, removed, moved or restacked) shows on the next redraw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "imaging_test_support.h"
#include "picture/display/DisplayArea.h"
#include "picture/display/DrawPicture.h"
#include "picture/display/KeptComposite.h"
#include "picture/display/RasterizeAveraging.h"
#include "picture/display/TileRasterizer.h"
#include "picture/hooks/DisplayChanges.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/RectOps.h"

namespace picturetest {
namespace {

constexpr short kMultiply = 11, kDissolve = 9;

uint32_t paper(int x, int y) { return uint32_t((x * 5) & 0xFF) << 16 | uint32_t((y * 3) & 0xFF) << 8 | 0x20; }
// Transparency in the top byte (0 opaque) varying with position, so that blends show.
uint32_t wash(int x, int y) {
  return uint32_t((x / 3 + y / 5) % 4) * 0x40000000u | uint32_t(x & 0xFF) << 8 | uint32_t(y & 0xFF);
}
uint32_t glaze(int x, int y) { return uint32_t((x + y) % 3) * 0x50000000u | uint32_t(x * 7 + y) << 4; }

CanvasTransforms view_of(double zoom, double degrees, int32_t centre_fraction = 0x8000, int centre_x = 250,
                         int centre_y = 240) {
  int32_t picture_centre[2] = {centre_x * 65536, centre_y * 65536};
  int32_t window_centre[2] = {80 * 65536 + centre_fraction, 60 * 65536 + centre_fraction};
  const double turn = degrees * M_PI / 180;
  int32_t matrix[4] = {
      int32_t(std::lround(std::cos(turn) * 65536)), int32_t(std::lround(-std::sin(turn) * 65536)),
      int32_t(std::lround(std::sin(turn) * 65536)), int32_t(std::lround(std::cos(turn) * 65536))};
  CanvasTransforms view;
  view.Init(picture_centre, window_centre, int32_t(std::lround(zoom * 65536)), matrix);
  return view;
}

// A window of 160 x 120 pixels that shows the document through `view`, its picture below `top`
// (rulers above it). It takes bands, or lets a redraw write its pixels straight when `straight`.
class TestWindow : public DisplayArea {
 public:
  static constexpr short kWidth = 160, kHeight = 120;
  TestWindow(canvas* doc, CanvasTransforms const& view, bool straight, short top = 0)
      : pixels(size_t(kWidth) * kHeight, 0xDEADBEEF),
        doc_(doc),
        view_(view),
        straight_(straight),
        top_(top) {}
  canvas* GetCanvas() const override { return doc_; }
  Rect GetContentRect() const override { return {0, 0, kHeight, kWidth}; }
  Rect GetImageRect() const override { return {top_, 0, kHeight, kWidth}; }
  CanvasTransforms const& GetTransforms() const override { return view_; }
  bool IsBrushLab() const override { return false; }
  bool HasWindow() const override { return true; }
  void CopyBand(uint32_t const* band_pixels, Rect const& band, Rect const& clip) const override {
    ++bands;
    Rect r;
    if (!sect_rect(band, clip, &r) || !sect_rect(r, GetContentRect(), &r)) return;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        pixels[size_t(y) * kWidth + size_t(x)] =
            band_pixels[size_t(y - band.top) * size_t(band.right - band.left) + size_t(x - band.left)] |
            0xFF000000u;
  }
  void Flush(Rect const&) const override {}
  bool StraightPixels(Rect const& clip, WindowPixels* out) const override {
    if (!straight_ || !sect_rect(clip, GetContentRect(), &out->writable)) return false;
    out->first = pixels.data() + size_t(out->writable.top) * kWidth + size_t(out->writable.left);
    out->stride = kWidth;
    return true;
  }
  void MarkWritten() const override { ++marked; }
  Band AsBand() const {
    Band b(GetContentRect());
    b.pixels = pixels;
    return b;
  }

  mutable std::vector<uint32_t> pixels;
  mutable int bands = 0, marked = 0;

 private:
  canvas* doc_;
  CanvasTransforms view_;
  bool straight_;
  short top_;
};

// Pending input for the abort test: a click waits from the `click`th look on (never when 0).
struct ClickAfter {
  static inline int looks = 0, click = 0;
  static PendingInput peek() {
    return ++looks >= click && click > 0 ? PendingInput::kOther : PendingInput::kNone;
  }
  static void install(int n) {
    looks = 0;
    click = n;
    view_abort_hooks().peek_input = peek;
  }
};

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
  // The document flattened: a copy without layers whose colour plane holds what the display shows
  // of the document at 100 %.
  canvas* flattened() {
    ScopedHook<int32_t> actual_size{doc->zoom, 0x10000};
    Band whole = composited(view_at_100(0, 0), Rect{0, 0, doc->height, doc->width});
    canvas* flat = make_document(doc->height, doc->width, 0);
    paint_plane(flat, [&](int x, int y) { return whole.at(x, y); });
    return flat;
  }
  // The band of the flattened document, composited.
  Band flat_composited(CanvasTransforms const& view, Rect r = Rect{0, 0, 120, 160}) {
    canvas* const layered = doc;
    doc = flattened();
    doc->zoom = layered->zoom;
    Band band = composited(view, r);
    delete doc;
    doc = layered;
    return band;
  }
  // The window a redraw of `picture_rect` (all when null) leaves.
  TestWindow redrawn(CanvasTransforms const& view, bool straight, Rect const* picture_rect = nullptr,
                     short top = 0) {
    TestWindow window(doc, view, straight, top);
    EXPECT_FALSE(draw_picture(window, picture_rect, nullptr));
    return window;
  }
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
    bool averaging;  // the averaged views show the composite averaged, as its flattened copy shows
    int centre_x = 250;
  } const cases[] = {
      {"100 %", 1, 0, 0, true},
      {"111 %", 10.0 / 9.0, 0, 0x8000, true},
      {"111 %, a centre just past a pixel", 10.0 / 9.0, 0, 7, true},
      {"400 %, an uneven centre", 4, 0, 0x1235, true},
      {"turned 30 degrees", 1, 30, 0x8000, true},
      {"150 %, turned 12 degrees", 1.5, 12, 0x7FD5, true},
      {"70 %", 0.7, 0, 0x8000, true},
      {"50 % without averaging", 0.5, 0, 0x8000, false},
      {"50 % averaged", 0.5, 0, 0x8000, true},
      {"60 % averaged", 0.6, 0, 0x8000, true},
      {"60 % averaged: blocks of three cut by the document's right edge", 0.6, 0, 0x8000, true, 690},
      {"25 % averaged, an uneven centre", 0.25, 0, 0x3001, true},
      {"30 % averaged, blocks of three, turned 20 degrees", 0.3, 20, 0x8000, true},
      {"12 % averaged, blocks of eight", 0.12, 0, 0x8000, true},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    document();
    ScopedHook<bool> averaging{rasterizer_settings().area_averaging, c.averaging};
    doc->zoom = int32_t(std::lround(c.zoom * 65536));
    CanvasTransforms const view = view_of(c.zoom, c.degrees, c.centre_fraction, c.centre_x);
    const bool reduced = c.averaging && c.zoom < 1 / 1.5;
    Band want = reduced ? flat_composited(view) : composited(view);
    Band first = shown(view);
    EXPECT_TRUE(same_band(first, want));
    const uint64_t made = kept() ? kept()->TilesMade() : 0;
    EXPECT_GT(made, 0u);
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
  // At 111 % from the whole tiles, at 50 % averaged from the reduced ones.
  for (const double zoom : {10.0 / 9.0, 0.5}) {
    ScopedHook<bool> averaging{rasterizer_settings().area_averaging, true};
    for (auto const& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << zoom);
      document();
      doc->zoom = int32_t(std::lround(zoom * 65536));
      CanvasTransforms const view = view_of(zoom, 0);
      Band before = shown(view);
      ASSERT_GT(kept()->TilesMade(), 0u);
      Scene scene{doc, under, over};
      c.change(scene);
      Band want = zoom < 1 ? flat_composited(view) : composited(view);
      ASSERT_FALSE(same_band(want, before)) << "the change shows nothing";
      Band got = shown(view);
      EXPECT_TRUE(same_band(got, want));
      delete doc;
      doc = nullptr;
    }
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

// A stroke's refresh: the dabs' rectangle painted into a layer and noted, then redrawn. Only that
// rectangle (a pixel wider all round, for antialiased edges) is composited again, not the tiles
// it meets; only the window pixels it maps to are written, and they show what compositing every
// layer shows.
TEST_F(KeptCompositeTest, AStrokesRefreshRedrawsOnlyTheDabsRectangleAtTheViewsScale) {
  struct Case {
    char const* what;
    double zoom;
    Rect dabs;
  } const cases[] = {
      {"100 %, inside a tile", 1, {250, 260, 266, 276}},
      {"100 %, across a tile's top edge", 1, {230, 280, 246, 296}},
      {"33 %, averaged, inside a tile", 1.0 / 3, {250, 260, 266, 276}},
      {"33 %, averaged, across a tile's left and top edges", 1.0 / 3, {229, 231, 245, 247}},
  };
  ScopedHook<bool> averaging{rasterizer_settings().area_averaging, true};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    document();
    doc->zoom = int32_t(std::lround(c.zoom * 65536));
    CanvasTransforms const view = view_of(c.zoom, 0);
    redrawn(view, false);
    uint64_t const made = kept()->PixelsMade();
    for (int y = c.dabs.top; y < c.dabs.bottom; ++y)
      for (int x = c.dabs.left; x < c.dabs.right; ++x)
        set_pixel(under, kColourPlane, y - under->origin_v, x - under->origin_h, 0x000080FF);
    Rect noted = c.dabs;
    inval_picture_rect(doc, &noted);
    TestWindow refreshed = redrawn(view, false, &c.dabs);
    long const wide = c.dabs.right - c.dabs.left + 2, high = c.dabs.bottom - c.dabs.top + 2;
    EXPECT_EQ(kept()->PixelsMade() - made, uint64_t(wide * high));
    // The window pixels of the rectangle: the view's centre (250, 240) at window (80.5, 60.5).
    auto window_x = [&](int x) { return (x - 250) * c.zoom + 80.5; };
    auto window_y = [&](int y) { return (y - 240) * c.zoom + 60.5; };
    Rect const mapped{short(std::floor(window_y(c.dabs.top))), short(std::floor(window_x(c.dabs.left))),
                      short(std::ceil(window_y(c.dabs.bottom))), short(std::ceil(window_x(c.dabs.right)))};
    // What compositing every layer shows (the flattened document, averaged, when zoomed out).
    Band want = c.zoom < 1 ? flat_composited(view) : composited(view);
    int written = 0;
    for (int y = 0; y < TestWindow::kHeight; ++y) {
      for (int x = 0; x < TestWindow::kWidth; ++x) {
        uint32_t const p = refreshed.pixels[size_t(y) * TestWindow::kWidth + size_t(x)];
        if (p == 0xDEADBEEF) continue;
        ++written;
        EXPECT_TRUE(y >= mapped.top && y < mapped.bottom && x >= mapped.left && x < mapped.right)
            << "written at " << x << ", " << y;
        EXPECT_EQ(p, want.at(x, y) | 0xFF000000u) << x << ", " << y;
      }
    }
    EXPECT_GT(written, 0);
    delete doc;
    doc = nullptr;
  }
}

// Averaging the composite and compositing each plane averaged agree where every plane is even
// across each averaging block: planes painted in 12 x 12 squares, layers standing on that grid. Off
// the grid they differ, and the view shows the composite averaged.
TEST_F(KeptCompositeTest, AveragedViewsAgreeWithEachLayerAveragedWhereLayersLieOnTheBlockGrid) {
  auto squares = [](uint32_t (*rule)(int, int)) {
    return [rule](int x, int y) { return rule(x / 12 * 12, y / 12 * 12); };
  };
  struct Case {
    char const* what;
    double zoom;
    short left;  // the upper layer's left edge
    bool agree;
  } const cases[] = {
      {"50 %: blocks of two", 0.5, 36, true},
      {"60 %: blocks of three into two", 0.6, 36, true},
      {"25 %: blocks of four", 0.25, 36, true},
      {"30 %: blocks of three", 0.3, 36, true},
      {"50 %, a layer a pixel off the grid", 0.5, 37, false},
  };
  ScopedHook<bool> averaging{rasterizer_settings().area_averaging, true};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    doc = make_document(480, 696, 0);
    paint_plane(doc, squares(paper));
    under = add(doc, make_layer(96, 144, 300, 408, 0));
    paint_plane(under, squares(wash));
    under->opacity = 32768;
    over = add(doc, make_layer(192, c.left, 252, 600, 0));
    paint_plane(over, squares(glaze));
    over->layer_composite_method = kMultiply;
    doc->zoom = int32_t(std::lround(c.zoom * 65536));
    CanvasTransforms const view = view_of(c.zoom, 0, 0x8000, 348, 240);
    Band each = composited(view);
    Band got = shown(view);
    EXPECT_GT(kept()->TilesMade(), 0u);
    EXPECT_EQ(same_band(got, each), c.agree);
    Band flat = flat_composited(view);
    EXPECT_TRUE(same_band(got, flat));
    delete doc;
    doc = nullptr;
  }
}

// A view sampled straight into the window leaves the window as the band drawing does: the same
// pixels within the picture's part of the window, margins in the window background, rulers
// untouched.
TEST_F(KeptCompositeTest, AViewWrittenStraightIntoTheWindowShowsWhatBandsShow) {
  Rect const part{230, 200, 262, 290};
  struct Case {
    char const* what;
    double zoom, degrees;
    int32_t centre_fraction;
    int centre_x, centre_y;  // the picture point at the window's centre
    Rect const* picture_rect;
    short rulers;
  } const cases[] = {
      {"100 %", 1, 0, 0, 250, 240, nullptr, 0},
      {"111 %", 10.0 / 9.0, 0, 0x8000, 250, 240, nullptr, 0},
      {"111 %, a centre just past a pixel, the document's corner", 10.0 / 9.0, 0, 7, 20, 30, nullptr, 0},
      {"400 %, an uneven centre on a tile corner", 4, 0, 0x1235, 240, 240, nullptr, 0},
      {"250 %, the far corner, rulers", 2.5, 0, 0x4000, 690, 470, nullptr, 16},
      {"100 %, the picture's first row on the window's first", 1, 0, 0, 250, 60, nullptr, 0},
      {"100 %, the picture's first row just below the rulers", 1, 0, 0, 250, 44, nullptr, 16},
      {"turned 90 degrees, whole-pixel positions on tile edges", 1, 90, 0, 240, 240, nullptr, 0},
      {"turned -90 degrees, whole-pixel positions on tile edges", 1, -90, 0, 240, 240, nullptr, 0},
      {"turned 30 degrees", 1, 30, 0x8000, 250, 240, nullptr, 0},
      {"turned 30 degrees at the corner", 1, 30, 0x8000, 10, 10, nullptr, 0},
      {"150 %, turned -100 degrees, rulers", 1.5, -100, 0x7FD5, 480, 240, nullptr, 16},
      {"70 %: margins all round", 0.7, 0, 0x8000, 350, 240, nullptr, 0},
      {"111 %, a part redrawn", 10.0 / 9.0, 0, 0x8000, 250, 240, &part, 0},
      {"turned 12 degrees, a part redrawn", 1, 12, 0x8000, 250, 240, &part, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    document();
    doc->zoom = int32_t(std::lround(c.zoom * 65536));
    CanvasTransforms const view = view_of(c.zoom, c.degrees, c.centre_fraction, c.centre_x, c.centre_y);
    TestWindow want = [&] {
      ScopedHook<bool> off{rasterizer_settings().keep_composite, false};
      return redrawn(view, false, c.picture_rect, c.rulers);
    }();
    TestWindow got = redrawn(view, true, c.picture_rect, c.rulers);
    EXPECT_EQ(got.bands, 0);
    EXPECT_EQ(got.marked, 1);
    Band g = got.AsBand(), w = want.AsBand();
    EXPECT_TRUE(same_band(g, w));
    delete doc;
    doc = nullptr;
  }
  // An averaged view goes band by band, from the reduced tiles.
  document();
  ScopedHook<bool> averaging{rasterizer_settings().area_averaging, true};
  doc->zoom = 0x8000;
  TestWindow halved = redrawn(view_of(0.5, 0), true);
  EXPECT_GT(halved.bands, 0);
  Band flat(TestWindow(doc, view_of(0.5, 0), false).GetContentRect());
  flat = flat_composited(view_of(0.5, 0), flat.rect);
  for (uint32_t& p : flat.pixels) p |= 0xFF000000u;
  Band h = halved.AsBand();
  EXPECT_TRUE(same_band(h, flat));
}

// A view at `zoom` that shows the document's corner at the window's.
CanvasTransforms view_from_corner(double zoom) {
  int32_t const corner[2] = {0, 0};
  int32_t const unit[4] = {0x10000, 0, 0, 0x10000};
  CanvasTransforms view;
  view.Init(corner, corner, int32_t(std::lround(zoom * 65536)), unit);
  return view;
}

// Blank paper: the tiles a layer does not reach hold one value and read one buffer of it, and show
// what tiles of their own would show, before and after a dab reaches one and when the dab is painted
// over with the paper again.
TEST_F(KeptCompositeTest, TilesOfOneValueShowWhatTilesOfTheirOwnShow) {
  constexpr uint32_t kPaper = 0x00D0E0F0;
  struct Case {
    char const* what;
    double zoom;
    int levels;  // the levels kept: whole tiles, and reduced ones when zoomed out
  } const cases[] = {
      {"100 %", 1, 1},
      {"50 % averaged", 0.5, 2},
      {"25 % averaged", 0.25, 2},
  };
  ScopedHook<bool> averaging{rasterizer_settings().area_averaging, true};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    doc = make_document(480, 700, kPaper);
    layer* l = add(doc, make_layer(20, 20, 100, 100, 0));
    paint_plane(l, glaze);
    doc->zoom = int32_t(std::lround(c.zoom * 65536));
    CanvasTransforms const view = view_from_corner(c.zoom);
    Rect const all{0, 0, short(std::ceil(480 * c.zoom)), short(std::ceil(700 * c.zoom))};
    auto want = [&] { return c.zoom < 1 ? flat_composited(view, all) : composited(view, all); };
    Band first = shown(view, all), expected = want();
    EXPECT_TRUE(same_band(first, expected));
    // Six tiles, five of them blank: the five read one buffer.
    EXPECT_EQ(kept()->UniformTilesKept(), 5 * c.levels);
    // The painted tile's own pixels at each level, and one buffer of the paper.
    long const side = c.levels == 1 ? 0 : reduced_side(reduced_level(doc->zoom));
    EXPECT_EQ(kept()->WordsKept(), 2L * kTileWords + side * side);
    // A dab on blank tile (2, 1), then the paper again.
    for (uint32_t const colour : {0x000080FFu, kPaper}) {
      SCOPED_TRACE(colour == kPaper ? "painted over" : "a dab");
      for (int y = 300; y < 310; ++y)
        for (int x = 600; x < 610; ++x) set_pixel(doc, kColourPlane, y, x, colour);
      Rect dab{300, 600, 310, 610};
      inval_picture_rect(doc, &dab);
      Band got = shown(view, all), now = want();
      EXPECT_TRUE(same_band(got, now));
      EXPECT_EQ(kept()->UniformTilesKept(), (colour == kPaper ? 5 : 4) * c.levels);
    }
    delete doc;
    doc = nullptr;
  }
}

// A zoomed-out view keeps the reduced tiles and only kMostSources whole ones; a stroke's refresh on a
// tile whose whole tile went makes it again first, and back at 100 % the whole tiles are made again
// with the pixels they had.
TEST_F(KeptCompositeTest, WholeTilesGoOnceReducedAndComeBackTheSame) {
  ScopedHook<bool> averaging{rasterizer_settings().area_averaging, true};
  constexpr short kHigh = 6 * kTileSide, kWide = 8 * kTileSide;  // 48 tiles
  doc = make_document(kHigh, kWide, 0);
  paint_plane(doc, paper);
  over = add(doc, make_layer(100, 130, 1200, 1700, 0));
  paint_plane(over, glaze);
  over->layer_composite_method = kMultiply;
  Rect const whole{0, 0, kHigh, kWide};
  doc->zoom = 0x10000;
  Band before = shown(view_from_corner(1), whole);
  EXPECT_EQ(kept()->WholeTilesKept(), 48);

  doc->zoom = 0x4000;
  CanvasTransforms const quarter = view_from_corner(0.25);
  Rect const reduced{0, 0, kHigh / 4, kWide / 4};
  Band zoomed = shown(quarter, reduced), flat = flat_composited(quarter, reduced);
  EXPECT_TRUE(same_band(zoomed, flat));
  EXPECT_EQ(kept()->WholeTilesKept(), KeptComposite::kMostSources);
  EXPECT_EQ(kept()->TilesKept(), 48 + KeptComposite::kMostSources);
  // A dab on tile (0, 0), the first made and the first to go.
  for (int y = 50; y < 60; ++y)
    for (int x = 50; x < 60; ++x) set_pixel(doc, kColourPlane, y, x, 0x000080FF);
  Rect dab{50, 50, 60, 60};
  inval_picture_rect(doc, &dab);
  Band refreshed = shown(quarter, reduced), flat_now = flat_composited(quarter, reduced);
  EXPECT_TRUE(same_band(refreshed, flat_now));
  for (int y = 50; y < 60; ++y)
    for (int x = 50; x < 60; ++x) set_pixel(doc, kColourPlane, y, x, paper(x, y));
  inval_picture_rect(doc, &dab);
  shown(quarter, reduced);

  doc->zoom = 0x10000;
  Band after = shown(view_from_corner(1), whole);
  EXPECT_TRUE(same_band(after, before));
  EXPECT_EQ(kept()->WholeTilesKept(), 48);
}

// A click stops a redraw between the kept tiles it makes, as it stops the band drawing between the
// tiles it draws: the tiles made stay kept, the rest waits for the next redraw.
TEST_F(KeptCompositeTest, AClickStopsTheMakingOfTilesBetweenTiles) {
  // Band by band: two tiles made and drawn, the other four collected.
  document();
  CanvasTransforms const view = view_at_100(0, 0);
  Rect const whole{0, 0, 480, 700};
  Band want = composited(view, whole);
  ClickAfter::install(3);
  Band got(whole);
  PixelRegion undrawn;
  std::fill(got.pixels.begin(), got.pixels.end(), window_background_color);
  EXPECT_TRUE(doc->Image(got.pixels.data(), whole, view, false, &undrawn, doc));
  EXPECT_EQ(kept()->TilesMade(), 2u);
  for (int ty = 0; ty < 2; ++ty) {
    for (int tx = 0; tx < 3; ++tx) {
      const bool drawn = ty == 0 && tx < 2;
      const int x = tx * 240 + 100, y = ty * 240 + 120;
      SCOPED_TRACE(testing::Message() << "tile " << tx << ", " << ty);
      EXPECT_EQ(undrawn.Contains(short(y), short(x)), !drawn);
      EXPECT_EQ(got.at(x, y), drawn ? want.at(x, y) : window_background_color);
    }
  }
  ClickAfter::install(0);
  Band next = shown(view, whole);
  EXPECT_TRUE(same_band(next, want));
  EXPECT_EQ(kept()->TilesMade(), 6u);

  // Straight into the window: nothing is written, the picture's part of the window is collected.
  delete doc;
  document();
  doc->zoom = 0x10000;
  CanvasTransforms const turned = view_of(1, 30);
  ClickAfter::install(2);
  TestWindow window(doc, turned, true, 16);
  PixelRegion left_undrawn;
  EXPECT_TRUE(draw_picture(window, nullptr, &left_undrawn));
  EXPECT_EQ(kept()->TilesMade(), 1u);
  EXPECT_EQ(window.marked, 0);
  EXPECT_TRUE(
      std::all_of(window.pixels.begin(), window.pixels.end(), [](uint32_t p) { return p == 0xDEADBEEF; }));
  for (auto [x, y] : {std::pair{0, 16}, {159, 119}, {80, 60}})
    EXPECT_TRUE(left_undrawn.Contains(short(y), short(x))) << x << ", " << y;
  EXPECT_FALSE(left_undrawn.Contains(15, 80)) << "the rulers are not the picture's";
  ClickAfter::install(0);
  PixelRegion none;
  EXPECT_FALSE(draw_picture(window, nullptr, &none));
  TestWindow banded = [&] {
    ScopedHook<bool> off{rasterizer_settings().keep_composite, false};
    return redrawn(turned, false, nullptr, 16);
  }();
  Band g = window.AsBand(), w = banded.AsBand();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < TestWindow::kWidth; ++x) g.at(x, y) = w.at(x, y);  // the rulers' rows, unwritten
  EXPECT_TRUE(same_band(g, w));
}

}  // namespace
}  // namespace picturetest
