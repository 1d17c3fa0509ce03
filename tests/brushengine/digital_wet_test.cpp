// The digital-wet state of a picture and its diffusion, on a 500 x 500 document: the planes a new
// state makes, the wet rectangle, clamped row reads and clipped writes, the wet-bit masks, drying
// (and a refused row buffer that changes nothing), and the sweep's choice of target, its transfer
// and its selection-aware form. Expected transfers come from the rule: a share 6/16 (3/8 in the
// selection-aware sweep) of the density difference, worked here on tables of our own.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "ScopedRestore.h"
#include "StoreFixture.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushengine/wet/DigitalWet.h"
#include "outside/lumivane/ColourMixTables.h"
#include "outside/lumivane/WetPaint.h"
#include "picture/model/Canvas.h"

namespace {

using namespace brush_wet;
using storetest::snapshot;

constexpr short kSide = 500;  // the fixture document's side

// Identity tables: a channel value is its own density, so transfers read off directly.
struct IdentityTables {
  std::array<short, 256> A;
  std::vector<unsigned char> D;
  IdentityTables() : D(size_t(Lumivane::kDensityTableLength)) {
    // Density = 255 - value: white (255) has none; D turns it back, 0 past 255.
    for (int c = 0; c < 256; ++c) A[size_t(c)] = short(255 - c);
    for (size_t x = 0; x < D.size(); ++x) D[x] = x > 255 ? 0 : (unsigned char)(255 - x);
  }
};

uint32_t rgb(int r, int g, int b, uint32_t cov = 0x40) {
  return cov << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

class DigitalWetTest : public storetest::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.bsr.absorption_table = Lumivane::getAbsorptionTable();
    host.bsr.density_table = Lumivane::getDensityTable();
    host.bdef.pen_type = 35;
    host.functions.stop_alert = [](short a) -> short {
      alerts.push_back(a);
      return 1;
    };
    host.functions.rec_dry = [] { ++dry_steps; };
    host.functions.output_point_update = [](Rect* r, short, bool) { reported.push_back(*r); };
    host.functions.inval_picture_rect = [](canvas*, Rect* r) { reported.push_back(*r); };
    host.functions.save_for_undo = [](canvas*, Rect* r, short kind) {
      saved.push_back(*r);
      saved_kinds.push_back(kind);
    };
    host.functions.done_with_undo = [] { ++undo_closed; };
    host.Install();
    alerts.clear(), reported.clear(), saved.clear(), saved_kinds.clear();
    dry_steps = 0, undo_closed = 0;
    ASSERT_TRUE(ensure_digital_wet(doc.get()));
    state = digital_wet_of(doc.get());
    ASSERT_NE(state, nullptr);
  }
  void use_identity_tables() {
    host.bsr.absorption_table = ident.A.data();
    host.bsr.density_table = ident.D.data();
  }
  void put(int x, int y, uint32_t w) { doc->wet_db->pb_put(y, x, 1, &w); }
  uint32_t get(int x, int y) { return doc->wet_db->GetPixel(y, x); }
  std::vector<uint32_t> wet() { return snapshot(doc->wet_db, kSide, kSide); }

  static inline std::vector<short> alerts;
  static inline std::vector<Rect> reported, saved;
  static inline std::vector<short> saved_kinds;
  static inline int dry_steps = 0, undo_closed = 0;
  brush_wet::DigitalWet* state = nullptr;
  IdentityTables ident;
};

TEST_F(DigitalWetTest, NewStateMakesAnEmptyDryPlane) {
  ASSERT_TRUE(doc->wet_db.valid());
  EXPECT_FALSE(doc->marker_wet_db.valid());
  EXPECT_TRUE(state->AllDry());
  const Rect r = state->GetWetRect();
  EXPECT_EQ(r.top | r.left | r.bottom | r.right, 0);
  for (uint32_t w : wet()) ASSERT_EQ(w, 0u);
  EXPECT_EQ(state->undoKind, 153);
  // A marker brush then adds the fifth plane over whole tiles.
  host.bdef.pen_type = 38;
  ASSERT_TRUE(ensure_digital_wet(doc.get()));
  ASSERT_TRUE(doc->marker_wet_db.valid());
  EXPECT_EQ(doc->marker_wet_db->GetXTiles() * kTileSide, 720);
}

TEST_F(DigitalWetTest, SetWetRectFindsTheWetPixels) {
  put(5, 7, rgb(10, 20, 30));
  state->SetWetRect(doc.get());
  Rect r = state->GetWetRect();
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right, 5);
  EXPECT_EQ(r.top, 7);
  EXPECT_EQ(r.bottom, 7);
  EXPECT_FALSE(state->AllDry());
  put(300, 2, rgb(1, 1, 1));
  state->SetWetRect(doc.get());
  r = state->GetWetRect();
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.bottom, 7);
  state->Translate(10, -2);
  r = state->GetWetRect();
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 0);
}

TEST_F(DigitalWetTest, EdgeReadsRepeatTheNearestPixelAndWritesClip) {
  for (int x = 0; x < kSide; ++x) put(x, 0, uint32_t(x + 1));
  for (int x = 0; x < kSide; ++x) put(x, kSide - 1, uint32_t(0x1000 + x));
  struct Case {
    short row, start, count;
    std::vector<uint32_t> want;
  };
  const Case cases[] = {
      {0, -2, 8, {1, 1, 1, 2, 3, 4, 5, 6}},
      {-3, -2, 4, {1, 1, 1, 2}},
      {kSide + 5,
       kSide - 2,
       4,
       {0x1000 + kSide - 2, 0x1000 + kSide - 1, 0x1000 + kSide - 1, 0x1000 + kSide - 1}},
      {0, -9, 3, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got(size_t(c.count), 0xDEAD);
    xpb_get_wet(doc.get(), c.row, c.start, c.count, got.data());
    EXPECT_EQ(got, c.want) << c.row << " " << c.start;
  }
  const uint32_t buf[4] = {0xA, 0xB, 0xC, 0xD};
  xpb_put(doc.get(), 3, -2, 4, buf);
  EXPECT_EQ(get(0, 3), 0xCu);
  EXPECT_EQ(get(1, 3), 0xDu);
  xpb_put(doc.get(), 4, kSide - 1, 4, buf);
  EXPECT_EQ(get(kSide - 1, 4), 0xAu);
  xpb_put(doc.get(), -1, 0, 4, buf);  // outside: nothing
  std::vector<uint32_t> n{0, 5, 0};
  normalize_outside_data(n.data(), 3);
  EXPECT_EQ(n, (std::vector<uint32_t>{0xFFFFFFFF, 5, 0xFFFFFFFF}));
}

TEST_F(DigitalWetTest, MasksTouchOnlyNonEmptyWordsAndTransparencyActivates) {
  put(10, 10, rgb(1, 2, 3, 0x43));
  put(260, 10, rgb(1, 2, 3, 0x40));  // the second tile across
  const Rect r{0, 0, 20, 20};
  state->MarkWetMask(doc.get(), &r);
  EXPECT_EQ(get(10, 10) >> 24, 0x41u);
  EXPECT_EQ(get(11, 10), 0u);
  EXPECT_EQ(get(260, 10) >> 24, 0x40u);
  const Rect all{0, 0, kSide, kSide};
  state->RestoreWetMask(doc.get(), &all);
  EXPECT_EQ(get(10, 10) >> 24, 0x43u);
  EXPECT_EQ(get(260, 10) >> 24, 0x42u);
  EXPECT_EQ(get(11, 10), 0u);
  ActivateTransparency(doc.get(), doc->wet_db);
  EXPECT_EQ(get(11, 10), 0x00FFFFFFu);
  EXPECT_EQ(get(10, 10), rgb(1, 2, 3, 0x43));
}

TEST_F(DigitalWetTest, DryAllMergesEmptiesAndRecordsOneStep) {
  put(3, 4, rgb(0, 255, 255, 0xFF));
  state->SetWetRect(doc.get());
  state->diffusePending = true;
  const std::vector<uint32_t> before = colour();
  ASSERT_TRUE(state->DryAll(doc.get(), 0));
  for (uint32_t w : wet()) ASSERT_EQ(w, 0u);
  EXPECT_TRUE(state->AllDry());
  EXPECT_FALSE(state->diffusePending);
  EXPECT_EQ(dry_steps, 1);
  // Only the wet pixel's colour changed: cyan paint takes the red out of it.
  const std::vector<uint32_t> after = colour();
  for (size_t i = 0; i < after.size(); ++i) {
    if (i == size_t(4 * kSide + 3)) continue;
    ASSERT_EQ(after[i], before[i]) << i;
  }
  const uint32_t p = before[size_t(4 * kSide + 3)], q = after[size_t(4 * kSide + 3)];
  EXPECT_EQ(q & 0xFF000000u, p & 0xFF000000u);
  EXPECT_EQ((q >> 16) & 0xFF, 0u);
  EXPECT_EQ(q & 0xFFFF, p & 0xFFFF);
}

TEST_F(DigitalWetTest, RefusedRowBuffersLeaveEverythingAsItWas) {
  put(3, 4, rgb(0, 255, 255, 0xFF));
  state->SetWetRect(doc.get());
  ScopedRestore keep(brush_engine_state);
  brush_engine_state.wet_buffer_alloc = [](long) -> char* { return nullptr; };
  const std::vector<uint32_t> c0 = colour(), w0 = wet();
  EXPECT_FALSE(state->DryAll(doc.get(), 0));
  EXPECT_EQ(colour(), c0);
  EXPECT_EQ(wet(), w0);
  EXPECT_FALSE(state->AllDry());
  EXPECT_EQ(dry_steps, 0);
  EXPECT_EQ(alerts, std::vector<short>{11});
  // A diffusion on command: alert 11 again, no change, the undo frame still closed.
  host.bdef.post_diffuse = 2;
  state->PostDiffuse(doc.get(), doc.get(), false);
  EXPECT_EQ(wet(), w0);
  EXPECT_EQ(alerts, (std::vector<short>{11, 11}));
  EXPECT_EQ(undo_closed, 1);
}

TEST_F(DigitalWetTest, CostAndStoreFollowTheirRules) {
  struct CostCase {
    uint32_t n;
    int ng, r, g, b, cg, want;
  };
  const CostCase costs[] = {
      {rgb(255, 255, 255), 0, 100, 200, 50, 0, 205},
      {rgb(90, 10, 10), 10, 100, 100, 100, 13, -10 + (-3 >> 1)},  // -3 >> 1 rounds down to -2
      {rgb(110, 10, 10), 20, 100, 100, 100, 10, 15},
  };
  for (const CostCase& c : costs) EXPECT_EQ(COST(c.n, c.ng, c.r, c.g, c.b, c.cg), c.want) << std::hex << c.n;
  use_identity_tables();
  // Densities 100 (centre) and 20 (target) move 30: the centre to 70, the target to 50.
  uint32_t target = rgb(235, 235, 235), centre = rgb(155, 155, 155);
  STORE(rgb(155, 155, 155), target, rgb(235, 235, 235), centre, false);
  EXPECT_EQ(target, 0x41000000u | rgb(205, 205, 205, 0));
  EXPECT_EQ(centre, 0x41000000u | rgb(185, 185, 185, 0));
  // A stored 0 has no density; a lighter centre moves nothing.
  target = 0, centre = rgb(250, 250, 250);
  STORE(rgb(250, 250, 250), target, 0xFFFFFFFF, centre, false);
  EXPECT_EQ(target, 0x41000000u | rgb(254, 254, 254, 0));  // 5 x 6 >> 4 = 1
  EXPECT_EQ(centre, 0x41000000u | rgb(251, 251, 251, 0));
  target = rgb(10, 10, 10), centre = rgb(200, 200, 200);
  STORE(rgb(200, 200, 200), target, rgb(10, 10, 10), centre, false);
  EXPECT_EQ(target, 0x41000000u | rgb(10, 10, 10, 0));
  EXPECT_EQ(centre, 0x41000000u | rgb(200, 200, 200, 0));
}

// One pass of the sweep over a centre at (50, 50) whose eight candidates carry the wet bit (they
// take paint but give none), everything else empty; flat grain.
struct Scene {
  int n, e, s, w, nw, ne, se, sw;
  int want_x, want_y;  // where the paint goes
};

TEST_F(DigitalWetTest, SweepPicksTheTargetByCost) {
  use_identity_tables();
  host.bdef.post_diffuse = 1;
  const Scene scenes[] = {
      // All white around: a tie, N wins.
      {255, 255, 255, 255, 255, 255, 255, 255, 50, 48},
      // Axial 4 (E) against diagonal 5 (NE): 20 is not greater than 20, E stays.
      {100, 104, 100, 100, 100, 105, 100, 100, 52, 50},
      // Diagonal 6 beats axial 4: NE, then the second of its pair on flat grain (52, 49).
      {100, 104, 100, 100, 100, 106, 100, 100, 52, 49},
      // S is strictly greater than N.
      {110, 100, 120, 100, 100, 100, 100, 100, 50, 52},
  };
  for (const Scene& sc : scenes) {
    std::vector<uint32_t> zero(size_t(kSide) * kSide, 0);
    for (int y = 40; y < 60; ++y) doc->wet_db->pb_put(y, 0, kSide, zero.data());
    const int vals[8] = {sc.n, sc.e, sc.s, sc.w, sc.nw, sc.ne, sc.se, sc.sw};
    const int dx[8] = {0, 2, 0, -2, -2, 2, 2, -2}, dy[8] = {-2, 0, 2, 0, -2, -2, 2, 2};
    for (int k = 0; k < 8; ++k) put(50 + dx[k], 50 + dy[k], rgb(vals[k], vals[k], vals[k], 0x42));
    put(50, 50, rgb(100, 100, 100, 0x40));
    Rect r{50, 50, 51, 51};
    state->wet_diffuse(doc.get(), doc.get(), &r, 1, true, false);
    EXPECT_EQ(r.top, 48);
    EXPECT_EQ(r.right, 53);
    // The centre lost (155 - A[target]) x 6 / 16; the target gained it.
    const uint32_t target = get(sc.want_x, sc.want_y);
    EXPECT_EQ(target >> 24, 0x41u) << sc.want_x << "," << sc.want_y;
    EXPECT_EQ(get(50, 50) >> 24, 0x41u);
    int moved_to = 0;
    for (int y = 45; y < 56; ++y)
      for (int x = 45; x < 56; ++x)
        if ((get(x, y) >> 24) == 0x41 && !(x == 50 && y == 50)) ++moved_to;
    EXPECT_EQ(moved_to, 1);
  }
}

TEST_F(DigitalWetTest, GrainSteersTheSweepAndWrapsPerColumn) {
  use_identity_tables();
  // A 4 x 4 grain held in a block of exactly its size: a read past a row's end would be caught.
  const int ncols = 4, nrows = 4;
  auto body = std::make_unique<uint8_t[]>(size_t(ncols * nrows));
  for (int i = 0; i < ncols * nrows; ++i) body[size_t(i)] = 0;
  // Grain column 2 (picture columns 2, 6, ...) is raised: paint at (0, y) flows to (2, y).
  for (int y = 0; y < nrows; ++y) body[size_t(y * ncols + 2)] = 200;
  uint8_t* b = body.get();
  host.grain_body = b;
  host.grain_ncols = ncols, host.grain_nrows = nrows, host.grain_x_ncols = ncols;
  host.grain_x_offset = 0, host.grain_y_offset = 0;
  host.Install();
  put(4, 8, rgb(100, 100, 100, 0x40));
  put(kSide - 1, 20, rgb(100, 100, 100, 0x40));
  // Around (4, 8) the window starts at column 0, so picture column x reads grain column x mod 4.
  Rect r{8, 4, 9, 5};
  state->wet_diffuse(doc.get(), doc.get(), &r, 1, true, false);
  EXPECT_EQ(get(6, 8) >> 24, 0x41u);  // E: white + grain 200 beats N's white + 0
  EXPECT_EQ(get(4, 6), 0u);
  // At the right edge the window's columns pass the grain row's end: each wraps on its own.
  r = Rect{20, kSide - 1, 21, kSide};
  state->wet_diffuse(doc.get(), doc.get(), &r, 1, true, false);
  EXPECT_EQ(get(kSide - 1, 20) >> 24, 0x41u);
  host.grain_body = nullptr;
}

TEST_F(DigitalWetTest, GrainWrapsAboveAndLeftOfThePicture) {
  use_identity_tables();
  const int ncols = 4, nrows = 4;
  auto body = std::make_unique<uint8_t[]>(size_t(ncols * nrows));
  host.grain_body = body.get();
  host.grain_ncols = ncols, host.grain_nrows = nrows, host.grain_x_ncols = ncols;
  host.grain_x_offset = 0, host.grain_y_offset = 0;
  host.Install();
  // Left edge: grain column 2 raised. Paint at (0, 30) sees its window from column -2, which is
  // grain column 2 again: east (column 2, raised) wins over north (column 0, flat).
  for (int i = 0; i < ncols * nrows; ++i) body[size_t(i)] = i % ncols == 2 ? 200 : 0;
  put(0, 30, rgb(100, 100, 100, 0x40));
  Rect r{30, 0, 31, 1};
  state->wet_diffuse(doc.get(), doc.get(), &r, 1, true, false);
  EXPECT_EQ(get(2, 30) >> 24, 0x41u);
  EXPECT_EQ(get(0, 28), 0u);
  // Top edge: grain row 2 raised. Every neighbour of (20, 0) holds the centre's colour (wet, so
  // only the centre gives paint) and only the grain tells them apart: north lies on row -2, which
  // is grain row 2, as raised as south, and north comes first.
  for (int i = 0; i < ncols * nrows; ++i) body[size_t(i)] = i / ncols == 2 ? 200 : 0;
  const uint32_t held = rgb(100, 100, 100, 0x40) | kWetBit;
  for (int y = 0; y <= 2; y += 2)
    for (int x = 18; x <= 22; x += 2) put(x, y, held);
  put(20, 0, rgb(100, 100, 100, 0x40));
  r = Rect{0, 20, 1, 21};
  state->wet_diffuse(doc.get(), doc.get(), &r, 1, true, false);
  EXPECT_EQ(get(20, 2), held) << "south takes nothing";
  EXPECT_EQ(get(20, 0) >> 24, 0x41u) << "the centre gave its share north, out of the picture";
  host.grain_body = nullptr;
}

TEST_F(DigitalWetTest, PassesGrowTheRectangleAndCommandsSaveUndo) {
  host.bdef.post_diffuse = 3;
  put(100, 100, rgb(90, 90, 90, 0x40));
  state->ApplyEffects(doc.get(), doc.get(), Rect{100, 100, 101, 101}, true, true, false);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].top, 94);
  EXPECT_EQ(reported[0].left, 94);
  EXPECT_EQ(reported[0].bottom, 107);
  EXPECT_EQ(reported[0].right, 107);
  EXPECT_TRUE(saved.empty());  // in a stroke the stroke's own frame holds it
  EXPECT_FALSE(state->AllDry());
  EXPECT_FALSE(state->diffusePending);
  // Every non-empty word of the diffused tiles carries the wet bit again.
  for (uint32_t w : wet()) ASSERT_TRUE(w == 0 || (w & kWetBit));
  // Near the corner the rectangle is cut at the picture's edge; on command it is saved for undo.
  reported.clear();
  Rect r{1, 1, 2, 2};
  state->wet_diffuse(doc.get(), doc.get(), &r, 3, false, false);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(r.right, 8);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved_kinds[0], 153);
  EXPECT_EQ(undo_closed, 1);
}

TEST_F(DigitalWetTest, NoPostDiffusionStillReportsAndWets) {
  host.bdef.post_diffuse = 0;
  put(100, 100, rgb(90, 90, 90, 0x40));
  const std::vector<uint32_t> w0 = wet();
  state->ApplyEffects(doc.get(), doc.get(), Rect{100, 100, 101, 101}, true, true, false);
  EXPECT_EQ(wet(), w0);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].top, 100);
  EXPECT_FALSE(state->AllDry());
  const Rect wr = state->GetWetRect();
  EXPECT_EQ(wr.left, 100);
}

TEST_F(DigitalWetTest, SelectionAwareSweepKeepsProtectedPixels) {
  use_identity_tables();
  doc->selection_limits_drawing = 1;
  // Selection bytes on the colour plane: 0 around (50, 48) (the N target), 128 at the centre of
  // the second scene, 255 elsewhere.
  const auto set_sel = [&](int x, int y, uint32_t m) {
    uint32_t c = doc->color_db->GetPixel(y, x);
    c = (c & 0x00FFFFFF) | m << 24;
    doc->color_db->pb_put(y, x, 1, &c);
  };
  for (int y = 40; y < 60; ++y)
    for (int x = 40; x < 60; ++x) set_sel(x, y, 255);
  set_sel(50, 48, 0);
  put(50, 50, rgb(100, 100, 100, 0x40));
  Rect r{50, 50, 51, 51};
  state->wet_diffuse(doc.get(), doc.get(), &r, 1, true, false);
  // The target keeps its word (empty); the centre still lost its share: 3/8 of 155 is 58.
  EXPECT_EQ(get(50, 48), 0u);
  EXPECT_EQ(get(50, 50), 0x41000000u | rgb(158, 158, 158, 0));
  // A centre with selection byte 128 loses about half of it.
  set_sel(50, 48, 255);
  set_sel(50, 50, 128);
  put(50, 50, rgb(100, 100, 100, 0x40));
  r = Rect{50, 50, 51, 51};
  state->wet_diffuse(doc.get(), doc.get(), &r, 1, true, false);
  const int v = int((get(50, 50) >> 16) & 0xFF);
  EXPECT_NEAR(v, 129, 1);
  EXPECT_EQ(get(50, 48), 0x41000000u | rgb(197, 197, 197, 0));
}

// A whole sweep's output, pinned: the reviewed sweep gave these bytes for a seeded wet field on a
// grained paper (plain, and selection-aware with a graded selection), and a faster sweep must give
// the same bytes.
uint64_t Fnv(const std::vector<uint32_t>& words) {
  uint64_t h = 14695981039346656037ull;
  for (uint32_t w : words)
    for (int k = 0; k < 4; ++k) h = (h ^ ((w >> (8 * k)) & 0xFF)) * 1099511628211ull;
  return h;
}

TEST_F(DigitalWetTest, ASweepGivesThePinnedBytes) {
  struct Case {
    bool frisket;
    short passes;
    uint64_t want;
  };
  const Case cases[] = {{false, 1, 8414727082168976439ull},
                        {false, 3, 48233223374808756ull},
                        {true, 2, 3809824935166562599ull}};
  std::vector<uint8_t> grain(35);
  for (size_t i = 0; i < grain.size(); ++i) grain[i] = uint8_t((i * 97 + 13) % 256);
  host.grain_body = grain.data();
  host.grain_ncols = 7, host.grain_nrows = 5, host.grain_x_ncols = 7;
  host.grain_x_offset = 3, host.grain_y_offset = 1;
  host.Install();
  for (const Case& c : cases) {
    uint32_t seed = 88172645u;
    auto next = [&seed] {
      seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
      return seed;
    };
    std::vector<uint32_t> row(kSide);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const uint32_t r = next();
        const bool inside = x >= 100 && x < 300 && y >= 120 && y < 260;
        // Empty, white, wet-bit and diffusible words.
        row[size_t(x)] = !inside || r % 7 == 0 ? 0u
                         : r % 11 == 0         ? 0xFFFFFFFFu
                                               : (r & 0x02FFFFFFu) | 0x40000000u;
      }
      doc->wet_db->pb_put(y, 0, kSide, row.data());
    }
    doc->selection_limits_drawing = c.frisket;
    if (c.frisket)
      for (int y = 0; y < kSide; ++y) {
        doc->color_db->pb_get(y, 0, kSide, row.data());
        for (int x = 0; x < kSide; ++x)
          row[size_t(x)] = (row[size_t(x)] & 0x00FFFFFFu) | uint32_t((x * 3 + y) % 256) << 24;
        doc->color_db->pb_put(y, 0, kSide, row.data());
      }
    Rect r{130, 110, 250, 290};
    state->wet_diffuse(doc.get(), doc.get(), &r, c.passes, true, false);
    EXPECT_EQ(Fnv(wet()), c.want) << c.frisket << " " << c.passes;
  }
  doc->selection_limits_drawing = 0;
  host.grain_body = nullptr;
  host.Install();
}

}  // namespace
