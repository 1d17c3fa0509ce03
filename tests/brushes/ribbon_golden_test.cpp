// Ribbons of a mapped stroke on a white document against goldens: a zigzag (round joins outside,
// miters inside), a hairpin (the inner miter pulled in), a width ramp (sharp widenings) and an
// exact reversal (a square end and a new start), with the cubic profile and a colour running from
// red to blue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "brushengine/StoreFixture.h"
#include "brushengine/StrokeTestSupport.h"
#include "brushes/MappedStroke.h"

namespace storetest {
namespace {

struct RibbonPoint {
  float x, y, w;
};

class RibbonGolden : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    host.bdef.profile = 2;
    host.bdef.brush_source = 0;
    host.Install();
  }
  void Clear() {
    std::vector<uint32_t> white(kSide, 0x00FFFFFF);
    for (int y = 0; y < kSide; ++y) doc->color_db->pb_put(y, 0, kSide, white.data());
  }
  void Draw(const std::vector<RibbonPoint>& points) {
    std::unique_ptr<CMappedStroke> s(CMappedStroke::Create(doc.get(), doc.get(), nullptr, CPixel{0}));
    ASSERT_TRUE(s);
    const size_t n = points.size() - 1;
    auto colour = [n](size_t i) {
      const uint32_t t = uint32_t(255 * i / n);
      return CPixel{(255 - t) << 16 | 0x20u << 8 | t};
    };
    CRect r;
    for (size_t i = 0; i < n; ++i) {
      const RibbonPoint &a = points[i], &b = points[i + 1];
      s->RenderLine({a.x, a.y}, {b.x, b.y}, a.w, b.w, 1, 1, colour(i), colour(i + 1), r);
    }
    s->RenderLineEnd(r);
  }
};

// The goldens were written once from this code (JOT_WRITE_REFERENCES=1) and looked at.
TEST_F(RibbonGolden, RibbonsMatchTheirGoldens) {
  struct Case {
    const char* golden;
    std::vector<RibbonPoint> points;
  } const cases[] = {
      {"ribbon-zigzag.png",
       {{60, 250, 14}, {140, 130, 14}, {220, 370, 14}, {300, 130, 14}, {380, 370, 14}, {440, 250, 14}}},
      {"ribbon-hairpin.png", {{70, 190, 18}, {420, 220, 18}, {80, 280, 18}, {300, 420, 10}}},
      {"ribbon-width-ramp.png",
       {{40, 260, 2},
        {90, 240, 6},
        {140, 230, 12},
        {190, 235, 18},
        {240, 250, 26},
        {290, 270, 34},
        {340, 280, 40},
        {400, 270, 30},
        {460, 250, 4}}},
      {"ribbon-reversal.png",
       {{80, 200, 16}, {320, 200, 16}, {160, 200, 16}, {260, 380, 10}, {420, 300, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    Clear();
    Draw(c.points);
    stroke_test::ExpectGolden(doc.get(), TestDataDir() + "/" + c.golden);
  }
}

}  // namespace
}  // namespace storetest
