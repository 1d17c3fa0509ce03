// A plain dab laid by pen_opacity goes to the method as all its rows of a tile at once; the same
// dabs through the general walk, one run a call, must leave every pixel the same and draw the same
// airbrush tokens: round dabs hard and soft from radius 1 to 24, centres at subpixel positions
// across tile edges, corners and the picture's edge, opacity below and above 1.0, each mask mode,
// on transparency-coded pixels and plain ones.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "StoreFixture.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/stores/RegularTile.h"
#include "brushengine/stores/Stores.h"
#include "brushengine/vectors/ColourVectorMethods.h"

namespace storetest {
namespace {

// A round dab of radius r centred at (fy, fx) inside its middle pixel: hardness 1 has an edge
// one pixel wide; below 1 the coverage falls off from the hard core as 1 - d^2 over the rest.
Dab RoundDab(double r, double hardness, double fy, double fx) {
  const int half = int(std::ceil(r)) + 1, side = 2 * half + 1;
  Dab d(side, side, half, half);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double dy = y - half - fy, dx = x - half - fx;
      const double dist = std::sqrt(dx * dx + dy * dy);
      double c = 0;
      if (hardness >= 1) {
        c = std::clamp(r - dist + 0.5, 0.0, 1.0);
      } else if (dist < r) {
        const double t = dist / r, core = hardness;
        c = t <= core ? 1.0 : 1.0 - std::pow((t - core) / (1 - core), 2);
      }
      d.coverage()[y * side + x] = uint8_t(std::lround(c * 255));
    }
  return d;
}

// Words of every kind a layer holds: opaque, a new layer's fully transparent, nearly so, partly.
uint32_t Word(int x, int y) {
  static constexpr uint32_t kTops[] = {0, 255, 254, 128, 1, 77, 0, 255};
  return kTops[(x * 3 + y * 5) % 8] << 24 | (pattern(0, x, y) & 0x00FFFFFFu);
}

// The general walk: a method other than pen_opacity itself, doing just what it does.
void general(VectorBrushMessage* m, BrushStateRec* s) { pen_opacity(m, s); }

class PenOpacityDab : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    tileproc = regular_tile;
  }
  void fill() {
    std::vector<uint32_t> row(kSide);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) row[size_t(x)] = Word(x, y);
      doc->color_db->pb_put(y, 0, kSide, row.data());
    }
  }
  // The picture after the dabs through `method`, and the next tokens the ring gives.
  std::pair<std::vector<uint32_t>, std::vector<int32_t>> paint(VectorProc method, std::vector<Dab>& dabs,
                                                               const std::vector<Point>& at) {
    fill();
    vectorproc = method;
    for (size_t i = 0; i < at.size(); ++i)
      pen_store(dabs[i % dabs.size()].pen(), at[i], nullptr, doc.get(), &host.bsr);
    std::vector<int32_t> next;
    RIP::AirrandReader tokens(RIP_instance()->GetRandomData());
    for (int i = 0; i < 3; ++i) next.push_back(tokens.next());
    return {colour(), next};
  }
};

TEST_F(PenOpacityDab, AllRowsAtOnceMatchTheGeneralWalk) {
  const double radii[] = {1, 1.5, 2, 3, 4, 4.5, 6, 8, 12, 16, 24};
  const double hardness[] = {1.0, 0.5, 0.0};
  const int32_t opacities[] = {0x8000, 0x10000, 0x10000 / 7, 3 * 0x10000};
  const double subpixel[][2] = {{0, 0}, {0.25, 0.5}, {0.75, 0.125}, {0.5, 0.9}};
  // Inside a tile, across a tile's side, on a corner of four, on the picture's edge and past it.
  const std::vector<Point> at = {{100, 100}, {239, 120}, {120, 240}, {240, 240}, {239, 479},
                                 {2, 250},   {499, 10},  {480, 499}, {0, 0},     {499, 499}};
  int cases = 0, changed = 0;
  for (double r : radii)
    for (double h : hardness) {
      std::vector<Dab> dabs;
      for (const auto& f : subpixel) dabs.push_back(RoundDab(r, h, f[0], f[1]));
      for (int mode = 1; mode <= 3; ++mode)
        for (unsigned char coded : {1, 0}) {
          const int32_t opacity = opacities[cases % std::size(opacities)];
          set_brush_state_opacity(opacity);
          host.bsr.selection_mode = int16_t(mode);
          host.bsr.layer_alpha_write = coded;
          host.bsr.cur_color = 0x336699u + uint32_t(cases) * 0x010307u;
          ++cases;
          std::pair<std::vector<uint32_t>, std::vector<int32_t>> want;
          {
            // A reader that draws nothing puts the ring back where it was when it goes.
            const RIP::AirrandReader ring(RIP_instance()->GetRandomData());
            want = paint(general, dabs, at);
          }
          const auto got = paint(pen_opacity, dabs, at);
          fill();
          const std::vector<uint32_t> blank = colour();
          for (size_t i = 0; i < blank.size(); ++i) {
            changed += want.first[i] != blank[i];
            ASSERT_EQ(got.first[i], want.first[i])
                << "radius " << r << ", hardness " << h << ", mode " << mode << ", coded " << int(coded)
                << ", opacity " << opacity << ", pixel (" << i % kSide << ", " << i / kSide << ")";
          }
          ASSERT_EQ(got.second, want.second) << "radius " << r << ": a different count of tokens drawn";
        }
    }
  EXPECT_GT(changed, 50000);  // the dabs painted, so equal pictures say something
}

}  // namespace
}  // namespace storetest
