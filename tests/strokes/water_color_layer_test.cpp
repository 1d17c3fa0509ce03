// The watercolour layer: the dye tables and dye words, clipped plane writes, the layer made for
// painting (and one that cannot be made, which leaves the document as it was), rendering, the
// deposit and diffuse steps with their edge cases, the wind table, the random ring, drying and
// the idle step's conditions. Expected values come from the rules: the tables' formulas, the
// deposit's settling fraction, the diffuse step's transfer of a share of the water difference.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "TestHost.h"
#include "brushengine/core/ColorConverter.h"
#include "brushengine/core/DyePixel.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/UndoFrame.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeHooks.h"
#include "strokes/StrokeUpdates.h"
#include "strokes/WaterColorInternals.h"
#include "strokes/WaterColorRandom.h"
#include "strokes/WaterColorTokens.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenHeader.h"

namespace {

uint32_t Dye(int c, int m, int y) { return uint32_t(c) << 20 | uint32_t(m) << 10 | uint32_t(y); }

TEST(ColorConverter, TablesFollowTheirFormulas) {
  const uint16_t* a = ColorConverter::GetRGB2CMYTable();
  const uint8_t* d = ColorConverter::GetCMY2RGBTable();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(d, nullptr);
  const int atab_cases[][2] = {{0, 1023}, {1, 821}, {2, 719}, {64, 205}, {128, 102}, {255, 0}};
  for (const auto& c : atab_cases) EXPECT_EQ(a[c[0]], c[1]) << c[0];
  const int dtab_cases[][2] = {{0, 255}, {1, 253},  {102, 128}, {512, 8},
                               {821, 1}, {1023, 0}, {1024, 0},  {2046, 0}};
  for (const auto& c : dtab_cases) EXPECT_EQ(d[c[0]], c[1]) << c[0];
}

TEST(ColorConverter, ARefusedTableLeavesBothMissing) {
  ColorConverter::FreeForTest();
  ColorConverter::refuse_allocation = true;
  EXPECT_EQ(ColorConverter::GetCMY2RGBTable(), nullptr);
  EXPECT_EQ(ColorConverter::GetRGB2CMYTable(), nullptr);
  ColorConverter::refuse_allocation = false;
  EXPECT_NE(ColorConverter::GetCMY2RGBTable(), nullptr);
}

TEST(DyePixel, LimitsAndPacking) {
  struct Case {
    int32_t c, m, y;
    uint32_t want;
  };
  const Case limit[] = {
      {1500, 0, 5, Dye(1023, 0, 5)}, {-1, 3, 1024, Dye(1023, 3, 1023)}, {1023, 1023, 0, Dye(1023, 1023, 0)}};
  for (const Case& k : limit) {
    dyePixel p;
    p.StoreLimit(k.c, k.m, k.y);
    EXPECT_EQ(p.Get(), k.want);
    p.StoreLimitHi(k.c, k.m, k.y);
    EXPECT_EQ(p.Get(), k.want);
  }
  dyePixel p;
  p.StoreLimitLo(5, 6, 7);
  EXPECT_EQ(p.Get(), Dye(5, 6, 7));
}

class WaterColorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(8));
    doc = make_picture(800, 1000, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    canvas::main_buffer = doc;
    host.bdef.diffusion_amount = 0.5f;
    host.bdef.wetness = 38.0f;
    host.Install();
    RandomBuffer::Init(10000);
  }
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    canvas::main_buffer = nullptr;
    delete doc;
    release_undo_vector();
  }
  // A small watercolour layer of its own, not in the document.
  water_color_layer* small(short h = 40, short w = 40) {
    water_color_layer* l = water_color_layer::Create(h, w, 0xFFFFFFFF);
    l->wet_rect = Rect{0, 0, 0, 0};
    l->is_dry = true;
    own.push_back(l);
    return l;
  }
  void wet(water_color_layer* l, short x, short y, float water, uint32_t sus = 0, uint32_t paper = 0) {
    l->sus_water_put(y, x, 1, &water);
    l->sus_dye_put(y, x, 1, &sus);
    l->paper_dye_put(y, x, 1, &paper);
    const Rect r{y, x, short(y + 1), short(x + 1)};
    l->wet_rect = l->is_dry
                      ? r
                      : Rect{std::min(l->wet_rect.top, r.top), std::min(l->wet_rect.left, r.left),
                             std::max(l->wet_rect.bottom, r.bottom), std::max(l->wet_rect.right, r.right)};
    l->is_dry = false;
  }
  float water(water_color_layer* l, short x, short y) {
    float w;
    l->sus_water_get(y, x, 1, &w);
    return w;
  }
  uint32_t sus(water_color_layer* l, short x, short y) {
    uint32_t d;
    l->sus_dye_get(y, x, 1, &d);
    return d;
  }
  uint32_t paper(water_color_layer* l, short x, short y) {
    uint32_t d;
    l->paper_dye_get(y, x, 1, &d);
    return d;
  }
  ~WaterColorTest() override {
    for (water_color_layer* l : own) dispose_picture_scrap(l);
  }

  TestHost host;
  canvas* doc = nullptr;
  std::vector<water_color_layer*> own;
  ScopedRestore<StrokesState> keep_strokes{strokes_state};
};

TEST_F(WaterColorTest, PutExtendedClipsToTheLayer) {
  water_color_layer* l = small();
  std::vector<uint32_t> buf(10);
  for (int i = 0; i < 10; ++i) buf[size_t(i)] = uint32_t(100 + i);
  l->paper_dye_put(5, -3, 10, buf.data());
  for (short x = 0; x < 7; ++x) EXPECT_EQ(paper(l, x, 5), uint32_t(103 + x)) << x;
  EXPECT_EQ(paper(l, 7, 5), 0u);
  l->paper_dye_put(l->height, 0, 10, buf.data());  // the row past the last: nothing
  l->paper_dye_put(0, l->width, 10, buf.data());
  l->paper_dye_put(1, -10, 10, buf.data());
  EXPECT_EQ(paper(l, 0, 1), 0u);
  // Reads outside the plane give 0.
  uint32_t out[3] = {7, 7, 7};
  l->sus_dye_get(-5, -1, 3, out);
  EXPECT_EQ(out[0] | out[1] | out[2], 0u);
}

TEST_F(WaterColorTest, ALayerForPaintingCoversTheCanvasAndItsMargin) {
  water_color_layer* l = water_color_layer::Create(doc, false);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->width, 1200);
  EXPECT_EQ(l->height, 960);
  EXPECT_EQ(l->origin_h, -50);
  EXPECT_EQ(l->origin_v, -50);
  EXPECT_TRUE(l->is_dry);
  EXPECT_EQ(doc->first_member(), l);
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 307);
  for (PictureLayerType t : {kColourPlane, kMaskPlane, kDepthPlane, kWetPlane})
    EXPECT_TRUE(l->plane_valid(t)) << t;
}

TEST_F(WaterColorTest, ALayerThatCannotBeMadeLeavesTheDocumentAlone) {
  // The scratch rows grow for this wider document and are refused.
  strokes_state.refuse_wet_buffers = true;
  water_color_layer::use_scans(0);
  ScopedRestore<short> keep_width(doc->width);
  doc->width = short(water_color_layer::n_static_samples + 200);
  EXPECT_EQ(water_color_layer::Create(doc, false), nullptr);
  EXPECT_FALSE(doc->has_members());
  EXPECT_EQ(top_undo_frame(doc), nullptr);
}

TEST_F(WaterColorTest, RenderingSumsBothDyePlanes) {
  water_color_layer* l = small();
  const uint8_t* dtab = ColorConverter::GetCMY2RGBTable();
  l->paper_dye_put(2, 3, 1, std::vector<uint32_t>{Dye(1023, 10, 0)}.data());
  l->sus_dye_put(2, 3, 1, std::vector<uint32_t>{Dye(1023, 20, 5)}.data());
  l->sus_dye_put(2, 4, 1, std::vector<uint32_t>{Dye(102, 0, 0)}.data());
  l->bounds = Rect{0, 0, 40, 40};
  l->draw_R(nullptr, false);
  EXPECT_EQ(l->color_db->GetPixel(2, 3), uint32_t(dtab[2046]) << 16 | uint32_t(dtab[30]) << 8 | dtab[5]);
  EXPECT_EQ(l->color_db->GetPixel(2, 4), 0x0080FFFFu);
  EXPECT_EQ(l->color_db->GetPixel(0, 0), 0xFFFFFFFFu);  // no dye: transparent
}

TEST_F(WaterColorTest, DepositStepSettlesByTheRules) {
  struct Case {
    const char* what;
    float threshold, rate, soak;
    int grain;
    float w;
    float want_water;
    int want_settled;  // of 400 suspended cyan
  };
  const Case cases[] = {
      {"below the threshold: dries, all settles", 1.0f, 0.5f, 1.0f, 0, 0.5f, 0.0f, 400},
      {"no rate, no threshold: nothing leaves", 0.0f, 0.0f, 0.0f, 0, 2.0f, 2.0f, 0},
      {"soak 1 on grain 0: nothing settles", 0.0f, 0.25f, 1.0f, 0, 2.0f, 1.5f, 0},
      {"soak 1 on grain 255: the full ratio", 0.0f, 0.25f, 1.0f, 255, 2.0f, 1.5f,
       int(400 * 0.25f * (255 * 0.0039216f))},
  };
  std::vector<uint8_t> grain(16 * 16);
  uint8_t* body = grain.data();
  for (const Case& c : cases) {
    std::fill(grain.begin(), grain.end(), uint8_t(c.grain));
    host.grain_body = body;
    host.grain_ncols = host.grain_nrows = host.grain_x_ncols = 16;
    host.bdef.evaporation_threshold = c.threshold;
    host.bdef.dry_rate = c.rate;
    host.bdef.grain_soak_in = c.soak;
    host.bdef.pickup = 0;
    host.Install();
    water_color_layer* l = small();
    wet(l, 5, 5, c.w, Dye(400, 0, 0));
    l->deposit_step();
    EXPECT_FLOAT_EQ(water(l, 5, 5), c.want_water) << c.what;
    EXPECT_EQ(dyePixel(paper(l, 5, 5)).GetCyan(), c.want_settled) << c.what;
    EXPECT_EQ(dyePixel(sus(l, 5, 5)).GetCyan(), 400 - c.want_settled) << c.what;
    EXPECT_EQ(l->is_dry, c.want_water == 0) << c.what;
  }
  host.grain_body = nullptr;
}

TEST_F(WaterColorTest, DiffuseStepTiesGoRightAndWaterRunsDownhillOnly) {
  host.bdef.capillary_factor = 0;
  host.Install();
  RandomBuffer::Dispose();  // no random term: equal values tie
  water_color_layer* l = small();
  wet(l, 10, 10, 2.0f, Dye(100, 0, 0));
  l->diffuse_step();
  // All sixteen neighbours dry: direction 0 (two to the right) takes half the water and dye.
  EXPECT_FLOAT_EQ(water(l, 12, 10), 1.0f);
  EXPECT_FLOAT_EQ(water(l, 10, 10), 1.0f);
  EXPECT_EQ(dyePixel(sus(l, 12, 10)).GetCyan(), 50);
  EXPECT_EQ(dyePixel(sus(l, 10, 10)).GetCyan(), 50);
  EXPECT_EQ(l->wet_rect.left, 8);
  EXPECT_EQ(l->wet_rect.right, 13);
  // The accurate variant: up (direction 4) first.
  host.bdef.diffuse_accurate = 1;
  host.Install();
  water_color_layer* m = small();
  wet(m, 10, 10, 2.0f);
  m->diffuse_step_small();
  EXPECT_FLOAT_EQ(water(m, 10, 9), 1.0f);
  // A pixel whose every neighbour holds more water gives none.
  host.bdef.diffuse_accurate = 0;
  host.Install();
  water_color_layer* n = small();
  wet(n, 10, 10, 1.0f);
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if (dx || dy) wet(n, short(10 + dx), short(10 + dy), 3.0f);
  // Only the centre takes part: the others are outside... the whole rectangle diffuses, so look
  // at the centre's water never dropping.
  n->wet_rect = Rect{10, 10, 11, 11};
  n->diffuse_step();
  EXPECT_GE(water(n, 10, 10), 1.0f);
  RandomBuffer::Init(10000);
}

TEST_F(WaterColorTest, TheDiffusionAmountIsTheShareOfTheWaterDifferenceHeldToOne) {
  host.bdef.capillary_factor = 0;
  RandomBuffer::Dispose();  // no random term: the tie goes to direction 0, two to the right
  struct Case {
    float amount;
    float moved;                // of the source's 2.0 water, its neighbour being dry
    int cyan, magenta, yellow;  // left at the source of (100, 60, 30)
  };
  const Case cases[] = {
      {0.5f, 1.0f, 50, 30, 15},
      {1.0f, 2.0f, 0, 0, 0},       // everything goes, nothing of any dye stays behind
      {1.5f, 2.0f, 0, 0, 0},       // held to 1
      {-0.5f, 0.0f, 100, 60, 30},  // held to 0
  };
  for (const Case& c : cases) {
    host.bdef.diffusion_amount = c.amount;
    host.Install();
    water_color_layer* l = small();
    wet(l, 10, 10, 2.0f, Dye(100, 60, 30));
    l->diffuse_step();
    EXPECT_FLOAT_EQ(water(l, 12, 10), c.moved) << c.amount;
    EXPECT_FLOAT_EQ(water(l, 10, 10), 2.0f - c.moved) << c.amount;
    const dyePixel left(sus(l, 10, 10)), got(sus(l, 12, 10));
    EXPECT_EQ(left.GetCyan(), c.cyan) << c.amount;
    EXPECT_EQ(left.GetMagenta(), c.magenta) << c.amount;
    EXPECT_EQ(left.GetYellow(), c.yellow) << c.amount;
    EXPECT_EQ(got.GetCyan() + left.GetCyan(), 100) << c.amount;
    EXPECT_EQ(got.GetMagenta() + left.GetMagenta(), 60) << c.amount;
    EXPECT_EQ(got.GetYellow() + left.GetYellow(), 30) << c.amount;
  }
  RandomBuffer::Init(10000);
}

TEST_F(WaterColorTest, ANeighbourWhoseWaterIsNotANumberNeverTakesWater) {
  host.bdef.capillary_factor = 0;
  host.Install();
  RandomBuffer::Dispose();  // no random term: the tie goes to direction 0, two to the right
  water_color_layer* l = small();
  wet(l, 10, 10, 2.0f, Dye(100, 0, 0));
  // Direction 4, straight up, holds a damaged value.
  const float damaged = std::nanf("");
  l->sus_water_put(8, 10, 1, &damaged);
  l->wet_rect = Rect{10, 10, 11, 11};
  l->diffuse_step();
  EXPECT_FLOAT_EQ(water(l, 12, 10), 1.0f);
  EXPECT_FLOAT_EQ(water(l, 10, 10), 1.0f);
  EXPECT_TRUE(std::isnan(water(l, 10, 8)));
  EXPECT_EQ(sus(l, 10, 8), 0u);
  RandomBuffer::Init(10000);
}

TEST_F(WaterColorTest, WaterRunningOutOfTheLayerIsLost) {
  host.bdef.capillary_factor = 0;
  host.Install();
  RandomBuffer::Dispose();
  water_color_layer* l = small();
  wet(l, 39, 5, 2.0f, Dye(80, 0, 0));
  l->diffuse_step();
  EXPECT_FLOAT_EQ(water(l, 39, 5), 1.0f);
  EXPECT_EQ(dyePixel(sus(l, 39, 5)).GetCyan(), 40);
  EXPECT_EQ(l->wet_rect.right, 40);
  RandomBuffer::Init(10000);
}

TEST_F(WaterColorTest, WindTableSplitsBetweenNeighbouringDirections) {
  struct Case {
    float theta;
    bool accurate;
    int i, j;
    float want_i;
  };
  const double pi = 3.14159265358979;
  const Case cases[] = {
      {0.0f, false, 0, 1, 1.0f},
      {float(pi / 2), false, 4, 5, 1.0f},
      {float(pi / 8), true, 0, 2, 0.5f},
      // Below the horizontal: halfway between left (8) and left-one-down (9).
      {float(pi + std::atan(0.5) / 2), false, 8, 9, 0.5f},
      // Straight down: all on direction 12.
      {float(3 * pi / 2), false, 11, 12, 0.0f},
  };
  for (const Case& c : cases) {
    host.bdef.diffuse_direction = c.theta;
    host.bdef.diffuse_accurate = c.accurate;
    host.bdef.diffuse_direction_amount = 1.0f;
    host.Install();
    water_color_layer::use_directional_diffusion_tables();
    EXPECT_NEAR(water_color_layer::diffuse_direc_table[c.i], c.want_i, 1e-5) << c.theta;
    EXPECT_NEAR(water_color_layer::diffuse_direc_table[c.j], 1 - c.want_i, 1e-5) << c.theta;
    float sum = 0;
    for (float v : water_color_layer::diffuse_direc_table) sum += v;
    EXPECT_NEAR(sum, 1.0f, 1e-5);
  }
}

TEST_F(WaterColorTest, TheRandomRingRepeatsFromASeed) {
  RandomBuffer::Reset(1234);
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(RandomBuffer::Next());
  RandomBuffer::Reset(1234);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomBuffer::Next(), first[size_t(i)]) << i;
  for (float v : first) {
    EXPECT_GT(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
}

// The ring is written out at its first read, yet holds what drawing it at once would have: the
// draws of urand from the generator's state at Init (or at a reset's seed, from its place), in
// order, with the generator moved past them at Init as the draws would have moved it. Seeds
// inside the generator's range, its edges and seeds outside it.
TEST_F(WaterColorTest, TheRandomRingHoldsTheDrawsOfItsStart) {
  const int32_t saved = eng_rnd_seed();
  constexpr long kSize = 1000;
  for (int32_t seed : {1, 1234, 2147483646, 2147483647, 0, -5, -2147483647 - 1}) {
    SCOPED_TRACE(seed);
    std::vector<float> want(static_cast<size_t>(kSize));
    eng_rnd_seed() = seed;
    for (float& v : want) v = urand();
    const int32_t after = eng_rnd_seed();

    RandomBuffer::Dispose();
    eng_rnd_seed() = seed;
    RandomBuffer::Init(kSize);
    EXPECT_EQ(eng_rnd_seed(), after) << "the generator moved on as the draws move it";
    EXPECT_FALSE(RandomBuffer::IsFilled());
    EXPECT_EQ(RandomBuffer::Size(), kSize);
    eng_rnd_seed() = 77;  // later draws elsewhere do not change the ring
    const float* all = RandomBuffer::Take(kSize);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(RandomBuffer::IsFilled());
    EXPECT_EQ(std::vector<float>(all, all + kSize), want);
    ASSERT_TRUE(RandomBuffer::HasBySixteen());
    for (long k : {0L, 7L, 15L}) EXPECT_EQ(RandomBuffer::BySixteen(k)[3], want[size_t(k + 48)]) << k;

    // A reset starts at the seed's place; nothing is read before the first Next.
    RandomBuffer::Reset(seed);
    EXPECT_FALSE(RandomBuffer::IsFilled());
    const long place = ((long(seed) % kSize) + kSize) % kSize;
    EXPECT_EQ(RandomBuffer::Next(), want[size_t(place)]);
  }
  RandomBuffer::Dispose();
  RandomBuffer::Init(10000);
  eng_rnd_seed() = saved;
}

// The token of each pass in a recording running meanwhile (headers stored big-endian: token,
// flags, whole length).
int RecordedPasses(const session_channel& recording) {
  const auto bytes = memory_stream_bytes(recording);
  int passes = 0;
  for (size_t at = 0; at + sizeof(token_header) <= bytes.size();) {
    const uint32_t token = uint32_t(bytes[at]) << 8 | bytes[at + 1];
    const uint32_t length = uint32_t(bytes[at + 4]) << 24 | uint32_t(bytes[at + 5]) << 16 |
                            uint32_t(bytes[at + 6]) << 8 | bytes[at + 7];
    if (token == kTokenDiffuseWaterColorLayer) ++passes;
    at += std::max<size_t>(length, sizeof(token_header));
  }
  return passes;
}

TEST_F(WaterColorTest, ADryLayerMakesNoPassAndRecordsNothing) {
  ASSERT_TRUE(initialize_scripts(water_color_script_handlers()));
  auto recording = open_memory_writer(true);
  water_color_layer* l = small();
  Rect changed{1, 2, 3, 4};
  EXPECT_FALSE(l->suspension_loop(changed));
  EXPECT_EQ(changed.top | changed.left | changed.bottom | changed.right, 0);
  EXPECT_EQ(RecordedPasses(*recording), 0);
  // A wet layer's pass is recorded once it ran, one token a pass.
  wet(l, 10, 10, 2.0f, Dye(9, 0, 0));
  EXPECT_TRUE(l->suspension_loop(changed));
  EXPECT_TRUE(l->suspension_loop(changed));
  EXPECT_EQ(RecordedPasses(*recording), 2);
  // A pass whose diffusion rows are refused is not recorded.
  strokes_state.refuse_wet_buffers = true;
  EXPECT_FALSE(water_color_layer::use_diffusion_buffers(1 << 20));  // what was held goes
  EXPECT_TRUE(l->suspension_loop(changed));
  EXPECT_EQ(RecordedPasses(*recording), 2);
  strokes_state.refuse_wet_buffers = false;
  recording.reset();
  terminate_scripts();
}

TEST_F(WaterColorTest, DryingMovesSuspendedDyeIntoThePaper) {
  water_color_layer* l = water_color_layer::Create(doc, false);
  ASSERT_NE(l, nullptr);
  unlink_and_dispose_undo(top_undo_frame(doc));
  doc->current_layer = l;
  wet(l, 60, 70, 1.5f, Dye(900, 5, 0), Dye(300, 1, 0));
  wet(l, 10, 10, 1.5f, Dye(7, 0, 0));  // in the top-left margin: kept
  l->dry_water_color_layer();
  EXPECT_EQ(paper(l, 60, 70), Dye(1023, 6, 0));
  EXPECT_EQ(sus(l, 60, 70), 0u);
  EXPECT_EQ(water(l, 60, 70), 0.0f);
  EXPECT_TRUE(l->is_dry);
  EXPECT_FLOAT_EQ(water(l, 10, 10), 1.5f);
  // The idle step then does nothing.
  const std::vector<uint32_t> before{paper(l, 60, 70)};
  water_color_step();
  EXPECT_EQ(paper(l, 60, 70), before[0]);
  doc->current_layer = nullptr;
}

TEST_F(WaterColorTest, IdleDiffusionWaitsForThePauseAndThePaintingFrame) {
  ScopedRestore<uint32_t (*)()> keep_ticks(stroke_ticks);
  static uint32_t now = 1000;
  stroke_ticks = [] { return now; };
  water_color_layer* l = water_color_layer::Create(doc, false);
  ASSERT_NE(l, nullptr);
  doc->current_layer = l;
  wet(l, 100, 100, 2.0f, Dye(50, 0, 0));
  l->delay_diffusion = true;
  l->paint_ticks = 1000;
  // The newest frame is the layer's creation, not its painting: nothing.
  now = 2000;
  water_color_step();
  EXPECT_FLOAT_EQ(water(l, 100, 100), 2.0f);
  ASSERT_TRUE(init_floating_undo(doc, l, false, 1, nullptr));
  now = 1030;  // 30 ticks: still waiting
  water_color_step();
  EXPECT_FLOAT_EQ(water(l, 100, 100), 2.0f);
  now = 1031;
  water_color_step();
  EXPECT_LT(water(l, 100, 100), 2.0f);
  doc->current_layer = nullptr;
}

TEST_F(WaterColorTest, LiftingSoaksTheCanvasIntoThePaper) {
  const uint16_t* atab = ColorConverter::GetRGB2CMYTable();
  const uint32_t px = 0x80402010;  // selection byte 0x80, colour 40 20 10
  doc->color_db->pb_put(30, 20, 1, &px);
  water_color_layer::load_background_into_water_color_layer(false);
  auto* l = dynamic_cast<water_color_layer*>(doc->first_member());
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(paper(l, 20 + 50, 30 + 50), Dye(atab[0x40], atab[0x20], atab[0x10]));
  EXPECT_EQ(paper(l, 21 + 50, 30 + 50), 0u);  // white soaks nothing in
  EXPECT_EQ(doc->color_db->GetPixel(30, 20), 0x80FFFFFFu);
  // The layer shows the colour again (through the dye tables' round trip).
  const uint32_t shown = l->color_db->GetPixel(30 + 50, 20 + 50);
  EXPECT_NEAR(int((shown >> 16) & 0xFF), 0x40, 2);
  EXPECT_NEAR(int(shown & 0xFF), 0x10, 2);
  doc->current_layer = nullptr;
}

}  // namespace

namespace {

// Commit: the visible colour as an ordinary layer in the watercolour layer's place; undo brings
// the watercolour layer back; a copy that cannot be made changes nothing.
class WaterColorCommitTest : public WaterColorTest {
 protected:
  water_color_layer* painted() {
    water_color_layer* l = water_color_layer::Create(doc, false);
    const uint32_t colour = 0x00123456u, dye = Dye(100, 200, 300);
    const float water = 0.5f;
    for (short y = 100; y < 110; ++y)
      for (short x = 200; x < 210; ++x) {
        l->result_put(y, x, 1, &colour);
        l->paper_dye_put(y, x, 1, &dye);
        l->sus_water_put(y, x, 1, &water);
      }
    l->is_dry = false;
    l->wet_rect = Rect{100, 200, 110, 210};
    return l;
  }
};

TEST_F(WaterColorCommitTest, TheVisibleColourStaysAsAnImageLayerInItsPlace) {
  water_color_layer* l = painted();
  ASSERT_NE(l, nullptr);
  init_operations_undo(284);
  ASSERT_TRUE(l->Commit());
  cruiser* first = doc->first_member();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, l);
  EXPECT_EQ(first->kind, kCruiserImageLayer);
  EXPECT_EQ(l->kind, kCruiserWatercolour);  // the recorded layer keeps its kind for undo
  auto* copy = static_cast<layer*>(first);
  EXPECT_EQ(copy->bounds.left, l->bounds.left);
  EXPECT_EQ(copy->bounds.bottom, l->bounds.bottom);
  uint32_t got = 0;
  copy->color_db->pb_get(105, 205, 1, &got);
  EXPECT_EQ(got, 0x00123456u);
  // Only the colour: none of the wet planes comes along.
  EXPECT_FALSE(copy->plane_valid(kWetPlane));
  EXPECT_FALSE(copy->plane_valid(kDepthPlane));
  // The watercolour layer keeps its planes for undo.
  EXPECT_TRUE(l->plane_valid(kWetPlane));
  EXPECT_TRUE(l->plane_valid(kDepthPlane));
  EXPECT_TRUE(l->plane_valid(kMaskPlane));
  undo(false);
  EXPECT_EQ(doc->first_member(), l);
  EXPECT_EQ(doc->first_member()->next, &doc->members);
}

TEST_F(WaterColorCommitTest, ACopyThatCannotBeMadeChangesNothing) {
  water_color_layer* l = painted();
  ASSERT_NE(l, nullptr);
  init_operations_undo(284);
  // The user stops the copy's progress window.
  ScopedHook stop(
      picture_hooks().progress_fraction, +[](float) { return true; });
  EXPECT_FALSE(l->Commit());
  EXPECT_EQ(doc->first_member(), l);
  EXPECT_EQ(l->kind, kCruiserWatercolour);
  for (PictureLayerType t : {kColourPlane, kMaskPlane, kDepthPlane, kWetPlane})
    EXPECT_TRUE(l->plane_valid(t)) << t;
  EXPECT_EQ(l->next, &doc->members);  // and nothing was put beside it
}

// The layers list's icon: nothing while no list is shown; then the still drop when dry, a frame of
// the wet drop by the tick while wet, each drawn once.
std::vector<std::pair<short, short>> drawn_icons;
uint32_t icon_ticks = 0;

TEST_F(WaterColorTest, TheIconShowsDryOrWetOnlyWhereAListShowsIt) {
  ScopedRestore<short> keep_icon(water_color_layer::cur_icon_number);
  water_color_layer::cur_icon_number = 0;
  drawn_icons.clear();
  ScopedHook listen(
      Layers::water_color_flow_listener, +[](cruiser*, short index, short icon) {
        drawn_icons.push_back({index, icon});
      });
  ScopedHook ticks(
      stroke_ticks, +[] { return icon_ticks; });
  water_color_layer* under = water_color_layer::Create(doc, false);
  water_color_layer* l = water_color_layer::Create(doc, false);
  ASSERT_NE(l, nullptr);
  // No layers list: nothing drawn.
  ScopedHook no_list(layer_control_hooks().layer_list_exists, nullptr);
  l->draw_icon();
  EXPECT_TRUE(drawn_icons.empty());
  ScopedHook list(
      layer_control_hooks().layer_list_exists, +[] { return true; });
  struct Case {
    bool dry;
    uint32_t ticks;
    short icon;  // -1: nothing new drawn
  };
  const Case cases[] = {{true, 5, 132},   {true, 6, -1},   {false, 0, 144}, {false, 13, 157},
                        {false, 14, 144}, {false, 14, -1}, {false, 31, 147}};
  for (const Case& c : cases) {
    l->is_dry = c.dry;
    icon_ticks = c.ticks;
    drawn_icons.clear();
    l->draw_icon();
    if (c.icon < 0) {
      EXPECT_TRUE(drawn_icons.empty()) << c.ticks;
      continue;
    }
    ASSERT_EQ(drawn_icons.size(), 1u) << c.ticks;
    EXPECT_EQ(drawn_icons[0].second, c.icon) << c.ticks;
    EXPECT_EQ(drawn_icons[0].first, 0) << "the top row of the list";
  }
  // Rows count top first: the lower layer is drawn on the second row.
  water_color_layer::cur_icon_number = 0;
  drawn_icons.clear();
  under->draw_icon();
  ASSERT_EQ(drawn_icons.size(), 1u);
  EXPECT_EQ(drawn_icons[0].first, 1);
  // Inside a closed group the layer has no row: nothing is drawn, and the icon is not taken as
  // shown, so that the group opened shows it again.
  cruiser_group* group = make_empty_cruiser_group();
  ASSERT_NE(group, nullptr);
  remqueue(l);
  insqueue(&group->members, l);
  insqueue(doc->members.prev, group);
  group->open = false;
  water_color_layer::cur_icon_number = 0;
  drawn_icons.clear();
  l->draw_icon();
  EXPECT_TRUE(drawn_icons.empty());
  EXPECT_EQ(water_color_layer::cur_icon_number, 0);
  group->open = true;
  l->draw_icon();
  ASSERT_EQ(drawn_icons.size(), 1u);
  EXPECT_EQ(drawn_icons[0].first, 1) << "the open group's member, under it";
}

}  // namespace

namespace {

// Undo of a painting frame takes back the paint and every diffusion pass that ran at idle while
// that frame was the newest; the ghost of the brush is erased before each idle redraw.
int ghosts_erased = 0;

TEST_F(WaterColorTest, UndoTakesBackTheStrokeAndItsIdleDiffusion) {
  ScopedRestore<uint32_t (*)()> keep_ticks(stroke_ticks);
  stroke_ticks = [] { return uint32_t(5000); };
  ghosts_erased = 0;
  ScopedHook ghost(
      stroke_hooks().erase_brush_ghost, +[] { ++ghosts_erased; });
  water_color_layer* l = water_color_layer::Create(doc, false);
  ASSERT_NE(l, nullptr);
  doc->current_layer = l;
  auto planes = [&] {
    std::vector<uint32_t> all;
    for (picture_database* d : {&l->color_db, &l->mask_db, &l->depth_db, &l->wet_db}) {
      std::vector<uint32_t> rows(size_t(l->width) * 40);
      for (short y = 0; y < 40; ++y)
        (*d)->pb_get(80 + y, 0, l->width, rows.data() + size_t(y) * size_t(l->width));
      all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
  };
  const std::vector<uint32_t> before = planes();
  // The stroke: its frame, its tiles saved as the stores save them, then its paint.
  ASSERT_TRUE(init_floating_undo(doc, l, false, 1, nullptr));
  const Rect dab{95, 95, 106, 106};
  for (WaterColorPlane p : {kTouchColour, kTouchWater, kTouchSuspendedDye, kTouchPaperDye})
    water_color_touch(l, p, dab);
  for (short y = 98; y < 103; ++y)
    for (short x = 98; x < 103; ++x) wet(l, x, y, 3.0f, Dye(300, 100, 0));
  l->delay_diffusion = false;
  for (int pass = 0; pass < 4; ++pass) water_color_step();
  EXPECT_EQ(ghosts_erased, 4);
  EXPECT_GT(water(l, 104, 100), 0.0f);  // the water spread beyond the dab
  EXPECT_NE(planes(), before);
  undo(false);
  EXPECT_EQ(planes(), before);
  doc->current_layer = nullptr;
}

// A whole pass's output, pinned: the reviewed pass gave these bytes for a seeded field of dye and
// water on a grained paper with wind and pick-up, and a faster pass must give the same bytes.
// xorshift32: the numbers the seeded fields are made of.
struct XorShift {
  uint32_t seed;
  uint32_t operator()() {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    return seed;
  }
};

// Every row's suspended dye, paper dye and water (as bits), row after row.
std::vector<uint32_t> plane_words(water_color_layer* l, short height, short width) {
  std::vector<uint32_t> out, dye(static_cast<size_t>(width)), paper_row(static_cast<size_t>(width));
  std::vector<float> w(static_cast<size_t>(width));
  for (short y = 0; y < height; ++y) {
    l->sus_dye_get(y, 0, width, dye.data());
    l->paper_dye_get(y, 0, width, paper_row.data());
    l->sus_water_get(y, 0, width, w.data());
    out.insert(out.end(), dye.begin(), dye.end());
    out.insert(out.end(), paper_row.begin(), paper_row.end());
    const auto* bits = reinterpret_cast<const uint32_t*>(w.data());
    out.insert(out.end(), bits, bits + width);
  }
  return out;
}

// Rows y0..y1 (exclusive) of seeded suspended dye and paper dye, and water from water_of(x, r), r
// a third seeded number.
template <class WaterOf>
void fill_seeded(water_color_layer* l, short y0, short y1, short width, XorShift& next, WaterOf water_of) {
  std::vector<uint32_t> dye(static_cast<size_t>(width)), paper_row(static_cast<size_t>(width));
  std::vector<float> w(static_cast<size_t>(width));
  for (short y = y0; y < y1; ++y) {
    for (size_t x = 0; x < size_t(width); ++x) {
      dye[x] = next() & 0x3FFFFFFFu;
      paper_row[x] = next() & 0x1FF7FDFFu;
      w[x] = water_of(x, next());
    }
    l->sus_dye_put(y, 0, width, dye.data());
    l->paper_dye_put(y, 0, width, paper_row.data());
    l->sus_water_put(y, 0, width, w.data());
  }
}

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

TEST_F(WaterColorTest, APassGivesThePinnedBytes) {
  struct Case {
    bool accurate;
    float wind;
    bool grained;
    uint64_t want;
  };
  const Case cases[] = {{false, 0.0f, true, 10275823239918932121ull},
                        {false, 0.3f, true, 7222372495775608677ull},
                        {true, 0.3f, true, 1505205768240060141ull},
                        {false, 0.0f, false, 3552364186748964190ull},
                        {true, 0.3f, false, 11193069708868228864ull}};
  // A 7 x 5 grain in a block of its own size.
  std::vector<uint8_t> grain(35);
  for (size_t i = 0; i < grain.size(); ++i) grain[i] = uint8_t((i * 97 + 13) % 256);
  host.grain_body = grain.data();
  host.grain_ncols = 7, host.grain_nrows = 5, host.grain_x_ncols = 7;
  host.grain_x_offset = 3, host.grain_y_offset = 1;
  host.bdef.pickup = 0.1f;
  host.bdef.capillary_factor = 0.02f;
  host.bdef.grain_soak_in = 0.5f;
  host.bdef.evaporation_threshold = 0.05f;
  host.bdef.dry_rate = 0.02f;
  host.bdef.diffuse_direction = 0.7f;
  for (const Case& c : cases) {
    host.grain_body = c.grained ? grain.data() : nullptr;
    host.bdef.diffuse_accurate = c.accurate;
    host.bdef.diffuse_direction_amount = c.wind;
    host.Install();
    water_color_layer* l = small(90, 110);
    XorShift next{2463534242u};
    fill_seeded(l, 10, 80, 110, next, [](size_t x, uint32_t r) {
      return x < 8 || x > 100 || r % 5 == 0 ? 0.0f : float(r % 1000) / 250.0f;
    });
    l->wet_rect = Rect{10, 8, 80, 101};
    l->is_dry = false;
    RandomBuffer::Reset(4242);
    Rect changed;
    for (int pass = 0; pass < 3; ++pass) l->suspension_loop(changed);
    const std::vector<uint32_t> words = plane_words(l, 90, 110);
    const uint64_t h = Fnv(14695981039346656037ull, words.data(), words.size() * 4);
    EXPECT_EQ(h, c.want) << c.accurate << " " << c.wind << " " << c.grained;
  }
  host.grain_body = nullptr;
  host.Install();
}

// The pass made eight pixels at a time gives the bytes and wet rectangle of the one-pixel course:
// wet everywhere
// (the random ring wraps many times within a pass), in patches, with water that is negative, not
// a number or huge, in both variants, with and without grain and wind.
TEST_F(WaterColorTest, TheFastPassMatchesTheOnePixelCourse) {
  struct Case {
    bool accurate;
    float wind;
    bool grained;
    int dry_every;  // every n-th pixel dry; 0: wet everywhere
    bool damaged;   // some water negative, not a number or huge
    float amount;
    float evaporation;  // 3: most water is gone after one pass
  };
  const Case cases[] = {
      {false, 0.0f, false, 0, false, 0.5f, 0.02f}, {false, 0.0f, true, 0, false, 0.5f, 0.02f},
      {false, 0.4f, true, 0, false, 1.0f, 0.02f},  {true, 0.0f, false, 0, false, 0.5f, 0.02f},
      {true, 0.4f, true, 0, false, 0.7f, 0.02f},   {false, 0.3f, true, 7, false, 0.5f, 0.02f},
      {true, 0.3f, false, 5, false, 0.5f, 0.02f},  {false, 0.0f, false, 0, true, 0.5f, 0.02f},
      {true, 0.2f, true, 0, true, 1.5f, 0.02f},    {false, 0.2f, true, 3, true, -0.5f, 0.02f},
      {false, 0.0f, true, 0, false, 0.5f, 3.0f},   {true, 0.3f, false, 4, false, 0.5f, 3.0f}};
  std::vector<uint8_t> grain(11 * 13);
  for (size_t i = 0; i < grain.size(); ++i) grain[i] = uint8_t((i * 151 + 7) % 256);
  host.grain_ncols = 11, host.grain_nrows = 13, host.grain_x_ncols = 11;
  host.grain_x_offset = 2, host.grain_y_offset = 5;
  host.bdef.pickup = 0.05f;
  host.bdef.capillary_factor = 0.03f;
  host.bdef.grain_soak_in = 0.4f;
  host.bdef.dry_rate = 0.01f;
  host.bdef.diffuse_direction = 2.2f;
  constexpr short kH = 60, kW = 203;
  for (const Case& c : cases) {
    host.grain_body = c.grained ? grain.data() : nullptr;
    host.bdef.diffuse_accurate = c.accurate;
    host.bdef.diffuse_direction_amount = c.wind;
    host.bdef.diffusion_amount = c.amount;
    host.bdef.evaporation_threshold = c.evaporation;
    host.Install();
    std::vector<uint32_t> planes[2];
    for (const bool plain : {true, false}) {
      water_color_layer* l = small(kH, kW);
      XorShift next{88172645u};
      fill_seeded(l, 0, kH, kW, next, [&c](size_t, uint32_t r) {
        if (c.damaged && r % 17 == 0) return std::array{-1.5f, std::nanf(""), 3.0e38f}[(r >> 8) % 3];
        return c.dry_every && r % uint32_t(c.dry_every) == 0 ? 0.0f : 0.1f + float(r % 1000) / 300.0f;
      });
      l->wet_rect = Rect{0, 0, kH, kW};
      l->is_dry = false;
      strokes_state.plain_wet_passes = plain;
      RandomBuffer::Reset(977);
      Rect changed;
      for (int pass = 0; pass < 3; ++pass) l->suspension_loop(changed);
      std::vector<uint32_t>& out = planes[plain ? 0 : 1];
      out = {uint32_t(l->is_dry), uint32_t(l->wet_rect.top), uint32_t(l->wet_rect.left),
             uint32_t(l->wet_rect.bottom), uint32_t(l->wet_rect.right)};
      const std::vector<uint32_t> words = plane_words(l, kH, kW);
      out.insert(out.end(), words.begin(), words.end());
    }
    size_t first = 0;
    while (first < planes[0].size() && planes[0][first] == planes[1][first]) ++first;
    EXPECT_EQ(first, planes[0].size())
        << "first difference at word " << first << " in case " << c.accurate << " " << c.wind << " "
        << c.grained << " " << c.dry_every << " " << c.damaged << " " << c.amount << " " << c.evaporation;
  }
  host.grain_body = nullptr;
  host.Install();
}

}  // namespace
