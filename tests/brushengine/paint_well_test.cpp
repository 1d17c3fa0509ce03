// The paint well over a short stroke: what each dab lays and what the next one
// starts from.

#include <gtest/gtest.h>

#include <vector>

#include "TestHost.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/PaintWell.h"

namespace {

constexpr int32_t kOne = 0x10000;

// The canvas under the stroke: its colour depends only on x.
uint32_t CanvasAt(short x) { return 0x00010000u * uint32_t(x & 255) + 0x40; }

int median_reads;
uint32_t ReadPixel(picture*, short x, short) { return CanvasAt(x); }
uint32_t ReadMedian(picture*, PictureLayerType, short x, short, long) {
  ++median_reads;
  return CanvasAt(x);
}

struct WellHost : TestHost {
  WellHost() {
    main_drawing_picture = &target;
    functions.load_pixel = ReadPixel;
    functions.load_median_dye_pixel = ReadMedian;
    Install();
    median_reads = 0;
  }
  // The dabs of a stroke from (start, 0) through the given columns, as the
  // output step runs the well: each dab starts from the last dab's paint and
  // lays the brush state's colour.
  std::vector<uint32_t> Stroke(short start, std::vector<short> dabs, uint32_t colour) {
    set_brush_state_cur_color(colour);
    BrushSavePnt first;
    first.x = start * kOne;
    last_dab_color = well_init(&first, colour, false, false);
    std::vector<uint32_t> laid;
    for (short x : dabs) {
      BrushSavePnt p;
      p.x = x * kOne;
      BrushTrackingState bts{&p, 0, 0, 0};
      well_preproc(Point{0, x}, 4 * kOne, last_dab_color, bdef.resat, &bts);
      laid.push_back(bsr.cur_color);
      last_dab_color = well_postproc(&bts);
    }
    return laid;
  }
  picture target;
};

TEST(PaintWell, FullResaturationWithoutBleedLaysTheCurrentColour) {
  WellHost host;
  host.bdef.resat = 1.0f;
  host.bdef.bleed = 0;
  const uint32_t colour = 0x00336699;
  EXPECT_EQ(host.Stroke(5, {10, 20, 30}, colour), (std::vector<uint32_t>{colour, colour, colour}));
  EXPECT_EQ(median_reads, 0);  // the well does nothing
}

TEST(PaintWell, NoResaturationWithFullBleedCarriesWhatTheLastDabPickedUp) {
  WellHost host;
  host.bdef.resat = 0;
  host.bdef.bleed = 1.0f;
  // The first dab lays the paint loaded at the stroke's start (the canvas at x
  // 5); each later one the colour picked up under the dab before it.
  EXPECT_EQ(host.Stroke(5, {10, 20, 30}, 0x00FFFFFF),
            (std::vector<uint32_t>{CanvasAt(5), CanvasAt(10), CanvasAt(20)}));
  EXPECT_EQ(median_reads, 3);
}

TEST(PaintWell, StrokeStartMixesTheColourUnderThePoint) {
  WellHost host;
  struct Case {
    const char* name;
    float resat;
    uint32_t want;
  } cases[] = {
      {"full resaturation keeps the colour", 1.0f, 0x00020406},
      {"none takes the canvas", 0, CanvasAt(0)},
      // The canvas at x 0 is 0x000040; half way towards 0x020406 is 0x010223.
      {"half way", 0.5f, 0x00010223},
  };
  for (const Case& c : cases) {
    host.bdef.resat = c.resat;
    BrushSavePnt p;
    EXPECT_EQ(well_init(&p, 0x00020406, false, false), c.want) << c.name;
  }
}

TEST(PaintWell, StrokeStartReadsMasksAsGreyAndTheCloneSource) {
  WellHost host;
  host.bdef.resat = 0;
  user_mask mask_store;
  mask_entry mask;
  mask.mask = &mask_store;
  mask.type = kMaskUser;
  host.main_drawing_mask = &mask;
  host.functions.load_pixel_mask = [](picture*, user_mask*, short, short) -> uint32_t { return 0x80000000; };
  host.Install();
  BrushSavePnt p;
  EXPECT_EQ(well_init(&p, 0, false, false), 0x00808080u);

  // From the clone: none without a source, else the source's pixel at the
  // mapped point.
  EXPECT_EQ(well_init(&p, 0, true, true), 1u);
  picture source;
  host.clone_source = &source;
  host.clone_max = 1;
  host.clone_delta_h = 7;
  EXPECT_EQ(well_init(&p, 0, true, true), CanvasAt(7));
  EXPECT_EQ(well_init(&p, 0, true, false), CanvasAt(0));
}

TEST(PaintWell, ADocumentCloneSourceIsReadThroughItsLayers) {
  WellHost host;
  canvas document;
  document.is_document = true;
  host.clone_source = &document;
  host.functions.load_pixel_composited = [](canvas*, short x, short) -> uint32_t {
    return 0x00ABCD00u | uint32_t(x);
  };
  host.functions.load_averaged_pixel_composited = [](canvas*, short x, short, long) -> uint32_t {
    return 0x00110000u | uint32_t(x);
  };
  host.Install();
  BrushSavePnt p;
  p.x = 9 * kOne;
  EXPECT_EQ(well_init(&p, 0, true, false), 0x00ABCD09u);
  long pos[2] = {12 * kOne, 0};
  clone_sample_color(pos);
  EXPECT_EQ(host.bsr.cur_color, 0x0011000Cu);
}

TEST(PaintWell, DecodesATransparentLayersPixels) {
  WellHost host;
  host.bdef.resat = 0;
  host.bsr.layer_alpha_write = 1;
  // Transparency 128 over black: 255 - ((255 x 127 x 257 + 32768) >> 16) = 128
  // a channel.
  host.functions.load_pixel = [](picture*, short, short) -> uint32_t { return 0x80000000; };
  host.Install();
  BrushSavePnt p;
  EXPECT_EQ(well_init(&p, 0, false, false), 0x00808080u);
}

TEST(CloneColour, SamplesTheSourceAroundTheMappedPosition) {
  WellHost host;
  picture source;
  host.clone_source = &source;
  host.clone_max = 1;
  host.clone_delta_v = 3;
  host.functions.load_averaged_pixel = [](picture*, short x, short y, long) -> uint32_t {
    return uint32_t(x) << 8 | uint32_t(y);
  };
  host.Install();
  long pos[2] = {20 * kOne + 5, 9 * kOne};
  clone_sample_color(pos);
  EXPECT_EQ(host.bsr.cur_color, 20u << 8 | 12u);
  EXPECT_EQ(host.fore_rgb_color, host.bsr.cur_color);
}

}  // namespace
