// A bristle stroke on a document: the bristles' lines land along the path and nowhere else, pick
// up what lies under them, and undo gives back every tile bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "ScopedRestore.h"
#include "brushengine/DabTestSupport.h"
#include "brushengine/StoreFixture.h"
#include "brushes/BristleBrush.h"
#include "base/BigEndian.h"
#include "app/brushes/BrushEngineHooks.h"

namespace storetest {
namespace {

// Builds a resource of 2 + 4 * 12 = 50 bytes: a big-endian 16-bit count of 4, then four records of
// three big-endian 32-bit words. The first two words are 1/4 or 3/4 of the 32-bit range, and the
// four records cover each pairing of the two once.
std::vector<uint8_t> QuarterGrid() {
  constexpr uint32_t q = 0x40000000u, h = 0xC0000000u, r2 = 0x10000000u;
  std::vector<uint8_t> data(2 + 4 * 12);
  platform::storeBE(data.data(), int16_t(4));
  const std::array<std::array<uint32_t, 3>, 4> records{{{q, q, r2}, {h, q, r2}, {q, h, r2}, {h, h, r2}}};
  // Record k starts at byte 2 + 12 * k, past the count, so the last one fills bytes 38 to 49.
  for (size_t k = 0; k < 4; ++k)
    for (int f = 0; f < 3; ++f) platform::storeBE32(data.data() + 2 + 12 * k + 4 * f, records[k][size_t(f)]);
  return data;
}

class BristleStroke : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    file = std::make_unique<OpenResourceFile>(
        OpenResourceFile::Write("bristle-stroke", platform::MakeResType("PST2"), QuarterGrid()), true);
    rsrc = file->ref();
    // The host gets the member's address, not its value, so rsrc has to be a fixture member and
    // not a local of SetUp.
    host.context.application_rsrcid = &rsrc;
    host.bdef.dab_type = 5;
    host.bdef.radius = 6;
    host.bdef.min_radius_fraction = 1;
    host.bdef.feature_size = 1;
    host.bdef.opacity = 1;
    host.bdef.resat = 1;
    host.bdef.radius_animator = kAnimatorNone;
    host.bdef.angle_animator = kAnimatorNone;
    host.bdef.opacity_animator = kAnimatorNone;
    host.fore_rgb_color = 0x00FF0000u;
    host.Install();
    // Saved before the install below replaces them, so that TearDown can put them back for later
    // tests.
    saved_hooks = anti_aliased_line_hooks();
    app::install_anti_aliased_line_hooks();
    globals.Init();
    // A fixed seed makes the random draws repeat from run to run, so the pixel counts checked
    // below do not vary.
    globals.random->SetSeed(99);
  }
  void TearDown() override {
    anti_aliased_line_hooks() = saved_hooks;
    file.reset();
    StoreTest::TearDown();
  }
  // Drives one whole stroke. Points go in as 16.16 fixed point, so 200 becomes 200 << 16 and the
  // pressure 0x10000 is 1. On the first pass prev is still all zeros, and the first flag is true
  // for that call alone.
  void paint(CBristleBrush& b, std::initializer_list<std::array<int, 2>> points) {
    b.SetUpStroke(doc.get(), doc.get(), nullptr);
    BrushSavePnt prev{}, cur{};
    BrushTrackingState ps{&prev}, cs{&cur};
    bool first = true;
    for (const auto& p : points) {
      prev = cur;
      cur.x = p[0] << 16, cur.y = p[1] << 16, cur.pressure = 0x10000;
      b.PaintVector(&ps, &cs, first, false, false);
      first = false;
    }
    CRect rest;
    b.EndStroke(rest);
  }

  std::unique_ptr<OpenResourceFile> file;
  short rsrc = -1;
  AntiAliasedLineHooks saved_hooks;
  CBrushGlobals globals;
};

TEST_F(BristleStroke, LinesLandAlongThePathAndUndoRestoresEveryTile) {
  std::unique_ptr<CBrush> made(CBristleBrush::Create(0, &globals));
  ASSERT_TRUE(made);
  auto& brush = static_cast<CBristleBrush&>(*made);
  brush.SetUp();
  // With one bristle or none the checks below would say little about a bristle brush, so the test
  // stops here.
  ASSERT_GT(brush.Speckles().bristleCount, 1);
  open_stroke_undo();
  const std::vector<uint32_t> before = colour();
  // Across the tile edge at 240.
  paint(brush, {{200, 100}, {230, 100}, {260, 110}, {290, 120}});
  const std::vector<uint32_t> after = colour();
  int changed = 0, redder = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const size_t i = size_t(y) * kSide + size_t(x);
      if (after[i] == before[i]) continue;
      ++changed;
      // Within the brush's reach of the path.
      EXPECT_GE(x, 200 - 8);
      EXPECT_LE(x, 290 + 8);
      EXPECT_GE(y, 100 - 8);
      EXPECT_LE(y, 120 + 8);
      redder += pixel_red(after[i]) > pixel_red(before[i]);
    }
  EXPECT_GT(changed, 100);
  // The paint is pure red, yet the bristles also pick up what lies under them, so the test asks
  // for more red in over half of the changed pixels rather than in all of them.
  EXPECT_GT(redder, changed / 2);
  undo(false);
  EXPECT_EQ(colour(), before);
}

// The host's brush ghost hears of a deformable brush's footprint after every step and once more at
// the stroke's end, each time centred (all values zero); an ordinary bristle brush tells it
// nothing.
struct GhostCall {
  int count = 0;
  // Starts true and is and-ed with each call, so a single non-zero argument leaves it false for
  // good. It also stays true when no call comes, which is why the count is checked beside it.
  bool allZero = true;
};
// Global because the replacement hook is a lambda without captures and can't reach a local of the
// test.
GhostCall ghost_calls;

TEST_F(BristleStroke, ADeformableBrushCentresTheGhostAtEveryStepAndAtTheEnd) {
  struct Case {
    const char* name;
    bool deformable;
    // Three points make three PaintVector calls, and EndStroke adds the fourth.
    int calls;
  } const cases[] = {{"deformable", true, 3 + 1}, {"ordinary", false, 0}};
  const ScopedRestore<TessaryGlobalFunctions> keep(glbFunc);
  glbFunc.SetDeformableBristleGhost = [](int a, int b, int c, int d, Point* points, int e, int f) {
    ++ghost_calls.count;
    ghost_calls.allZero = ghost_calls.allZero && !a && !b && !c && !d && !points && !e && !f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.bdef.behavior_flags = c.deformable ? kDeformableBrush : 0;
    std::unique_ptr<CBrush> made(CBristleBrush::Create(0, &globals));
    ASSERT_TRUE(made);
    auto& brush = static_cast<CBristleBrush&>(*made);
    brush.SetUp();
    ASSERT_GT(brush.Speckles().bristleCount, 1);
    // Cleared after SetUp, so that the count covers the stroke alone.
    ghost_calls = {};
    open_stroke_undo();
    paint(brush, {{200, 100}, {230, 100}, {260, 110}});
    EXPECT_EQ(ghost_calls.count, c.calls);
    EXPECT_TRUE(ghost_calls.allZero);
    undo(false);
  }
}

}  // namespace
}  // namespace storetest
