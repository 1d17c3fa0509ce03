// Pictures and layers: shared disposal, what goes with a picture, the scrap and floating-layer
// factories, and copying colour between pictures.
#include <vector>

#include "picture/hooks/CanvasHooks.h"
#include "picture/display/Pixmap.h"
#include "picture/records/PictureStores.h"
#include "picture/hooks/WindowBackground.h"
#include "raster/MemoryHelpers.h"
#include "picture_test_support.h"

namespace {

using namespace picturetest;

// A layer that tells when it is destroyed.
struct WatchedLayer : layer {
  // The destructor writes through this pointer, so the flag must outlive the layer.
  explicit WatchedLayer(bool* gone) : gone(gone) {}
  ~WatchedLayer() override { *gone = true; }
  bool* gone;
};

// A count of 2 or more is only lowered by one. A count of 1 or 0 destroys the picture, so one that
// was never counted up goes at the first call.
TEST(PictureDispose, DestroysOnlyWhenTheLastHolderLetsGo) {
  struct Case {
    short count;
    bool destroyed;
    short left;
  };
  for (Case c : {Case{3, false, 2}, Case{2, false, 1}, Case{1, true, 0}, Case{0, true, 0}}) {
    bool gone = false;
    auto* l = new WatchedLayer(&gone);
    l->ref_count = c.count;
    dispose_picture(l);
    EXPECT_EQ(gone, c.destroyed) << "count " << c.count;
    if (!gone) {
      EXPECT_EQ(l->ref_count, c.left);
      // With the count at 0 the next call destroys the layer however many holders were left, so no
      // case leaks it.
      l->ref_count = 0;
      dispose_picture(l);
      EXPECT_TRUE(gone);
    }
  }
  dispose_picture(nullptr);  // ignored
}

TEST(PictureDispose, ClearsTheGlobalsThatNameIt) {
  // Static, so that the hook's lambda can read it without a capture. It is still null when the
  // hook is installed and is set before the disposal that calls the hook.
  static picture* pattern = nullptr;
  ScopedHook lost(canvas_hooks().clone_source_lost, [] { clone_source = pattern; });
  layer* l = make_picture_scrap(4, 4, 0);
  layer* pat = make_picture_scrap(4, 4, 0);
  main_drawing_picture = l;
  clone_source = l;
  pattern = pat;
  dispose_picture(l);
  EXPECT_EQ(main_drawing_picture, nullptr);
  EXPECT_EQ(clone_source, pat) << "the current pattern takes over as clone source";
  // If clone_source still named pat, disposing of pat would call the hook, which would set
  // clone_source to pat again and leave it pointing at a destroyed layer.
  clone_source = nullptr;
  dispose_picture(pat);
}

TEST(PictureDispose, AFloatingLayerAloneReleasesItsReferenceSource) {
  for (bool floating : {false, true}) {
    bool source_gone = false;
    auto* source = new WatchedLayer(&source_gone);
    auto* l = new layer;
    l->floating = floating;
    l->reference_kind = 1;
    l->reference_source = source;
    dispose_picture(l);
    EXPECT_EQ(source_gone, floating) << "floating " << floating;
    // The layer that does not float leaves its source alive, so the test still has to dispose of
    // it.
    if (!source_gone) dispose_picture(source);
  }
}

TEST(PictureDispose, TheLayerListGoesWithItsPicture) {
  bool first = false, second = false;
  layer* owner = make_picture_scrap(8, 8, 0);
  // Neither of these layers is disposed of directly, so their flags can only be set through the
  // owner's disposal.
  add(owner, new WatchedLayer(&first));
  add(owner, new WatchedLayer(&second));
  auto* note = new annotation_record;
  insqueue(owner->annotations.prev, note);
  dispose_picture(owner);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

TEST(PluginLayer, TellsTheHostOnlyWhenItHasAKindAndFreesWhatItOwns) {
  static std::vector<cruiser_plugin*> released;
  ScopedHook release(canvas_hooks().release_plugin_layer, [](cruiser_plugin* p) { released.push_back(p); });
  for (bool with_kind : {true, false}) {
    released.clear();
    // Any non-null address serves as the instance here. The hook records the plugin layer it is
    // given and does not look at the instance.
    AI_plugin_instance* kind = with_kind ? reinterpret_cast<AI_plugin_instance*>(&released) : nullptr;
    auto* l = new cruiser_plugin;
    EXPECT_EQ(l->kind, kCruiserPlugin);
    l->instance = kind;
    l->options = kPluginHoldsLoad;
    l->base_picture = make_picture_scrap(2, 2, 0);
    l->pack_data = FullNewHandle(4);
    l->private_data = FullNewHandle(4);
    dispose_picture(l);  // the sanitizer reports what is not freed
    EXPECT_EQ(released.size(), with_kind ? 1u : 0u);
  }
}

TEST(PictureScrap, IsAPictureOfPixelsAt72Dpi) {
  HostLog log;
  layer* l = make_picture_scrap(30, 50, 0x11223344);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->height, 30);
  EXPECT_EQ(l->width, 50);
  EXPECT_FALSE(l->is_document);
  EXPECT_EQ(l->width_unit, 2);
  EXPECT_EQ(l->height_unit, 2);
  EXPECT_EQ(l->resolution_unit, 1);
  EXPECT_EQ(l->resolution_unit_alt, 0);
  EXPECT_EQ(l->resolution, 72.0f);
  // Row 29, column 49 is the last pixel of a 30 x 50 picture, so the fill is shown to reach the
  // far corner.
  EXPECT_EQ(get_pixel(l, kColourPlane, 29, 49), 0x11223344u);
  EXPECT_EQ(HostLog::cursors, (std::vector<int>{4, -1}));
  dispose_picture_scrap(l);
}

TEST(PictureScrap, RefusesEmptySizesBeforeAllocating) {
  HostLog log;
  layer own;
  for (auto [h, w] : {std::pair<short, short>{0, 10}, {10, 0}, {-1, 5}}) {
    EXPECT_EQ(make_picture_scrap(h, w, 0), nullptr);
    // This layer is a local variable, so it must not be destroyed. An empty size has to be refused
    // before the point where a failed store destroys the layer passed in, as the refused-store
    // test below expects.
    EXPECT_EQ(make_picture_scrap(&own, h, w, 0), nullptr);
  }
  EXPECT_TRUE(HostLog::cursors.empty());
  EXPECT_EQ(own.height, 0) << "the passed layer is left as it was";
}

bool refuse_store(picture_database&, picture*, short, short, uint32_t, tile_data_type, bool) { return false; }

TEST(PictureScrap, ARefusedStoreGivesNoneAndRestoresTheCursor) {
  HostLog log;
  // The hook makes each request for a store fail, which leads both overloads into their failure
  // path after the cursor has been changed.
  ScopedHook refuse(picture_store_maker().fresh, refuse_store);
  bool gone = false;
  EXPECT_EQ(make_picture_scrap(new WatchedLayer(&gone), 10, 10, 0), nullptr);
  EXPECT_TRUE(gone) << "the half-made layer is destroyed";
  EXPECT_EQ(make_picture_scrap(10, 10, 0), nullptr);
  // Each of the two failed attempts sets cursor 4 and then -1, the same pair as a successful one.
  EXPECT_EQ(HostLog::cursors, (std::vector<int>{4, -1, 4, -1}));
}

// Records the size every new store is asked for.
struct StoreSizes {
  static inline std::vector<std::pair<short, short>> asked;  // (rows, columns)
  // The store maker takes the width before the height, while the list keeps rows first, so the two
  // are swapped on recording. A real store is still made, so that the floating picture can be
  // finished.
  static bool record(picture_database& d, picture* p, short w, short h, uint32_t fill, tile_data_type t,
                     bool f) {
    asked.emplace_back(h, w);
    return picture_database::new_database(d, p, w, h, fill, t, f, 0, 0);
  }
};

TEST(FloatingPicture, ReachesFiftyPixelsBeyondAreaAndDocumentInWholeTiles) {
  canvas doc;
  doc.height = 300;
  doc.width = 400;
  struct Case {
    Rect area;
    short store_rows, store_columns;
    short content_left, content_top;
    short height, width;
  };
  // The store spans the union of area and document plus 50 pixels on each side. In the first case
  // the union is the 300 x 400 document, giving 400 x 500. The area's corner then lies at 20 + 50
  // = 70 and 10 + 50 = 60, and the size rounds up to multiples of 240: 480 x 720. In the second
  // the union starts at column -80, so it is 480 + 100 = 580 columns wide and the area begins at
  // 50.
  Case const cases[] = {
      {{10, 20, 110, 220}, 400, 500, 70, 60, 480, 720},
      {{10, -80, 110, 120}, 400, 580, 50, 60, 480, 720},   // starts left of the document
      {{-30, 350, 90, 700}, 430, 800, 400, 50, 480, 960},  // beyond the top and right
  };
  for (Case const& c : cases) {
    StoreSizes::asked.clear();
    ScopedHook record(picture_store_maker().fresh, &StoreSizes::record);
    layer* l = make_floating_picture(&doc, &c.area, 0);
    ASSERT_NE(l, nullptr);
    // Comparing the whole list also checks that exactly one store was asked for.
    EXPECT_EQ(StoreSizes::asked, (std::vector<std::pair<short, short>>{{c.store_rows, c.store_columns}}));
    EXPECT_EQ(l->content_left, c.content_left);
    EXPECT_EQ(l->content_top, c.content_top);
    EXPECT_EQ(l->height, c.height);
    EXPECT_EQ(l->width, c.width);
    EXPECT_TRUE(l->floating);
    EXPECT_EQ(l->origin_h, 0);
    EXPECT_EQ(l->origin_v, 0);
    dispose_picture_scrap(l);
  }
}

TEST(FloatingPicture, WithoutADocumentIsThePlainScrapOfTheArea) {
  Rect const area{5, 7, 25, 57};
  layer* l = make_floating_picture(nullptr, &area, 0);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->height, 20);
  EXPECT_EQ(l->width, 50);
  EXPECT_FALSE(l->floating);
  dispose_picture_scrap(l);
  // Installed only after the plain scrap has been made. From here the call with a document must
  // return null when its store is refused.
  ScopedHook refuse(picture_store_maker().fresh, refuse_store);
  canvas doc;
  doc.height = doc.width = 10;
  EXPECT_EQ(make_floating_picture(&doc, &area, 0), nullptr);
}

// Pixels that tell their position and carry a top byte of their own.
uint32_t pattern(int v, int h) { return uint32_t((v * 7 + h) & 0xFF) << 24 | uint32_t(v) << 8 | uint32_t(h); }

layer* patterned(short height, short width) {
  layer* l = make_picture_scrap(height, width, 0);
  for (int v = 0; v < height; ++v)
    for (int h = 0; h < width; ++h) set_pixel(l, kColourPlane, v, h, pattern(v, h));
  return l;
}

TEST(BlitPd, MovesABlockWithinOnePictureWhole) {
  constexpr short kH = 40, kW = 24;
  struct Case {
    char const* what;
    Rect source;
    int h, v;
  };
  Case const cases[] = {
      {"ten rows down", {0, 0, 20, 24}, 0, 10},    {"ten rows up", {10, 0, 30, 24}, 0, 0},
      {"right within rows", {5, 0, 15, 20}, 4, 5}, {"left within rows", {5, 4, 15, 24}, 0, 5},
      {"down and right", {0, 0, 30, 20}, 3, 9},    {"past the bottom edge", {10, 0, 30, 24}, 0, 30},
  };
  // Each case starts from a fresh pattern, since a move within one picture overwrites part of its
  // own source.
  for (Case const& c : cases) {
    layer* l = patterned(kH, kW);
    blit_pd(&c.source, c.h, c.v, 0xFFFFFFFF, l, l);
    for (int v = 0; v < kH; ++v) {
      for (int h = 0; h < kW; ++h) {
        // Maps a destination pixel back to its source. For ten rows down, row 15 comes from 15 -
        // 10 + 0 = row 5. Rows 10 to 19 are both source and destination there, so copying from the
        // top row down would read rows already overwritten.
        int const sv = v - c.v + c.source.top, sh = h - c.h + c.source.left;
        bool const copied =
            sv >= c.source.top && sv < c.source.bottom && sh >= c.source.left && sh < c.source.right;
        // The expected value is computed from the position and not read from the picture, so a
        // source row overwritten too early shows as a mismatch. In the case past the bottom edge
        // only rows 30 to 39 change, and the source rows that would land below are dropped.
        uint32_t const want = copied ? pattern(sv, sh) : pattern(v, h);
        ASSERT_EQ(get_pixel(l, kColourPlane, v, h), want) << c.what << " at " << v << "," << h;
      }
    }
    dispose_picture_scrap(l);
  }
}

TEST(BlitPd, TheMaskKeepsTheDestinationsOtherBits) {
  layer* from = patterned(10, 10);
  layer* to = make_picture_scrap(10, 10, 0xAB000000);
  Rect const source{2, 2, 6, 6};
  blit_pd(&source, 0, 0, 0x00FFFFFF, from, to);
  for (int v = 0; v < 10; ++v)
    for (int h = 0; h < 10; ++h) {
      // Only the bits set in the mask are copied. Pixel (1, 1) takes its colour from source (3,
      // 3), 0x000303, and keeps its own top byte, giving 0xAB000303.
      uint32_t const want = v < 4 && h < 4 ? 0xAB000000u | (pattern(v + 2, h + 2) & 0x00FFFFFF) : 0xAB000000u;
      ASSERT_EQ(get_pixel(to, kColourPlane, v, h), want) << v << "," << h;
    }
  dispose_picture_scrap(from);
  dispose_picture_scrap(to);
}

TEST(ClipBoxes, CutsSourceAndDestinationAlike) {
  struct Case {
    int sh, sv, w, h, dh, dv;
    bool left;
    int csh, csv, cw, ch, cdh, cdv;
  };
  // Source 20 x 10 (w x h), destination 8 x 30.
  Case const cases[] = {
      {0, 0, 5, 5, 2, 3, true, 0, 0, 5, 5, 2, 3},
      {-3, 0, 10, 4, 0, 0, true, 0, 0, 5, 4, 3, 0},    // source starts left of its picture
      {0, 0, 10, 4, -2, -1, true, 2, 1, 8, 3, 0, 0},   // destination starts above and left
      {15, 8, 10, 10, 0, 0, true, 15, 8, 5, 2, 0, 0},  // runs off the source
      {0, 0, 10, 10, 8, 0, false, 0, 0, 0, 10, 8, 0},  // nothing left in the destination
  };
  for (Case const& c : cases) {
    // clip_boxes changes its first six arguments in place, so each case works on copies.
    int sh = c.sh, sv = c.sv, w = c.w, h = c.h, dh = c.dh, dv = c.dv;
    // Cutting one box moves the other by the same amount. With the source starting at -3 and width
    // 10, the source start becomes 0, the destination start 3 and the width 7, and the
    // destination's 8 columns then leave 8 - 3 = 5. When nothing is left the result is false, but
    // the arguments still hold the cut values, such as width 0.
    EXPECT_EQ(clip_boxes(sh, sv, w, h, dh, dv, 20, 10, 8, 30), c.left);
    EXPECT_EQ((std::vector<int>{sh, sv, w, h, dh, dv}),
              (std::vector<int>{c.csh, c.csv, c.cw, c.ch, c.cdh, c.cdv}))
        << "from " << c.sh << "," << c.sv;
  }
}

TEST(PictureServices, GrayBorderFillsOnlyBeyondThePicture) {
  uint32_t const saved = window_background_color;
  window_background_color = 0x00808080;
  layer* l = make_picture_scrap(100, 130, 0x00123456);
  gray_border(l);
  EXPECT_EQ(get_pixel(l, kColourPlane, 99, 129), 0x00123456u);
  // Column 130 and row 100 are the first ones outside the picture, yet they exist in the store, so
  // they are read from it directly. The border has top byte 0xFF although the window background
  // holds 0x00 there.
  EXPECT_EQ(l->color_db->GetPixel(99, 130), 0xFF808080u);
  EXPECT_EQ(l->color_db->GetPixel(100, 0), 0xFF808080u);
  dispose_picture_scrap(l);
  // The checks above are EXPECTs, which do not leave the test on failure, so the global is put
  // back in that case too.
  window_background_color = saved;
}

TEST(PictureServices, FreeAnnotationsEmptiesTheList) {
  layer* l = make_picture_scrap(4, 4, 0);
  for (int i = 0; i < 3; ++i) insqueue(l->annotations.prev, new annotation_record);
  free_annotations(l);
  EXPECT_TRUE(emptyqueue(&l->annotations));
  dispose_picture_scrap(l);
}

TEST(PictureServices, AMovedStoreNamesItsNewOwner) {
  layer* a = make_picture_scrap(4, 4, 0x10);
  layer* b = make_picture_scrap(4, 4, 0x20);
  b->color_db = a->color_db;
  // Once b names the store, a has to let go of it before a is disposed of, or the store would go
  // with a. Naming b as the owner completes the move, and the pixel 0x10 read after a is gone
  // shows that the store survived.
  a->color_db.release();
  database_new_picture(b->color_db, b);
  EXPECT_EQ(b->color_db.GetOwner(), b);
  dispose_picture(a);
  EXPECT_EQ(get_pixel(b, kColourPlane, 3, 3), 0x10u);
  dispose_picture(b);
}

TEST(PictureServices, InvalPictureRectAsksForTheWholeRedraw) {
  // Static, so that the hook's lambda can write to it without a capture.
  static std::vector<bool> flags;
  ScopedHook inval(canvas_hooks().inval_back, [](canvas*, Rect*, cruiser* skip, bool all, bool now) {
    flags = {skip == nullptr, all, now};
  });
  Rect r{0, 0, 5, 5};
  inval_picture_rect(nullptr, &r);
  EXPECT_EQ(flags, (std::vector<bool>{true, true, true}));
}

TEST(PictureInit, MakesATileAndAnEmptyPixmap) {
  ASSERT_TRUE(picture_init());
  ASSERT_NE(tr_pixmap, nullptr);
  EXPECT_EQ(tr_pixmap->height, 240);
  EXPECT_EQ(tr_pixmap->width, 240);
  EXPECT_EQ(tr_pixmap->pixels.size(), 240u * 240u);
  // Its pixels are never written at start, yet read as zeros, as a tile made with values would.
  EXPECT_EQ(std::count(tr_pixmap->pixels.begin(), tr_pixmap->pixels.end(), 0u), 240 * 240);
  // The redraw pixmap exists after the start but has no pixels yet, unlike the tile, which has its
  // full 240 x 240 from the beginning.
  ASSERT_NE(redraw_pixmap, nullptr);
  EXPECT_TRUE(redraw_pixmap->pixels.empty());
  picture_term();
  EXPECT_EQ(tr_pixmap, nullptr);
}

}  // namespace
