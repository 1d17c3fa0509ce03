// Band imaging at 100 %: the document's tiles, layers over and beside it, the drag displacement,
// wet paint, onion skin and an interrupted redraw. Every expected band is built here, pixel by
// pixel, from where each window pixel lands in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "imaging_test_support.h"
#include "picture/records/DigitalWet.h"

namespace picturetest {
namespace {

// Distinct opaque colours, so that a pixel taken from the wrong place shows.
uint32_t doc_pixel(int x, int y) {
  return uint32_t((x * 3) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 | 0x40;
}
uint32_t layer_pixel(int x, int y) { return 0xA00000u | uint32_t(x & 0xFF) << 8 | uint32_t(y & 0xFF); }

bool inside(Rect const& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

class BandImaging : public ImagingTest {
 protected:
  canvas* document(short h, short w) {
    doc = make_document(h, w, 0);
    paint_plane(doc, doc_pixel);
    return doc;
  }
  layer* opaque_layer(short top, short left, short h, short w) {
    layer* l = add(doc, make_layer(top, left, h, w, 0));
    paint_plane(l, layer_pixel);
    return l;
  }
  // The window pixel's document pixel under a view shifted by (dx, dy), with the layers given as
  // bounds in stacking order (bottom first); background outside the document.
  std::function<uint32_t(int, int)> composed(int dx, int dy, std::vector<Rect> layers, bool hidden = false) {
    return [=, this](int x, int y) {
      int px = x - dx, py = y - dy;
      if (!inside(Rect{0, 0, doc->height, doc->width}, px, py)) return window_background_color;
      uint32_t out = hidden ? checker_at(x, y) : doc_pixel(px, py);
      for (Rect const& b : layers)
        if (inside(b, px, py)) out = layer_pixel(px - b.left, py - b.top);
      return out;
    };
  }
  bool image(Band& band, CanvasTransforms const& view, PixelRegion* undrawn = nullptr, bool aborted = false) {
    return doc->Image(band.pixels.data(), band.rect, view, aborted, undrawn, doc);
  }
};

TEST_F(BandImaging, ABandOutsideThePictureShowsOnlyTheBackground) {
  document(100, 120);
  Band got(Rect{0, 0, 20, 30}), want(Rect{0, 0, 20, 30});
  EXPECT_FALSE(image(got, view_at_100(1000, 0)));
  want.fill([](int, int) { return window_background_color; });
  EXPECT_TRUE(same_band(got, want));
}

TEST_F(BandImaging, DocumentAndLayersInPlace) {
  struct Case {
    char const* what;
    bool hidden;
    Rect layer;  // document position and size of one opaque layer
    int dx, dy;  // the view's shift
  } const cases[] = {
      {"layer inside", false, {20, 30, 60, 80}, 5, 7},
      {"hidden document under a layer", true, {20, 30, 60, 80}, 5, 7},
      {"layer over the top right edge", false, {-10, 100, 30, 150}, 3, 12},
      {"layer over the bottom left edge", false, {70, -20, 140, 40}, 9, 2},
      {"layer across tile edges", false, {230, 230, 250, 250}, 0, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    document(c.layer.top >= 200 ? 300 : 100, c.layer.left >= 200 ? 300 : 120);
    if (c.hidden) doc->flags |= kCruiserHidden;
    opaque_layer(c.layer.top, c.layer.left, short(c.layer.bottom - c.layer.top),
                 short(c.layer.right - c.layer.left));
    Rect r{0, 0, short(doc->height + 20), short(doc->width + 25)};
    Band got(r), want(r);
    EXPECT_FALSE(image(got, view_at_100(c.dx, c.dy)));
    // Only the layer's part inside the document shows.
    want.fill(composed(c.dx, c.dy, {c.layer}, c.hidden));
    EXPECT_TRUE(same_band(got, want));
    delete doc;
    doc = nullptr;
  }
}

TEST_F(BandImaging, SelectedLayersFollowTheDragDisplacement) {
  document(100, 120);
  layer* dragged = opaque_layer(10, 10, 20, 30);
  opaque_layer(60, 60, 20, 30);
  dragged->selected = true;
  drag_delta_x = 5;
  drag_delta_y = 3;
  Band got(Rect{0, 0, 100, 120}), want(Rect{0, 0, 100, 120});
  image(got, view_at_100(0, 0));
  want.fill(composed(0, 0, {Rect{13, 15, 33, 45}, Rect{60, 60, 80, 90}}));
  EXPECT_TRUE(same_band(got, want));
}

TEST_F(BandImaging, LayerSpansAsWideAsAWideBandAtHighZoom) {
  // At 800 % one layer row covers 1,600 window pixels: the scratch row takes the whole span.
  document(50, 220);
  opaque_layer(5, 10, 20, 200);
  int32_t centre[2] = {0, 0}, identity[4] = {0x10000, 0, 0, 0x10000};
  CanvasTransforms view;
  view.Init(centre, centre, 8 * 0x10000, identity);
  doc->zoom = 8 * 0x10000;
  Rect const r{40, 0, 48, 1700};  // window rows 40..47 show picture row 5
  Band got(r), want(r);
  image(got, view);
  want.fill([&](int x, int y) {
    int px = x / 8, py = y / 8;
    if (px >= doc->width) return window_background_color;
    return px >= 10 && px < 210 ? layer_pixel(px - 10, py - 5) : doc_pixel(px, py);
  });
  EXPECT_TRUE(same_band(got, want));
}

TEST_F(BandImaging, DepthBandsStartFlatAndAHiddenDocumentAddsNothing) {
  document(100, 120);
  ASSERT_TRUE(make_picture_plane(doc, kDepthPlane, 0x00123456, kTileDataColour));
  doc->flags |= kCruiserHidden;
  Rect const r{0, 0, 100, 140};
  Band got(r), want(r);
  EXPECT_FALSE(doc->ImageDepth(got.pixels.data(), r, view_at_100(0, 0), false, nullptr, doc));
  want.fill([](int, int) { return 0xFF080000u; });
  EXPECT_TRUE(same_band(got, want));
}

// Wet paint stands for the colour where the wet plane holds a value: a layer's shows opaque.
class ReplacingWet : public DigitalWet {
 public:
  bool AllDry() const override { return false; }
  void ApplyWetPaint(uint32_t* colour, uint32_t* wet, long n, long) override {
    for (long i = 0; i < n; ++i)
      if (wet[i]) colour[i] = (colour[i] & 0xFF000000u) | (wet[i] & 0x00FFFFFFu);
  }
  void ApplyWetPaintLayer(uint32_t* colour, uint32_t* wet, long n, long) override {
    for (long i = 0; i < n; ++i)
      if (wet[i]) colour[i] = wet[i] & 0x00FFFFFFu;
  }
  Rect GetWetRect() const override { return wet_rect; }
  Rect wet_rect{0, 0, 0, 0};
};

uint32_t wet_pixel(int x, int y) { return 0x1000FF00u | (uint32_t(x + y) & 0xFF); }

TEST_F(BandImaging, WetPaintShowsWhileTheColourPlaneStaysDry) {
  struct Case {
    char const* what;
    bool on_layer;
  } const cases[] = {{"document", false}, {"layer", true}};
  ReplacingWet wet;
  Rect const stroke{30, 40, 50, 90};  // in the painted picture's own coordinates
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    document(100, 120);
    picture* painted = doc;
    Rect at{20, 10, 70, 110};
    if (c.on_layer)
      painted = opaque_layer(at.top, at.left, short(at.bottom - at.top), short(at.right - at.left));
    ASSERT_TRUE(make_picture_plane(painted, kWetPlane, 0, kTileDataColour));
    for (int y = stroke.top; y < stroke.bottom; ++y)
      for (int x = stroke.left; x < stroke.right; ++x) set_pixel(painted, kWetPlane, y, x, wet_pixel(x, y));
    painted->digital_wet = &wet;
    std::vector<uint32_t> colour_before(size_t(painted->height) * size_t(painted->width));
    Rect const whole{0, 0, painted->height, painted->width};
    painted->color_db->pb_get_rect(&whole, colour_before.data());

    Band got(Rect{0, 0, 100, 120}), want(Rect{0, 0, 100, 120});
    image(got, view_at_100(0, 0));
    auto base = composed(0, 0, c.on_layer ? std::vector<Rect>{at} : std::vector<Rect>{});
    int oh = c.on_layer ? at.left : 0, ov = c.on_layer ? at.top : 0;
    want.fill([&](int x, int y) {
      int lx = x - oh, ly = y - ov;
      if (!inside(stroke, lx, ly)) return base(x, y);
      return wet_pixel(lx, ly) & 0x00FFFFFFu;  // opaque on a layer; the document's mask byte is 0
    });
    EXPECT_TRUE(same_band(got, want));

    std::vector<uint32_t> colour_after(colour_before.size());
    painted->color_db->pb_get_rect(&whole, colour_after.data());
    EXPECT_EQ(colour_after, colour_before) << "the colour plane changed";
    painted->digital_wet = nullptr;
    delete doc;
    doc = nullptr;
  }
}

// The onion skin's blend of a document pixel with two earlier frames: per byte, half the
// document's plus both frames', at most 255.
uint32_t traced(uint32_t d, uint32_t f1, uint32_t f2) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = ((d >> shift) & 0xFF) / 2 + ((f1 >> shift) & 0xFF) + ((f2 >> shift) & 0xFF);
    out |= std::min(sum, 255u) << shift;
  }
  return out;
}

TEST_F(BandImaging, OnionSkinBlendsEachTileWithTheEarlierFrames) {
  document(100, 250);  // two tiles across
  layer* frame1 = make_picture_scrap(100, 250, 0);
  layer* frame2 = make_picture_scrap(100, 250, 0);
  paint_plane(frame1, [](int x, int y) { return uint32_t(x & 0x3F) << 16 | uint32_t(y & 0x7F); });
  paint_plane(frame2, [](int x, int y) { return uint32_t(y & 0xFF) << 8 | uint32_t(x & 0xFF); });
  static picture* frames[2];
  frames[0] = frame1;
  frames[1] = frame2;
  band_imaging_hooks().tracing_frames = [](canvas*, picture* out[kMaxTracedFrames]) -> short {
    out[0] = frames[0];
    out[1] = frames[1];
    return 3;
  };
  HostLog::tracing = true;
  Band got(Rect{0, 0, 100, 250}), want(Rect{0, 0, 100, 250});
  image(got, view_at_100(0, 0));
  want.fill([&](int x, int y) {
    return traced(doc_pixel(x, y), uint32_t(x & 0x3F) << 16 | uint32_t(y & 0x7F),
                  uint32_t(y & 0xFF) << 8 | uint32_t(x & 0xFF));
  });
  EXPECT_TRUE(same_band(got, want));

  // Without tracing paper the frames are not traced.
  HostLog::tracing = false;
  image(got, view_at_100(0, 0));
  want.fill(composed(0, 0, {}));
  EXPECT_TRUE(same_band(got, want));
  dispose_picture(frame1);
  dispose_picture(frame2);
}

// Pending input, as the queue would show it to the abort test.
struct QueueScript {
  static inline std::vector<PendingInput> pending;
  static inline int peeks = 0;
  static inline int spaces_dropped = 0;
  static inline bool typing = false;
  static void install(std::vector<PendingInput> script) {
    pending = std::move(script);
    peeks = spaces_dropped = 0;
    typing = false;
    view_abort_hooks().peek_input = [] {
      PendingInput in = size_t(peeks) < pending.size() ? pending[size_t(peeks)] : pending.back();
      ++peeks;
      return in;
    };
    view_abort_hooks().drop_space_key = [] { ++spaces_dropped; };
    view_abort_hooks().typing_text = [] { return typing; };
  }
};

TEST_F(BandImaging, AClickMidRedrawLeavesTheRestUndrawnAndCollected) {
  document(480, 720);  // tiles: two rows of three
  Rect const whole{0, 0, 480, 720};
  // Two tiles are drawn, then a click waits.
  QueueScript::install({PendingInput::kNone, PendingInput::kNone, PendingInput::kOther});
  PixelRegion undrawn;
  Band got(whole);
  EXPECT_TRUE(image(got, view_at_100(0, 0), &undrawn));
  for (int ty = 0; ty < 2; ++ty) {
    for (int tx = 0; tx < 3; ++tx) {
      bool drawn = ty == 0 && tx < 2;
      int x = tx * 240 + 120, y = ty * 240 + 120;  // the middle of the tile
      SCOPED_TRACE(testing::Message() << "tile " << tx << ", " << ty);
      EXPECT_EQ(undrawn.Contains(short(y), short(x)), !drawn);
      EXPECT_EQ(got.at(x, y), drawn ? doc_pixel(x, y) : window_background_color);
    }
  }

  // A later band of the same redraw draws nothing and collects all it covers.
  PixelRegion later;
  Band again(whole);
  EXPECT_TRUE(image(again, view_at_100(0, 0), &later, true));
  EXPECT_TRUE(
      std::all_of(again.pixels.begin(), again.pixels.end(), [](uint32_t p) { return p == 0xDEADBEEF; }));
  for (int y : {10, 250, 470})
    for (int x : {10, 300, 710}) EXPECT_TRUE(later.Contains(short(y), short(x))) << x << ", " << y;

  // Without a region to collect into there is no abort test.
  Band plain(whole), want(whole);
  QueueScript::install({PendingInput::kOther});
  EXPECT_FALSE(image(plain, view_at_100(0, 0)));
  EXPECT_EQ(QueueScript::peeks, 0);
  want.fill(composed(0, 0, {}));
  EXPECT_TRUE(same_band(plain, want));
}

TEST_F(BandImaging, PendingSpacesAreDroppedUnlessTextIsTyped) {
  struct Case {
    char const* what;
    bool typing;
    bool stops;
    int dropped;
  } const cases[] = {{"hand-tool spaces", false, false, 2}, {"typing", true, true, 0}};
  document(100, 120);
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    QueueScript::install({PendingInput::kSpaceKey, PendingInput::kSpaceKey, PendingInput::kNone});
    QueueScript::typing = c.typing;
    PixelRegion undrawn;
    Band got(Rect{0, 0, 100, 120});
    EXPECT_EQ(image(got, view_at_100(0, 0), &undrawn), c.stops);
    EXPECT_EQ(QueueScript::spaces_dropped, c.dropped);
    EXPECT_EQ(undrawn.Empty(), !c.stops);
  }
}

TEST_F(BandImaging, WetPaintBeyondALayersBoundsStillShows) {
  ReplacingWet wet;
  document(100, 120);
  layer* l = opaque_layer(20, 10, 60, 100);
  l->bounds = {20, 10, 30, 20};  // the dry paint covers only a corner
  Rect const stroke{35, 50, 45, 80};
  ASSERT_TRUE(make_picture_plane(l, kWetPlane, 0, kTileDataColour));
  for (int y = stroke.top; y < stroke.bottom; ++y)
    for (int x = stroke.left; x < stroke.right; ++x) set_pixel(l, kWetPlane, y, x, wet_pixel(x, y));
  l->digital_wet = &wet;
  Rect const r{55, 60, 65, 90};  // exactly the stroke, in window and document pixels
  struct Case {
    char const* what;
    Rect wet_rect;
    bool shows;
  } const cases[] = {{"the wet area is known", stroke, true}, {"no wet area", {0, 0, 0, 0}, false}};
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    wet.wet_rect = c.wet_rect;
    Band got(r), want(r);
    image(got, view_at_100(0, 0));
    want.fill(
        [&](int x, int y) { return c.shows ? wet_pixel(x - 10, y - 20) & 0x00FFFFFFu : doc_pixel(x, y); });
    EXPECT_TRUE(same_band(got, want));
  }
  l->digital_wet = nullptr;
}

// Magnified and unturned, window rows repeat: a row is drawn once and copied down. Whatever the
// zoom, the layers' methods and the view's fraction, the band must show what bands of one row show
// (a band's first row never repeats).
TEST_F(BandImaging, RepeatedRowsShowWhatOneRowBandsShow) {
  struct Case {
    char const* what;
    double zoom, degrees;
    int32_t centre_fraction;  // of the window centre, 1/65536 pixel
    short top_method;         // the upper layer's composite method
    bool hidden;
  } const cases[] = {
      {"400 %", 4.0, 0, 0x8000, 0, false},
      {"250 %", 2.5, 0, 0x8000, 0, false},
      {"111 %", 10.0 / 9.0, 0, 0x8000, 0, false},
      {"400 %, multiplying", 4.0, 0, 0, 11, false},
      {"300 %, an uneven centre", 3.0, 0, 0x1235, 0, false},
      // Row positions that are not whole fixed units: the exact position of one row lies just
      // short of a picture row, and the row must land on the same side in every tile and band.
      {"300 %, a centre just short of a pixel", 3.0, 0, 0xFFD6, 0, false},
      {"250 %, a centre just short of a half pixel", 2.5, 0, 0x7FD6, 0, false},
      {"111 %, a centre just past a pixel", 10.0 / 9.0, 0, 7, 0, false},
      {"111 %, multiplying, a centre just past a pixel", 10.0 / 9.0, 0, 20, 11, false},
      {"150 %, turned, an uneven centre", 1.5, 12, 0x7FD5, 0, false},
      // Without repeated rows every row is walked: the walks must agree row by row.
      {"300 %, dissolving, a centre just short of a pixel", 3.0, 0, 0xFFD6, 9, false},
      {"300 %, hidden document, a centre just short of a pixel", 3.0, 0, 0xFFD6, 0, true},
      {"250 %, dissolving, a centre just short of a half pixel", 2.5, 0, 0x7FD6, 9, false},
      {"111 %, dissolving, a centre just past a pixel", 10.0 / 9.0, 0, 7, 9, false},
      {"400 %, dissolving", 4.0, 0, 0x8000, 9, false},
      {"400 %, hidden document", 4.0, 0, 0x8000, 0, true},
      {"200 %, turned", 2.0, 30, 0x8000, 0, false},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    document(300, 300);
    if (c.hidden) doc->flags |= kCruiserHidden;
    layer* under = add(doc, make_layer(10, 20, 200, 150, 0));
    paint_plane(under,
                [](int x, int y) { return uint32_t((x / 3 + y / 5) % 4) * 0x40000000u | layer_pixel(x, y); });
    under->opacity = 32768;
    layer* over = add(doc, make_layer(95, 5, 120, 250, 0));
    paint_plane(over,
                [](int x, int y) { return uint32_t((x + y) % 3) * 0x50000000u | uint32_t(x * 7 + y) << 4; });
    over->layer_composite_method = c.top_method;
    int32_t picture_centre[2] = {100 * 65536, 90 * 65536};
    int32_t window_centre[2] = {60 * 65536 + c.centre_fraction, 45 * 65536 + c.centre_fraction};
    const double turn = c.degrees * M_PI / 180;
    int32_t matrix[4] = {
        int32_t(std::lround(std::cos(turn) * 65536)), int32_t(std::lround(-std::sin(turn) * 65536)),
        int32_t(std::lround(std::sin(turn) * 65536)), int32_t(std::lround(std::cos(turn) * 65536))};
    CanvasTransforms view;
    view.Init(picture_centre, window_centre, int32_t(c.zoom * 65536), matrix);
    Rect const r{0, 0, 90, 130};
    Band whole(r), rows(r);
    EXPECT_FALSE(image(whole, view));
    for (short y = r.top; y < r.bottom; ++y) {
      Band one(Rect{y, r.left, short(y + 1), r.right});
      EXPECT_FALSE(image(one, view));
      std::copy(one.pixels.begin(), one.pixels.end(), &rows.at(r.left, y));
    }
    EXPECT_TRUE(same_band(whole, rows));
    delete doc;
    doc = nullptr;
  }
}

// A window row above the view's centre whose exact position lies less than a fixed unit short of a
// picture row: rounded towards the centre it would land on the next picture row. The rows found to
// repeat must be those the walk shows: the band equals the band drawn one row at a time. Such views
// are rare; the first centre that gives one is searched for at each zoom.
TEST_F(BandImaging, RepeatedRowsAboveTheCentreLandWhereTheWalkLands) {
  document(300, 300);
  layer* over = add(doc, make_layer(95, 5, 120, 250, 0));
  paint_plane(over,
              [](int x, int y) { return uint32_t((x + y) % 3) * 0x50000000u | uint32_t(x * 7 + y) << 4; });
  Rect const r{0, 0, 44, 130};  // every row above the centre
  auto view_of = [](double zoom, int32_t fraction) {
    int32_t picture_centre[2] = {100 * 65536, 90 * 65536};
    int32_t window_centre[2] = {60 * 65536 + fraction, 45 * 65536 + fraction};
    int32_t identity[4] = {0x10000, 0, 0, 0x10000};
    CanvasTransforms view;
    view.Init(picture_centre, window_centre, int32_t(zoom * 65536), identity);
    return view;
  };
  // Whether rounding towards the centre and rounding down put a row on different picture rows.
  auto has_boundary_row = [&](CanvasTransforms const& view) {
    for (short y = r.top; y < r.bottom; ++y) {
      Point const p{y, 0};
      int32_t exact[2], towards_centre[2];
      view.window_pixel_to_picture_sample(&p, exact);
      view.window_point_to_picture_fixed(&p, towards_centre);
      if (exact[1] >> 16 != towards_centre[1] >> 16) return true;
    }
    return false;
  };
  for (double zoom : {3.0, 2.5, 10.0 / 9.0}) {
    int32_t fraction = 0;
    while (fraction < 0x10000 && !has_boundary_row(view_of(zoom, fraction))) ++fraction;
    SCOPED_TRACE(testing::Message() << zoom * 100 << " %, centre fraction " << fraction);
    ASSERT_LT(fraction, 0x10000) << "no centre gives such a row";
    CanvasTransforms const view = view_of(zoom, fraction);
    Band whole(r), rows(r);
    EXPECT_FALSE(image(whole, view));
    for (short y = r.top; y < r.bottom; ++y) {
      Band one(Rect{y, r.left, short(y + 1), r.right});
      EXPECT_FALSE(image(one, view));
      std::copy(one.pixels.begin(), one.pixels.end(), &rows.at(r.left, y));
    }
    EXPECT_TRUE(same_band(whole, rows));
  }
}

}  // namespace
}  // namespace picturetest
