// The directional grain store: the kernel for amounts 0 and 1 and the quarter turn, the
// convolution's 128 bias and its limits, a dab clipped at the picture's edge whose grain border
// wraps around the paper, the canvas under a layer as the selection, and undo.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numbers>
#include <vector>

#include "ScopedRestore.h"
#include "StoreFixture.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/stores/DirectionalGrain.h"
#include "plugins/PictureAccess.h"
#include "raster/BrushState.h"

namespace {

using Kernel = std::array<int16_t, 9>;

// The copy takes the global's size in bytes, so Kernel has to stay nine int16_t values, row by
// row, to match it.
Kernel Installed() {
  Kernel k;
  std::memcpy(k.data(), grain_direction_kernal, sizeof grain_direction_kernal);
  return k;
}

// Puts the kernel and its installed direction back as they were.
struct KernelGuard {
  // Members are saved as the guard is built, so a test declares it before its first
  // compute_grain_convolution. Kernel, direction and amount go back together because the store
  // decides from the installed direction and amount whether the kernel may stay.
  Kernel kernel = Installed();
  ScopedRestore<float> direction{installed_grain_direction};
  ScopedRestore<float> amount{installed_grain_direction_amount};
  ~KernelGuard() { std::memcpy(grain_direction_kernal, kernel.data(), sizeof grain_direction_kernal); }
};

// The weights blend a centre-only kernel with a slope kernel. At amount 0.5 the centre is 16384 /
// 2 = 8192 and each slope weight is 16384 x 0.5 / 6 = 1365.33, stored as 1365.
TEST(GrainKernel, WeighsTheSlopeAlongTheDirectionByTheAmount) {
  KernelGuard guard;
  struct Case {
    const char* label;
    float direction;
    float amount;
    Kernel want;
  };
  // |v| sums to 6 for both directions: a sixth of 16384 is 2731 once rounded.
  const Case cases[] = {
      {"amount 0", 0.7f, 0.0f, {0, 0, 0, 0, 16384, 0, 0, 0, 0}},
      {"amount 1, along the rows", 0.0f, 1.0f, {-2731, 0, 2731, -2731, 0, 2731, -2731, 0, 2731}},
      {"amount 1, down the columns",
       float(std::numbers::pi / 2),
       1.0f,
       {-2731, -2731, -2731, 0, 0, 0, 2731, 2731, 2731}},
      {"amount 0.5, along the rows", 0.0f, 0.5f, {-1365, 0, 1365, -1365, 8192, 1365, -1365, 0, 1365}},
  };
  for (const Case& c : cases) {
    compute_grain_convolution(c.direction, c.amount);
    EXPECT_EQ(Installed(), c.want) << c.label;
    EXPECT_EQ(installed_grain_direction, c.direction) << c.label;
    EXPECT_EQ(installed_grain_direction_amount, c.amount) << c.label;
  }
}

// 16384 stands for a weight of 1. All three rows are alike, so at amount 1 the result is 128 plus
// half the difference between the right and left columns.
TEST(GrainKernel, ConvolutionAddsTheBiasAndStaysInABytesRange) {
  KernelGuard guard;
  struct Case {
    const char* label;
    float amount;
    std::array<uint8_t, 3> row;  // every source row, left to right
    uint8_t want;
  };
  const Case cases[] = {
      {"flat grain, amount 0", 0.0f, {100, 100, 100}, 228},  // 100 + 128
      {"flat grain past 255, amount 0", 0.0f, {200, 200, 200}, 255},
      {"a rising slope, amount 1", 1.0f, {0, 10, 20}, 138},  // 128 + 3 rows x 20 / 6
      {"a falling slope, amount 1", 1.0f, {60, 30, 0}, 98},  // 128 - 30
      {"a cliff, amount 1", 1.0f, {255, 0, 0}, 0},           // 128 - 127.5, floored, limited
  };
  for (const Case& c : cases) {
    compute_grain_convolution(0.0f, c.amount);
    unsigned char source[9];
    for (int r = 0; r < 3; ++r) std::memcpy(source + r * 3, c.row.data(), 3);
    // No case expects 7, so an output byte left unwritten fails the test.
    unsigned char out = 7;
    // The 3 x 3 size counts the one-texel border, which leaves a single output byte.
    grain_convolve(source, 3, 3, &out);
    EXPECT_EQ(int(out), int(c.want)) << c.label;
  }
}

// The paper: 8 x 8 texels, every row 0, 10, ..., 70.
uint8_t Paper(int column) { return uint8_t(10 * (((column % 8) + 8) % 8)); }

// One call of vectorproc, which covers one row of the clipped dab. The arrays are copies, so they
// can be compared after the store has returned.
struct VectorRun {
  int y = 0, x = 0;
  uint16_t flags = 0;
  std::vector<uint8_t> grain, pen;
  std::vector<uint32_t> selection;
};
// Record is a plain function with no access to the fixture, so it reaches the list through this
// pointer. SetUp must set it before a dab is laid, as Record doesn't check for null.
std::vector<VectorRun>* runs = nullptr;

// The message is copied before stamp runs, so the record holds what the store passed in and not
// the stamped result.
void Record(VectorBrushMessage* m, BrushStateRec* state) {
  VectorRun r;
  r.y = m->y;
  r.x = m->x;
  r.flags = m->flags;
  r.grain.assign(m->grain, m->grain + m->count);
  r.pen.assign(m->pen, m->pen + m->count);
  r.selection.assign(m->selection, m->selection + m->count);
  runs->push_back(r);
  storetest::stamp(m, state);
}

class DirgrainStore : public storetest::StoreTest {
 protected:
  // Room for a 16 x 16 dab. The bordered grain needs one more texel on each side for the 3 x 3
  // kernel, hence 18 x 18 bytes.
  static constexpr int kBuffer = 16;
  // The host functions are filled in before Install, because BEInit copies that record. Direction
  // 0 and pressure 0x10000 give the kernel for amount 1 along the rows.
  void SetUp() override {
    StoreTest::SetUp();
    host.functions.kdwTouchRect = kdwTouchRect;
    // The row is ignored, so the paper slopes only from column to column.
    host.functions.grain_get = [](short, short column, short count, uint8_t* out) {
      for (int i = 0; i < count; ++i) out[i] = Paper(column + i);
    };
    host.Install();
    host.clone_buf_height = kBuffer;
    host.clone_buf_width = kBuffer;
    host.main_buffer = doc.get();
    clone_buf = pixels.data();
    clone_buf2 = pixels2.data();
    grain_buf_1 = bordered.data();
    grain_buf_2 = convolved.data();
    vectorproc = Record;
    runs = &recorded;
    stroke_direction = 0;
    stroke_pressure = 0x10000;
    host.bsr.selection_mode = 2;
  }
  void TearDown() override {
    runs = nullptr;
    StoreTest::TearDown();
  }
  // The hot spot is the middle texel, so the dab covers pt - 2 to pt + 2 both ways. Coverage is 10
  // + 5 x row + column, so each value tells its place in the dab.
  void lay(Point pt, picture* p = nullptr) {
    storetest::Dab dab(5, 5, 2, 2);
    for (int i = 0; i < 25; ++i) dab.coverage()[i] = uint8_t(10 + i);
    dirgrain_store(dab.pen(), pt, nullptr, p ? p : doc.get(), &host.bsr);
  }

  KernelGuard guard;
  ScopedRestore<float> keep_direction{stroke_direction};
  ScopedRestore<int32_t> keep_pressure{stroke_pressure};
  ScopedRestore<uint32_t*> keep_clone_buf{clone_buf};
  ScopedRestore<uint32_t*> keep_clone_buf2{clone_buf2};
  ScopedRestore<uint8_t*> keep_grain_1{grain_buf_1};
  ScopedRestore<uint8_t*> keep_grain_2{grain_buf_2};
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kBuffer * kBuffer);
  std::vector<uint32_t> pixels2 = std::vector<uint32_t>(kBuffer * kBuffer);
  std::vector<uint8_t> bordered = std::vector<uint8_t>((kBuffer + 2) * (kBuffer + 2));
  std::vector<uint8_t> convolved = std::vector<uint8_t>(kBuffer * kBuffer);
  std::vector<VectorRun> recorded;
};

TEST_F(DirgrainStore, ADabAtTheLeftEdgeConvolvesGrainThatWrapsAroundThePaper) {
  // Columns -2 .. 2 clip to 0 .. 2; column 0's left neighbour is column -1, paper column 7.
  const std::vector<uint32_t> before = colour();
  lay(Point{10, 0});
  ASSERT_EQ(recorded.size(), 5u);
  for (size_t i = 0; i < recorded.size(); ++i) {
    const VectorRun& r = recorded[i];
    EXPECT_EQ(r.y, 8 + int(i));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.flags, 0x8002);
    EXPECT_EQ(r.grain, (std::vector<uint8_t>{98, 138, 138}));  // 128 + (10 - 70) / 2, then 128 + 20 / 2
    // The dab's own columns 2 .. 4 of its row.
    EXPECT_EQ(r.pen, (std::vector<uint8_t>{uint8_t(12 + 5 * i), uint8_t(13 + 5 * i), uint8_t(14 + 5 * i)}));
    // The selection is the picture itself.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(r.selection[size_t(x)], before[size_t(r.y) * kSide + size_t(x)]);
  }
  // The stamped rows went back into the picture, and nothing else changed.
  const std::vector<uint32_t> after = colour();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const uint32_t was = before[size_t(y) * kSide + size_t(x)];
      const bool in = y >= 8 && y <= 12 && x <= 2;
      // stamp keeps the top byte and puts the coverage in the lowest one: at x 1, y 9 that is 12 +
      // 5 + 1 = 18, giving 0x00AB0012 below the old top byte.
      const uint32_t want = in ? (was & 0xFF000000u) | 0x00AB0000u | uint32_t(12 + 5 * (y - 8) + x) : was;
      ASSERT_EQ(after[size_t(y) * kSide + size_t(x)], want) << x << ", " << y;
    }
}

// The first dab finds its direction already installed at amount 1 and skips the computation, so
// pressure 0 has no effect. The new direction forces a fresh kernel, which then takes its amount
// from the pressure.
TEST_F(DirgrainStore, TheKernelStaysWhileTheDirectionHoldsAtFullAmount) {
  compute_grain_convolution(0.0f, 1.0f);
  stroke_pressure = 0;  // would make a plain kernel, were it recomputed
  lay(Point{100, 100});
  EXPECT_EQ(installed_grain_direction_amount, 1.0f);
  stroke_direction = 1.0f;
  lay(Point{100, 100});
  EXPECT_EQ(installed_grain_direction, 1.0f);
  EXPECT_EQ(installed_grain_direction_amount, 0.0f);
}

// Runs are in the layer's own coordinates. The first starts at row 18, column 18, which is row 48,
// column 58 of the canvas.
TEST_F(DirgrainStore, ALayersSelectionComesFromTheCanvasAtItsPosition) {
  layer* l = make_layer(30, 40, 50, 50, 0);
  host.bsr.separate_source = 1;
  lay(Point{20, 20}, l);
  ASSERT_EQ(recorded.size(), 5u);
  const std::vector<uint32_t> doc_pixels = colour();
  for (const VectorRun& r : recorded)
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(r.selection[size_t(i)], doc_pixels[size_t(r.y + 30) * kSide + size_t(r.x + i + 40)]);
}

TEST_F(DirgrainStore, NothingHappensWithoutBuffersOrOutsideThePicture) {
  const std::vector<uint32_t> before = colour();
  lay(Point{-10, -10});
  grain_buf_2 = nullptr;
  lay(Point{100, 100});
  // Put back so that the next dab is refused for the buffer height alone: 3 rows against the dab's
  // 5.
  grain_buf_2 = convolved.data();
  host.clone_buf_height = 3;  // smaller than the dab
  lay(Point{100, 100});
  EXPECT_TRUE(recorded.empty());
  EXPECT_EQ(colour(), before);
  EXPECT_EQ(touched_canvas, 0);
}

// The undo must be open before the dab is laid. The check that the picture changed keeps the test
// from passing on a dab that drew nothing.
TEST_F(DirgrainStore, UndoRestoresTheDab) {
  open_stroke_undo();
  const std::vector<uint32_t> before = colour();
  lay(Point{240, 239});
  EXPECT_NE(colour(), before);
  undo(false);
  EXPECT_EQ(colour(), before);
}

}  // namespace
