// The document display end to end: small documents drawn into a headless window, the screen
// compared with what the view's transforms say each window pixel shows. A window pixel (X, Y)
// shows the document pixel under the picture position of its top-left corner; outside the picture
// it shows the window background. When zoomed out by 1.5 and more with averaging on, the pixels
// are box averages, so those views are checked with patterns whose every block averages alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "IccTestProfiles.h"
#include "PreviewStyle.h"
#include "TempDataHome.h"
#include "colour/TessaryCMM.h"
#include "docwindow/view/TsryEditArea.h"
#include "outside/kodakcms/KodakCms.h"
#include "picture/display/BandImaging.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/display/DrawPicture.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/display/TileRasterizer.h"
#include "picture/hooks/ViewAbort.h"
#include "picture/hooks/WindowBackground.h"
#include "outside/lumivane/Depth.h"
#include "outside/lumivane/Emap.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "raster/RIP.h"
#include "view_reference.h"

namespace {

class RasterEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new RasterEnvironment);

using Pattern = std::function<uint32_t(int v, int h)>;

// Every pixel different from its neighbours.
uint32_t Distinct(int v, int h) {
  return uint32_t(h * 7 & 0xFF) << 16 | uint32_t(v * 13 & 0xFF) << 8 | uint32_t((h + 3 * v) & 0xFF);
}
// Black and white pixels alternating in both directions: every 2 x 2, 3 x 3 -> 2 x 2 and 16 x 16
// block holds as much of both, so the box average of any of them is grey 127.
uint32_t Checker(int v, int h) { return (v + h) % 2 ? 0x00FFFFFF : 0x00000000; }
// Rows alternating black and white: each 2 x 2 block holds 0, 0, 255, 255.
uint32_t Stripes(int v, int) { return v % 2 ? 0x00FFFFFF : 0x00000000; }

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kUntouched = 0xFF123456;

class DisplayTest : public ::testing::Test {
 protected:
  platform::HeadlessBackend backend{2200, 1200};
  ScopedHook<DisplayHooks> host{
      display_hooks(), DisplayHooks{.display_area = [](TsryEditArea* a) -> DisplayArea* { return a; }}};
  ScopedHook<DisplaySettings> settings{display_settings(), DisplaySettings{}};
  ScopedHook<RasterizerSettings> raster{rasterizer_settings(), RasterizerSettings{true}};
  ScopedHook<PictureHooks> saved_picture{picture_hooks(), PictureHooks{}};
  ScopedHook<ViewAbortHooks> abort_hooks{view_abort_hooks(), ViewAbortHooks{}};
  ScopedHook<picture*> tracing_source{clone_source, nullptr};
  std::vector<canvas*> docs;
  std::vector<std::unique_ptr<TsryEditArea>> areas;

  void TearDown() override {
    areas.clear();
    for (canvas* doc : docs) dispose_picture(doc);
    canvas::main_buffer = nullptr;
  }

  canvas* MakeDocument(short height, short width, Pattern const& pattern) {
    auto* doc = new canvas;
    doc->is_document = true;
    doc->height = height;
    doc->width = width;
    doc->bounds = {0, 0, height, width};
    EXPECT_TRUE(make_picture_plane(doc, kColourPlane, 0, kTileDataColour));
    std::vector<uint32_t> row(width);
    for (int v = 0; v < height; ++v) {
      for (int h = 0; h < width; ++h) row[h] = pattern(v, h);
      RIP_pb_put(doc->plane(kColourPlane), v, 0, width, row.data());
    }
    docs.push_back(doc);
    return doc;
  }

  // A document window whose content is width x height, filled with kUntouched.
  platform::Window* MakeWindow(int width, int height) {
    platform::FrameStyle const style =
        platform::frameStyle(platform::WindowLayer::Document, true, true, true);
    platform::Rect const bounds = platform::structureForContent(style, {10, 30, width, height});
    platform::Window* window = &backend.screen().createWindow(platform::WindowLayer::Document, "doc", bounds);
    window->surface().fill(kUntouched);
    return window;
  }

  // Shows `doc` in `window` at `zoom` (16.16) turned by `degrees`: the picture's centre at the
  // content's centre.
  TsryEditArea& Show(canvas* doc, platform::Window* window, int32_t zoom, double degrees = 0) {
    platform::Rect const c = platform::contentRect(*window);
    doc->content_rect = Rect{0, 0, short(c.height), short(c.width)};
    doc->zoom = zoom;
    doc->picture_center[0] = (doc->width / 2) << 16;
    doc->picture_center[1] = (doc->height / 2) << 16;
    doc->window_center[0] = (c.width / 2) << 16;
    doc->window_center[1] = (c.height / 2) << 16;
    double const r = degrees * M_PI / 180;
    int32_t const cs = int32_t(std::lround(std::cos(r) * 65536)),
                  sn = int32_t(std::lround(std::sin(r) * 65536));
    int32_t const matrix[4] = {cs, -sn, sn, cs};
    std::copy(matrix, matrix + 4, doc->rotation_matrix);
    doc->init_view_transforms();
    areas.push_back(std::make_unique<TsryEditArea>(*doc, window, &backend));
    doc->edit_area = areas.back().get();
    return *areas.back();
  }

  static uint32_t Screen(platform::Window const& window, int x, int y) {
    platform::Rect const b = window.bounds(), c = platform::contentRect(window);
    return window.surface().pixel(c.x - b.x + x, c.y - b.y + y);
  }

  // The picture position (whole pixels, floored) under window pixel (x, y), from the view's
  // inputs by the view's definition; false outside.
  static bool Source(canvas const* doc, int x, int y, int& v, int& h, int margin = 0) {
    auto const [px, py] = viewreference::PictureFixed(*doc, int32_t(x) << 16, int32_t(y) << 16);
    h = px >> 16;
    v = py >> 16;
    return h >= margin && v >= margin && h < doc->width - margin && v < doc->height - margin;
  }

  // Every content pixel is the pattern's pixel under it, or the background outside the picture.
  void ExpectExactView(platform::Window const& window, canvas const* doc, Pattern const& pattern,
                       std::string const& what) {
    platform::Rect const c = platform::contentRect(window);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        int v, h;
        uint32_t const want = kOpaque | (Source(doc, x, y, v, h) ? pattern(v, h) : window_background_color);
        if (Screen(window, x, y) != want && ++wrong <= 5)
          ADD_FAILURE() << what << ": window pixel (" << x << ", " << y << ") is " << std::hex
                        << Screen(window, x, y) << ", not " << want;
      }
    EXPECT_EQ(wrong, 0) << what;
  }
};

// Views without reduction: every window pixel can be worked out from the transforms.
TEST_F(DisplayTest, UnreducedViewsShowTheNearestPixel) {
  struct Case {
    char const* name;
    int32_t zoom;
    double degrees;
  } const cases[] = {
      {"100 %", 0x10000, 0},
      {"70 % (below 1.5 no averaging)", 45875, 0},
      {"200 %", 0x20000, 0},
      {"30 degrees", 0x10000, 30},
      {"90 degrees (each window row walks down a picture column)", 0x10000, 90},
      {"100 % at -120 degrees", 0x10000, -120},
  };
  // 500 x 300 covers tiles of both kinds: whole and cut by the picture's edge.
  canvas* doc = MakeDocument(300, 500, Distinct);
  for (Case const& c : cases) {
    platform::Window* window = MakeWindow(620, 420);
    TsryEditArea& area = Show(doc, window, c.zoom, c.degrees);
    EXPECT_FALSE(draw_picture(area, nullptr, nullptr)) << c.name;
    ExpectExactView(*window, doc, Distinct, c.name);
  }
}

// Window pixels worked by hand: the picture's centre (250, 150) sits at the content's centre
// (310, 210); at 200 % a window step is half a picture step, turned 90 degrees a window step to
// the right is a picture step up.
TEST_F(DisplayTest, WorkedPixelsAtTwiceTheSizeAndAQuarterTurn) {
  struct Case {
    char const* name;
    int32_t zoom;
    double degrees;
    int x, y;  // window pixel
    int h, v;  // the picture pixel it shows
  } const cases[] = {
      {"200 %, the centre", 0x20000, 0, 310, 210, 250, 150},
      {"200 %, right and up", 0x20000, 0, 330, 200, 260, 145},
      {"200 %, the other half of that pixel", 0x20000, 0, 331, 201, 260, 145},
      {"200 %, left and up", 0x20000, 0, 289, 199, 239, 144},
      {"90 degrees, right and down", 0x10000, 90, 320, 230, 270, 140},
      {"90 degrees, left", 0x10000, 90, 300, 210, 250, 160},
  };
  canvas* doc = MakeDocument(300, 500, Distinct);
  for (Case const& c : cases) {
    platform::Window* window = MakeWindow(620, 420);
    TsryEditArea& area = Show(doc, window, c.zoom, c.degrees);
    EXPECT_FALSE(draw_picture(area, nullptr, nullptr)) << c.name;
    EXPECT_EQ(Screen(*window, c.x, c.y), kOpaque | Distinct(c.v, c.h)) << c.name;
  }
}

// Zoomed out with averaging on, each screen pixel is the average of a block of the picture.
TEST_F(DisplayTest, ZoomedOutViewsShowBlockAverages) {
  struct Case {
    char const* name;
    int32_t zoom;
    Pattern pattern;
    uint32_t inside;  // every pixel well inside the picture
  } const cases[] = {
      // Blocks of 0, 0, 255, 255 give 127 in every channel.
      {"50 %", 0x8000, Stripes, 0x007F7F7F},
      {"50 %, checker", 0x8000, Checker, 0x007F7F7F},
      // 1.5 <= ratio < 2: each 3 x 3 block becomes 2 x 2 averages of 2 x 2 windows.
      {"60 %", 39322, Checker, 0x007F7F7F},
      // Ratio 19.99: blocks of 16, 128 pixels of each: 255 * 128 / 256 = 127.
      {"5 %", 3277, Checker, 0x007F7F7F},
  };
  canvas* doc = nullptr;
  for (Case const& c : cases) {
    if (doc) {
      dispose_picture(doc);
      docs.pop_back();
    }
    doc = MakeDocument(960, 960, c.pattern);
    platform::Window* window = MakeWindow(700, 700);  // 576 pixels of picture at most, and room round it
    TsryEditArea& area = Show(doc, window, c.zoom);
    EXPECT_FALSE(draw_picture(area, nullptr, nullptr)) << c.name;
    platform::Rect const content = platform::contentRect(*window);
    int inside = 0, outside = 0, wrong = 0;
    for (int y = 0; y < content.height; ++y)
      for (int x = 0; x < content.width; ++x) {
        int v, h;
        uint32_t want;
        // A block's width from the picture's edge decides nothing either way.
        if (Source(doc, x, y, v, h, 16)) want = kOpaque | c.inside, ++inside;
        else if (!Source(doc, x, y, v, h, -32)) want = kOpaque | window_background_color, ++outside;
        else continue;
        if (Screen(*window, x, y) != want && ++wrong <= 5)
          ADD_FAILURE() << c.name << ": window pixel (" << x << ", " << y << ") is " << std::hex
                        << Screen(*window, x, y) << ", not " << want;
      }
    EXPECT_EQ(wrong, 0) << c.name;
    EXPECT_GT(inside, 100) << c.name;
    EXPECT_GT(outside, 100) << c.name;
  }
}

// A layer at 50 %: its fully transparent blocks average to a clear pixel that lets the document
// show; its opaque stripes average to grey over it.
TEST_F(DisplayTest, AveragedLayerBlocksThatAreClearShowTheDocument) {
  constexpr uint32_t kPaper = 0x00336699;
  canvas* doc = MakeDocument(480, 480, [](int, int) { return kPaper; });
  layer* top = make_picture_scrap(480, 480, 0);
  top->bounds = {0, 0, 480, 480};
  top->use_mask = 1;
  top->opacity = 65535;
  std::vector<uint32_t> row(480);
  for (int v = 0; v < 480; ++v) {
    for (int h = 0; h < 480; ++h) row[h] = h < 240 ? 0xFF000000u | Distinct(v, h) : Stripes(v, h);
    RIP_pb_put(top->plane(kColourPlane), v, 0, 480, row.data());
  }
  insqueue(doc->members.prev, top);
  platform::Window* window = MakeWindow(240, 240);
  TsryEditArea& area = Show(doc, window, 0x8000);  // the whole picture in the window
  EXPECT_FALSE(draw_picture(area, nullptr, nullptr));
  int v, h;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 240; ++x) {
      ASSERT_TRUE(Source(doc, x, y, v, h)) << x << ", " << y;
      uint32_t const want = kOpaque | (h < 240 ? kPaper : 0x007F7F7F);
      ASSERT_EQ(Screen(*window, x, y), want) << "window pixel " << x << ", " << y;
    }
}

TEST_F(DisplayTest, WithoutAveragingAZoomedOutViewShowsThePixelsItSamples) {
  rasterizer_settings().area_averaging = false;
  canvas* doc = MakeDocument(480, 480, Distinct);
  platform::Window* window = MakeWindow(300, 300);
  TsryEditArea& area = Show(doc, window, 0x8000);
  draw_picture(area, nullptr, nullptr);
  ExpectExactView(*window, doc, Distinct, "50 % without averaging");
}

// A window area of 800 x 300 is one band; 2000 x 1000 goes in bands of 131 rows. Either way the
// screen is whole, band edges included, and is shown once.
TEST_F(DisplayTest, BandsJoinWithoutSeamsAndTheScreenIsShownOncePerRedraw) {
  struct Case {
    short width, height;
  } const cases[] = {{800, 300}, {2000, 1000}};
  for (Case const& c : cases) {
    canvas* doc = MakeDocument(c.height, c.width, Distinct);
    platform::Window* window = MakeWindow(c.width, c.height);
    TsryEditArea& area = Show(doc, window, 0x10000);
    int const shown = backend.presentCount();
    EXPECT_FALSE(draw_picture(area, nullptr, nullptr));
    EXPECT_EQ(backend.presentCount(), shown + 1) << c.width << " x " << c.height;
    ExpectExactView(*window, doc, Distinct, std::to_string(c.width) + " x " + std::to_string(c.height));
  }
}

TEST_F(DisplayTest, APictureRectangleRedrawsOnlyItsWindowArea) {
  canvas* doc = MakeDocument(200, 300, Distinct);
  platform::Window* window = MakeWindow(300, 200);
  TsryEditArea& area = Show(doc, window, 0x10000);  // picture and window coincide
  Rect const part{20, 30, 50, 90};
  EXPECT_FALSE(draw_picture(area, &part, nullptr));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      // The window box of the rectangle reaches one pixel beyond its corners.
      bool const inside = y >= 20 && y <= 50 && x >= 30 && x <= 90;
      bool const core = y >= 20 && y < 50 && x >= 30 && x < 90;
      if (core) {
        ASSERT_EQ(Screen(*window, x, y), kOpaque | Distinct(y, x)) << x << ", " << y;
      }
      if (!inside) {
        ASSERT_EQ(Screen(*window, x, y), kUntouched) << x << ", " << y;
      }
    }
  // Wholly outside the image area: nothing is drawn, but the screen is still shown.
  Rect const away{500, 500, 520, 520};
  int const shown = backend.presentCount();
  EXPECT_FALSE(draw_picture(area, &away, nullptr));
  EXPECT_EQ(backend.presentCount(), shown);
}

// A redraw of a part shows that part on the screen where the window stands, at the scale and turn
// of the view: each screen pixel of its core the document pixel under it.
TEST_F(DisplayTest, APartRedrawnReachesTheScreenUnderItsWindowPixels) {
  struct Case {
    int32_t zoom;
    double degrees;
  } const cases[] = {{0x10000, 0}, {0x20000, 0}, {0x10000, 90}};
  for (Case const& c : cases) {
    canvas* doc = MakeDocument(200, 300, Distinct);
    platform::Window* window = MakeWindow(300, 200);
    TsryEditArea& area = Show(doc, window, c.zoom, c.degrees);
    backend.present();  // the screen shows the untouched window
    Rect const part{90, 140, 110, 160};
    EXPECT_FALSE(draw_picture(area, &part, nullptr));
    platform::Rect const content = platform::contentRect(*window);
    int changed = 0, wrong = 0;
    for (int y = 0; y < content.height; ++y)
      for (int x = 0; x < content.width; ++x) {
        int v, h;
        if (!Source(doc, x, y, v, h) || v < part.top + 1 || v >= part.bottom - 1 || h < part.left + 1 ||
            h >= part.right - 1)
          continue;
        ++changed;
        uint32_t const got = backend.screen().surface().pixel(content.x + x, content.y + y);
        if (got != (kOpaque | Distinct(v, h)) && ++wrong <= 3)
          ADD_FAILURE() << c.zoom << " " << c.degrees << ": screen pixel of window (" << x << ", " << y
                        << ") is " << std::hex << got;
      }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(wrong, 0) << c.zoom << " " << c.degrees;
  }
}

TEST_F(DisplayTest, NothingIsShownWhileAScriptPlays) {
  canvas* doc = MakeDocument(100, 100, Distinct);
  platform::Window* window = MakeWindow(100, 100);
  TsryEditArea& area = Show(doc, window, 0x10000);
  display_hooks().script_playing = [] { return true; };
  int const shown = backend.presentCount();
  draw_picture(area, nullptr, nullptr);
  EXPECT_EQ(backend.presentCount(), shown);
  ExpectExactView(*window, doc, Distinct, "drawn all the same");
}

TEST_F(DisplayTest, TheCanvasFormDrawsThroughItsEditArea) {
  canvas* doc = MakeDocument(100, 100, Distinct);
  EXPECT_FALSE(draw_picture(doc, nullptr, nullptr)) << "no edit area";
  platform::Window* window = MakeWindow(100, 100);
  Show(doc, window, 0x10000);
  EXPECT_FALSE(Tessary_draw_picture(doc, nullptr, nullptr));
  ExpectExactView(*window, doc, Distinct, "canvas form");
  display_hooks().display_area = nullptr;
  window->surface().fill(kUntouched);
  EXPECT_FALSE(draw_picture(doc, nullptr, nullptr));
  EXPECT_EQ(Screen(*window, 50, 50), kUntouched) << "no document window to draw in";
}

// A click arriving in the middle of a redraw: the bands done before it are on the screen, and every
// window pixel not drawn is in the undrawn region (which may hold drawn pixels too).
TEST_F(DisplayTest, AClickMidRedrawLeavesTheRestUndrawn) {
  static int polls;
  polls = 0;
  view_abort_hooks().peek_input = [] { return ++polls > 40 ? PendingInput::kOther : PendingInput::kNone; };
  canvas* doc = MakeDocument(1000, 2000, Distinct);
  platform::Window* window = MakeWindow(2000, 1000);
  TsryEditArea& area = Show(doc, window, 0x10000);
  PixelRegion undrawn;
  EXPECT_TRUE(draw_picture(area, nullptr, &undrawn));
  ASSERT_FALSE(undrawn.Empty());
  int drawn = 0, left = 0;
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 2000; ++x) {
      if (undrawn.Contains(short(y), short(x))) {
        ++left;
        uint32_t const shown = Screen(*window, x, y);
        ASSERT_TRUE(shown == kUntouched || shown == (kOpaque | Distinct(y, x)))
            << "(" << x << ", " << y << ")";
      } else {
        ++drawn;
        ASSERT_EQ(Screen(*window, x, y), kOpaque | Distinct(y, x)) << "(" << x << ", " << y << ")";
      }
    }
  EXPECT_GT(drawn, 0);
  EXPECT_GT(left, 0);

  // Redrawing what was left, without interruption, completes the screen.
  view_abort_hooks().peek_input = nullptr;
  Rect const rest = undrawn.Bounds();
  EXPECT_FALSE(draw_picture(area, &rest, nullptr));
  ExpectExactView(*window, doc, Distinct, "after the second redraw");
}

TEST_F(DisplayTest, ASpaceKeyDoesNotInterrupt) {
  static int spaces;
  spaces = 3;
  view_abort_hooks().peek_input = [] { return spaces > 0 ? PendingInput::kSpaceKey : PendingInput::kNone; };
  view_abort_hooks().drop_space_key = [] { --spaces; };
  canvas* doc = MakeDocument(300, 600, Distinct);
  platform::Window* window = MakeWindow(600, 300);
  TsryEditArea& area = Show(doc, window, 0x10000);
  PixelRegion undrawn;
  EXPECT_FALSE(draw_picture(area, nullptr, &undrawn));
  EXPECT_TRUE(undrawn.Empty());
  EXPECT_EQ(spaces, 0);
  ExpectExactView(*window, doc, Distinct, "spaces dropped");
}

// Tracing paper: the clone source drawn through the same view and laid over the document.
TEST_F(DisplayTest, TracingPaperBlendsTheCloneSourceOver) {
  static bool tracing;
  tracing = true;
  picture_hooks().clone_tracing = [] { return tracing; };
  struct Case {
    float opacity;
    uint32_t document, source, shown;
    short source_height;  // a source of another size is not traced
  } const cases[] = {
      {0.5f, 0x00FFFFFF, 0x00FFFFFF, 0x00FEFEFE, 60},   // low bits dropped first: 255, 255 -> 254
      {0.25f, 0x00C8C8C8, 0x00646464, 0x00AFAFAF, 60},  // 200 * 0.75 + 100 * 0.25 + 0.5 -> 175
      {0.25f, 0x00C8C8C8, 0x00646464, 0x00C8C8C8, 61},
  };
  for (Case const& c : cases) {
    display_settings().tracing_opacity = c.opacity;
    canvas* doc = MakeDocument(60, 80, [&](int, int) { return c.document; });
    canvas* source = MakeDocument(c.source_height, 80, [&](int, int) { return c.source; });
    clone_source = source;
    platform::Window* window = MakeWindow(120, 100);
    TsryEditArea& area = Show(doc, window, 0x10000);
    draw_picture(area, nullptr, nullptr);
    int v, h;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 120; ++x) {
        // Outside the picture both show the background, which blends to itself.
        uint32_t const want = kOpaque | (Source(doc, x, y, v, h) ? c.shown : window_background_color);
        ASSERT_EQ(Screen(*window, x, y), want)
            << "opacity " << c.opacity << " source height " << c.source_height << " at " << x << ", " << y;
      }
  }
  // Tracing paper off: the document alone.
  tracing = false;
  canvas* doc = MakeDocument(60, 80, Distinct);
  platform::Window* window = MakeWindow(120, 100);
  draw_picture(Show(doc, window, 0x10000), nullptr, nullptr);
  ExpectExactView(*window, doc, Distinct, "tracing paper off");
}

// Impasto lighting: a flat relief shows every colour as it is; a raised square changes pixels at
// its edges and only there. The depth is gathered in slices across the band.
TEST_F(DisplayTest, ImpastoOnFlatDepthShowsTheColoursAndReliefShadesItsEdges) {
  struct Case {
    char const* name;
    int raised;  // height of the square (200, 200)-(260, 260) over the flat canvas
  } const cases[] = {{"flat", 0}, {"raised", 20000}};
  for (Case const& c : cases) {
    canvas* doc = MakeDocument(480, 640, Distinct);
    ASSERT_TRUE(make_picture_plane(doc, kDepthPlane, Lumivane::kPlaneNeutral, kTileDataColour));
    std::vector<uint32_t> row(60, uint32_t(Lumivane::kPlaneNeutral + c.raised));
    for (int v = 200; v < 260; ++v) RIP_pb_put(doc->plane(kDepthPlane), v, 200, 60, row.data());
    doc->impasto = new CEmap;  // the document's own
    doc->impasto->SetDepthScale(1.0f / 256);
    doc->show_impasto = 1;
    platform::Window* window = MakeWindow(640, 480);
    TsryEditArea& area = Show(doc, window, 0x10000);  // picture and window coincide
    EXPECT_FALSE(draw_picture(area, nullptr, nullptr)) << c.name;
    int changed = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        bool const edge = (y >= 199 && y <= 261 && (std::abs(x - 200) <= 1 || std::abs(x - 260) <= 1)) ||
                          (x >= 199 && x <= 261 && (std::abs(y - 200) <= 1 || std::abs(y - 260) <= 1));
        uint32_t const shown = Screen(*window, x, y);
        if (shown != (kOpaque | Distinct(y, x))) {
          ++changed;
          ASSERT_TRUE(edge) << c.name << ": (" << x << ", " << y << ") changed away from the relief's edges";
        }
      }
    if (c.raised) EXPECT_GT(changed, 60) << c.name;
    else EXPECT_EQ(changed, 0) << c.name;
  }
}

class OutputPreviewDisplayTest : public DisplayTest {
 protected:
  TempDataHome home;
  std::vector<std::string> saved = SpGetSystemProfileFolders();

  void SetUp() override {
    SpSetSystemProfileFolders({});
    display_settings().colour_managed_preview = true;
    display_hooks().output_preview = [](uint32_t* pixels, int width, Rect const& r) {
      return GetTessaryCMM().OutputPreview(CMBitMap{pixels, width * 4}, pixels,
                                           CMRect{r.top, r.left, r.bottom, r.right});
    };
  }
  void TearDown() override {
    // The engine forgets the test-made profile.
    std::filesystem::remove_all(home.folder() + "/Color Profiles");
    GetTessaryCMM().Initialize();
    SpSetSystemProfileFolders(saved);
    DisplayTest::TearDown();
  }
};

TEST_F(OutputPreviewDisplayTest, APrinterProfileChangesThePreviewAndNoneLeavesIt) {
  uint32_t const colours[] = {0x00FF0000, 0x000000FF, 0x00808080};
  canvas* doc = MakeDocument(30, 90, [&](int, int h) { return colours[h / 30]; });
  platform::Window* window = MakeWindow(90, 30);
  TsryEditArea& area = Show(doc, window, 0x10000);

  GetTessaryCMM().Initialize();
  draw_picture(area, nullptr, nullptr);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Screen(*window, 30 * i + 15, 15), kOpaque | colours[i]) << "no printer";

  icctest::WriteProfile(home.folder() + "/Color Profiles/printer.icc", icctest::kNarrow, cmsSigOutputClass,
                        "printer");
  WritePreviewStyle(home.folder(), "printer");  // the style shows the printer on screen
  GetTessaryCMM().Initialize();
  draw_picture(area, nullptr, nullptr);
  for (int i = 0; i < 3; ++i) {
    uint32_t const shown = Screen(*window, 30 * i + 15, 15);
    EXPECT_EQ(shown >> 24, 0xFFu);
    EXPECT_LE(icctest::ChannelDistance(shown, icctest::Proof(colours[i], icctest::kNarrow)), 2)
        << std::hex << colours[i] << " shows " << shown;
  }
  EXPECT_GT(icctest::ChannelDistance(Screen(*window, 15, 15), colours[0]), 20) << "red prints duller";

  display_settings().colour_managed_preview = false;
  draw_picture(area, nullptr, nullptr);
  EXPECT_EQ(Screen(*window, 15, 15), kOpaque | colours[0]) << "preview off";
}

}  // namespace
