// Capturing a pattern: the size of the dialog's preview copy, the offset stored in pixels, the
// captured item as it comes back from a library, and the preview's tiling of each type checked
// pixel by pixel against its rule.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "ScopedRestore.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/patterns/PatternCapture.h"
#include "materials/patterns/PatternCapturePreview.h"
#include "picture/model/Compositor.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureWrap.h"
#include "picture/model/Sampling.h"
#include "raster/RIP.h"

namespace {

// GoogleTest runs this SetUp once, before the first test of the program. A fatal failure here
// keeps the tests from running at all, so no test has to check the two init calls again.
class CaptureEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
  }
};
// The call runs while the namespace's variables are initialised, which is before RUN_ALL_TESTS
// looks for environments. GoogleTest takes ownership of the object, so the pointer must not be
// deleted here.
auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CaptureEnvironment);

// Items go back through dispose_cruiser instead of delete. unique_ptr skips the deleter for a null
// pointer, so a failed load held in an Item needs no check of its own.
struct Disposer {
  void operator()(cruiser* item) const { dispose_cruiser(item); }
};
using Item = std::unique_ptr<cruiser, Disposer>;
// In the tests the port is declared before the items, and locals are destroyed in reverse, so the
// items are disposed of while the port is still open.
struct PortCloser {
  void operator()(portfolio_port* port) const { close_port_file(port); }
};

// The column sits in the low 12 bits and the row in the 12 above, so every place has its own
// colour while both stay below 4096. Column 10 of row 5 gives 0xFF00500A.
std::uint32_t PixelAt(int x, int y) { return 0xFF000000u | std::uint32_t(y << 12) | std::uint32_t(x); }

// Height comes before width, as in make_picture_scrap. The caller owns the result and has to
// dispose of it; the tests wrap it in an Item at once.
layer* Source(short height, short width) {
  layer* l = make_picture_scrap(height, width, 0xFF000000);
  std::vector<std::uint32_t> row(std::size_t(width), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[std::size_t(x)] = PixelAt(x, y);
    l->plane(kColourPlane)->pb_put(y, 0, width, row.data());
  }
  return l;
}

// The longer side becomes 48 even when that enlarges the source, and the shorter one is scaled
// with rounding: for 300 x 100 it is (100 x 48 + 150) / 300 = 16. For 1 x 1000 the same sum gives
// 0, which is raised to 1.
TEST(PatternCapture, ThePreviewCopyIs48OnItsLongerSide) {
  struct Case {
    short height, width, copyHeight, copyWidth;
  } cases[] = {
      {300, 100, 48, 16}, {100, 300, 16, 48}, {48, 48, 48, 48}, {10, 7, 48, 34},  // (7 x 48 + 5) / 10
      {1, 1000, 1, 48},                                                           // never below one pixel
      {20, 20, 48, 48},
  };
  for (const Case& c : cases) {
    const PreviewCopySize size = preview_copy_size(c.height, c.width);
    EXPECT_EQ(size.height, c.copyHeight) << c.height << " x " << c.width;
    EXPECT_EQ(size.width, c.copyWidth) << c.height << " x " << c.width;
  }
}

// Type 2 takes the fraction of the width, type 3 of the height, and type 1 has no offset. The case
// 0.25 of 10 is 2.5 and must give 3, which tells rounding half up from rounding half to even.
TEST(PatternCapture, TheOffsetIsStoredInPixelsRoundedHalfUp) {
  struct Case {
    short type;
    double fraction;
    short width, height, pixels;
  } cases[] = {
      {2, 0.5, 75, 40, 38}, {3, 0.5, 40, 75, 38}, {1, 0.5, 75, 75, 0},
      {2, 0.25, 10, 99, 3}, {3, 1.0, 10, 99, 99}, {2, 0.0, 75, 40, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pattern_pixel_offset(c.type, c.fraction, c.width, c.height), c.pixels)
        << "type " << c.type << " at " << c.fraction;
}

class CaptureStore : public ::testing::Test {
 protected:
  MaterialScratch scratch;
  MaterialAlerts alerts;
  // store_captured_pattern takes its type, offset and name from this global state, so each test
  // overwrites it and the old values come back when the fixture is destroyed.
  ScopedRestore<PatternCaptureState> keepCapture{pattern_capture_state};
};

TEST_F(CaptureStore, ACaptureComesBackNamedTypedAndCutToTheRectangle) {
  ASSERT_TRUE(create_port_file(scratch.path("user patterns"), kPortPatternLibrary));
  std::unique_ptr<portfolio_port, PortCloser> port(open_port_file(scratch.path("user patterns")));
  ASSERT_TRUE(port);
  Item source(Source(60, 100));
  pattern_capture_state.cp_wrap_around_type = 2;
  pattern_capture_state.cp_half_drop_offset = 0.5;
  pattern_capture_state.cp_name_string = "Bricks";
  // The rectangle reads top, left, bottom, right: 45 - 5 gives the height of 40 and 85 - 10 the
  // width of 75 expected below.
  const PatternCaptureSource from{nullptr, static_cast<picture*>(source.get()), Rect{5, 10, 45, 85}};
  ASSERT_TRUE(store_captured_pattern(port.get(), from));
  attr_pointer at;
  ASSERT_TRUE(lookup_FLOT_resource(port.get(), "Bricks", at));
  Item loaded(floating_item_instance(port.get(), at, true, 1, true, nullptr));
  ASSERT_TRUE(loaded);
  auto* p = static_cast<picture*>(loaded.get());
  EXPECT_EQ(p->width, 75);
  EXPECT_EQ(p->height, 40);
  const picture_wrap wrap = wrap_of(p);
  EXPECT_TRUE(wrap.enabled);
  EXPECT_EQ(wrap.mode, 2);
  EXPECT_EQ(wrap.shift, 38) << "half of 75, rounded up";
  // Two opposite corners and one inner point would show a cut that is off by a row or column. The
  // last pixel, (74, 39), must be the source's (84, 44). Alpha is forced on before comparing, so
  // only the colour counts.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{74, 39}, std::pair{30, 12}})
    EXPECT_EQ(load_pixel(p, short(x), short(y)) | 0xFF000000u, PixelAt(x + 10, y + 5)) << x << "," << y;
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(CaptureStore, NothingIsStoredWithoutASourceOrALibrary) {
  ASSERT_TRUE(create_port_file(scratch.path("user patterns"), kPortPatternLibrary));
  std::unique_ptr<portfolio_port, PortCloser> port(open_port_file(scratch.path("user patterns")));
  Item source(Source(10, 10));
  pattern_capture_state.cp_wrap_around_type = 1;
  pattern_capture_state.cp_half_drop_offset = 0.0;
  pattern_capture_state.cp_name_string = "Empty";
  // The capture settings are valid, so each of the three calls fails for one reason alone: no
  // picture, a rectangle of no height, or no port. The item count then shows that a refused call
  // leaves no entry behind.
  EXPECT_FALSE(store_captured_pattern(port.get(), {nullptr, nullptr, Rect{0, 0, 10, 10}}));
  EXPECT_FALSE(
      store_captured_pattern(port.get(), {nullptr, static_cast<picture*>(source.get()), Rect{0, 0, 0, 10}}));
  EXPECT_FALSE(
      store_captured_pattern(nullptr, {nullptr, static_cast<picture*>(source.get()), Rect{0, 0, 10, 10}}));
  EXPECT_EQ(port->header.items, 0);
}

// The preview against its rule, pixel by pixel, over rows and columns on both sides of zero.
std::uint32_t Expected(const PatternPreviewState& s, int row, int column) {
  // C++ division truncates towards zero, which would give the tiles on both sides of zero the same
  // number. Here row -1 with a height of 16 gives (-1 - 15) / 16 = -1, and mod gives 15.
  auto floor_div = [](int a, int b) { return (a - ((a % b + b) % b)) / b; };
  auto mod = [](int a, int b) { return ((a % b) + b) % b; };
  const int w = s.smallwidth, h = s.smallheight, d = s.preview_half_drop_offset;
  int sr = mod(row, h), sc = mod(column, w);
  // Each row of tiles moves right by d more than the one above. With w 16, h 48 and d 8, row 50
  // lies in tile row 1, so column 3 reads 3 - 8 = -5, which wraps to 11. Type 3 does the same
  // downwards for each column of tiles.
  if (s.local_wrap_around_type == 2) sc = mod(column - floor_div(row, h) * d, w);
  if (s.local_wrap_around_type == 3) sr = mod(row - floor_div(column, w) * d, h);
  return s.smallpat[std::size_t(sr * w + sc)];
}

TEST(PatternPreview, EachTypeTilesAsItsRuleSays) {
  ScopedRestore<PatternPreviewState> keep(pattern_preview_state);
  PatternPreviewState& s = pattern_preview_state;
  struct Case {
    short type, width, height, drop;
  } cases[] = {
      {1, 16, 48, 0},  {2, 16, 48, 8}, {2, 48, 16, 24}, {2, 7, 5, 6},
      {3, 16, 48, 24}, {3, 48, 16, 8}, {3, 7, 5, 4},    {3, 5, 7, 0},
  };
  for (const Case& c : cases) {
    s.smallwidth = c.width;
    s.smallheight = c.height;
    s.smallpat.resize(std::size_t(c.width * c.height));
    // Every pixel of the tile gets its own value and none is 0, so neither a wrong place nor a
    // pixel left at the buffer's initial 0 can pass for a right one.
    for (int i = 0; i < c.width * c.height; ++i) s.smallpat[std::size_t(i)] = std::uint32_t(i + 1);
    s.local_wrap_around_type = c.type;
    s.preview_half_drop_offset = c.drop;
    for (short row = -60; row < 100; row += 7)
      for (short column : {-97, -48, -1, 0, 3, 16, 47, 50}) {
        // A run of 90 is longer than the widest tile, 48, so each call has to cross at least one
        // tile edge.
        const short count = 90;
        std::vector<std::uint32_t> out(count, 0);
        preview_pattern_get(row, column, count, out.data());
        for (int i = 0; i < count; ++i)
          ASSERT_EQ(out[std::size_t(i)], Expected(s, row, column + i))
              << "type " << c.type << " " << c.height << " x " << c.width << " drop " << c.drop << " at row "
              << row << " column " << column + i;
      }
  }
}

TEST(PatternPreview, TheDropOffsetFollowsTheCopysSide) {
  ScopedRestore<PatternPreviewState> keep(pattern_preview_state);
  pattern_preview_state.smallwidth = 16;
  pattern_preview_state.smallheight = 48;
  // The fraction counts in 65536ths of the copy's width for type 2 and of its height for type 3:
  // 32768 is half, so 16 gives 8 and 48 gives 24. A full 65536 gives the whole side and is not
  // wrapped to 0.
  EXPECT_EQ(preview_drop_offset(2, 32768), 8);
  EXPECT_EQ(preview_drop_offset(3, 32768), 24);
  EXPECT_EQ(preview_drop_offset(1, 32768), 0);
  EXPECT_EQ(preview_drop_offset(2, 65536), 16);
  EXPECT_EQ(preview_drop_offset(3, 1000), 1);  // 48 x 1000 / 65536 = 0.73, rounded
}

TEST(PatternPreview, TheCopyIsTheSourceResampled) {
  ScopedRestore<PatternPreviewState> keep(pattern_preview_state);
  // One flat colour comes out the same however pixels are averaged, so this checks the copy's size
  // and colour, not the way it is resampled.
  Item source(make_picture_scrap(300, 100, 0xFF336699));
  ASSERT_TRUE(
      make_pattern_preview_copy({nullptr, static_cast<picture*>(source.get()), Rect{0, 0, 300, 100}}));
  const PatternPreviewState& s = pattern_preview_state;
  EXPECT_EQ(s.smallheight, 48);
  EXPECT_EQ(s.smallwidth, 16);
  // The size has to be asserted first, since the loop below would pass over an empty copy without
  // checking anything.
  ASSERT_EQ(s.smallpat.size(), 48u * 16u);
  for (std::uint32_t pixel : s.smallpat) ASSERT_EQ(pixel & 0x00FFFFFF, 0x336699u);
}

}  // namespace
