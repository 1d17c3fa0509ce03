// Knife and spray strokes on a document: the knife sweeps the band its row covers, the spray lays
// its footprint upright or leaning, bristles whose rays miss the paper lay nothing (a tilted spray
// with no spread lays nothing at all), and undo gives back every tile.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/brushes/BrushEngineHooks.h"
#include "base/BigEndian.h"
#include "brushengine/DabTestSupport.h"
#include "brushengine/StoreFixture.h"
#include "brushes/KnifeBrush.h"
#include "brushes/SprayBrush.h"

namespace storetest {
namespace {

// Plays eleven-point strokes of both brushes and compares the document's colour plane before,
// after and once undone. The speckle layout comes from a resource built here: a big-endian count
// of 4, then x, y and squared radius for each record as 32-bit fractions, so 0x40000000 is 1/4.
// The fixture writes it to a file and points the host context at it before a brush is made. Each
// case names the box its paint must stay inside.
std::vector<uint8_t> QuarterGrid() {
  constexpr uint32_t q = 0x40000000u, h = 0xC0000000u, r2 = 0x10000000u;
  std::vector<uint8_t> data(2 + 4 * 12);
  platform::storeBE(data.data(), int16_t(4));
  const std::array<std::array<uint32_t, 3>, 4> records{{{q, q, r2}, {h, q, r2}, {q, h, r2}, {h, h, r2}}};
  for (size_t k = 0; k < 4; ++k)
    for (int f = 0; f < 3; ++f) platform::storeBE32(data.data() + 2 + 12 * k + 4 * f, records[k][size_t(f)]);
  return data;
}

class SprayKnifeStroke : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    file = std::make_unique<OpenResourceFile>(
        OpenResourceFile::Write("spray-knife-stroke", platform::MakeResType("PST2"), QuarterGrid()), true);
    rsrc = file->ref();
    // The context is given the address of rsrc, not its value, so rsrc has to be a member that
    // lives as long as the host uses it.
    host.context.application_rsrcid = &rsrc;
    host.bdef.radius = 8;
    host.bdef.min_radius_fraction = 1;
    host.bdef.feature_size = 1;
    host.bdef.opacity = 1;
    host.bdef.resat = 1;
    host.bdef.radius_animator = kAnimatorNone;
    host.bdef.angle_animator = kAnimatorNone;
    host.bdef.opacity_animator = kAnimatorNone;
    host.fore_rgb_color = 0x00FF0000u;
    host.Install();
    // Copied before the install overwrites the shared table, so TearDown can put the earlier hooks
    // back.
    saved_hooks = anti_aliased_line_hooks();
    app::install_anti_aliased_line_hooks();
    globals.Init();
    globals.random->SetSeed(99);
  }
  void TearDown() override {
    anti_aliased_line_hooks() = saved_hooks;
    file.reset();
    StoreTest::TearDown();
  }

  std::unique_ptr<OpenResourceFile> file;
  short rsrc = -1;
  AntiAliasedLineHooks saved_hooks;
  CBrushGlobals globals;
};

TEST_F(SprayKnifeStroke, StrokesLandWhereTheirBristlesReachAndUndoRestoresEveryTile) {
  const struct {
    const char* name;
    bool knife;
    float spread;
    // 0x6000 is 0.375 of a quarter turn, about 34 degrees, and 0x8000 is 45 degrees.
    int tilt;  // 16.16 fraction of a quarter turn
    int minX, maxX, minY, maxY;
    bool paints;
  } cases[] = {
      // A row of 16 running left of the pen, swept down.
      {"knife", true, 0, 0, 200 - 16 - 2, 200 + 2, 100 - 2, 200 + 2, true},
      {"spray upright", false, 0.5f, 0, 200 - 10, 200 + 10, 100 - 10, 200 + 10, true},
      {"spray tilted", false, 0.5f, 0x6000, 200 - 45, 200 + 45, 100 - 45, 200 + 45, true},
      {"spray wide, rays missing", false, 1.2f, 0x8000, 0, kSide, 0, kSide, true},
      {"spray without spread, tilted", false, 0, 0x6000, 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.bdef.spread = c.spread;
    std::unique_ptr<CBrush> made(c.knife ? CKnifeBrush::Create(6, &globals)
                                         : CSprayBrush::Create(7, &globals));
    ASSERT_TRUE(made);
    auto& brush = static_cast<CBristleBrush&>(*made);
    brush.SetUp();
    open_stroke_undo();
    const std::vector<uint32_t> before = colour();
    brush.SetUpStroke(doc.get(), doc.get(), nullptr);
    BrushSavePnt prev{}, cur{};
    // The states are built from the addresses of prev and cur, so the assignments in the loop are
    // what PaintVector sees.
    BrushTrackingState ps{&prev}, cs{&cur};
    for (int y = 100; y <= 200; y += 10) {
      // On the first pass this copies a zeroed point. The first-point flag is set for that pass,
      // and the box check would catch paint running in from the corner.
      prev = cur;
      cur.x = 200 << 16, cur.y = y << 16, cur.pressure = 0x10000, cur.tilt = c.tilt, cur.bearing = 0x2000;
      brush.PaintVector(&ps, &cs, y == 100, false, false);
    }
    CRect rest;
    brush.EndStroke(rest);
    const std::vector<uint32_t> after = colour();
    int changed = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const size_t i = size_t(y) * kSide + size_t(x);
        if (after[i] == before[i]) continue;
        ++changed;
        EXPECT_TRUE(x >= c.minX && x <= c.maxX && y >= c.minY && y <= c.maxY) << x << "," << y;
      }
    // The count separates a real stroke from a few stray pixels. For the case that paints nothing
    // the box is the stricter test: it holds just the corner pixel, so one change elsewhere fails.
    EXPECT_EQ(changed > 100, c.paints) << changed;
    undo(false);
    EXPECT_EQ(colour(), before);
  }
}

}  // namespace
}  // namespace storetest
