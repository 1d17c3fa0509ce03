// The disc filter: the kernel's shape, the results of each kind on the channel the selected mask
// row picks, the weighted mean of a transparent layer, a large kernel against a brute-force mean,
// the preview that changes nothing, and failures that leave the picture as it was.
#include <gtest/gtest.h>

#include <random>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/focus/DiscFilter.h"
#include "effects/focus/DiscFilterCommands.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "picture/model/Picture.h"
#include "raster/colour/ColourModel.h"
#include "raster/Queue.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {
namespace {

// Lists the span widths from the kernel's top row down, so a whole shape can be compared in one
// check.
std::vector<short> Widths(const DiscKernel& k) {
  std::vector<short> w;
  for (const _span& s : k.spans) w.push_back(s.width);
  return w;
}

// A row's span runs from floor(-h) to floor(h), where h is the half width of the disc at that row.
// For radius 2.5 the centre row goes from -3 to 2, six pixels, and row 2 has h = sqrt(6.25 - 4) =
// 1.5 and goes from -2 to 1, four pixels. Fractional radii therefore lean one pixel to the left,
// while whole ones such as 1 are even in the centre row.
TEST(DiscKernelTest, RowsAreFlooredAtBothEnds) {
  struct Case {
    float radius, angle, thinness;
    std::vector<short> widths;
    short first_y, min_left, max_right;
  } const cases[] = {
      {0.5f, 0, 1, {2}, 0, -1, 0},
      {1.0f, 0, 1, {1, 3, 1}, -1, -1, 1},
      {2.5f, 0, 1, {4, 6, 6, 6, 4}, -2, -3, 2},
      {3.0f, 0, 1, {1, 6, 6, 7, 6, 6, 1}, -3, -3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    const DiscKernel k = disc_kernel(c.radius, c.angle, c.thinness);
    EXPECT_EQ(Widths(k), c.widths);
    EXPECT_EQ(k.first_y, c.first_y);
    // The last row is counted inclusively: three spans from -1 end at 1.
    EXPECT_EQ(k.last_y, short(c.first_y + short(c.widths.size()) - 1));
    EXPECT_EQ(k.min_left, c.min_left);
    EXPECT_EQ(k.max_right, c.max_right);
  }
  EXPECT_EQ(disc_kernel(2.5f, 0, 1).spans[0].start, -2);
  // A thin ellipse along the rows: only the rows within a tenth of the radius have spans, and the
  // centre row still lies at offset -first_y.
  const DiscKernel thin = disc_kernel(10.0f, 0, 0.1f);
  // spans starts at first_y and not at the centre, so a row y is found at index y - first_y, and
  // the centre row at -first_y. Its 21 pixels are the offsets -10 to 10.
  EXPECT_GE(thin.first_y, -1);
  EXPECT_EQ(thin.spans[size_t(-thin.first_y)].width, 21);
  // The sum of the widths listed above for radius 3: 1 + 6 + 6 + 7 + 6 + 6 + 1.
  EXPECT_EQ(disc_kernel(3.0f, 0, 1).pixels, 33);
  // Past the 16-bit pixel count: every radius of Soften's text form has an exact count.
  EXPECT_GT(disc_kernel(200.0f, 0, 1).pixels, 120000);
  // A turned ellipse keeps its area: a quarter turn of the thin one stands on end.
  const DiscKernel upright = disc_kernel(10.0f, 1.5707964f, 0.1f);
  // The long axis now runs down the rows, so the kernel reaches 10 rows up. Across, the half width
  // is about 1, and the limit of 4 leaves room for the flooring.
  EXPECT_EQ(upright.first_y, -10);
  EXPECT_LE(upright.max_right - upright.min_left, 4);
}

class DiscFilterTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    // The hook's lambda captures nothing, so it reads the static member. A test changes preserve
    // without installing the hook again, and it is reset here because a static outlives the
    // fixture.
    effects_hooks().preserve_transparency = [] { return preserve; };
    preserve = false;
  }
  // Makes a channel filled with one value, gives it a row in the mask list and selects that row,
  // so that a filter run on doc works on the channel. The caller deselects and deletes the row
  // before it makes the next one.
  user_mask* SelectChannel(uint8_t fill) {
    user_mask* channel = new_user_mask(doc, doc, nullptr);
    EXPECT_NE(channel, nullptr);
    select_mask(doc, new_mask(doc, doc, kMaskUser, nullptr, channel));
    Rect all{0, 0, kHeight, kWidth};
    std::vector<uint32_t> row(kWidth, uint32_t(fill));
    for (short y = 0; y < kHeight; ++y) put_mask_span(channel, y, 0, kWidth, row.data(), 0);
    (void)all;
    return channel;
  }
  // Takes x first, while get_mask_span takes the row first. The value is the low byte of the word.
  static uint32_t ChannelAt(user_mask* m, int x, int y) {
    uint32_t v = 0;
    get_mask_span(m, short(y), short(x), 1, &v, 0);
    return v & 0xFF;
  }
  void PaintFlat(uint32_t v) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, v);
  }

  static inline bool preserve = false;
  // Members are built before SetUp runs, so this holds the hooks as they were before SetUp changed
  // them and puts them back when the fixture is destroyed.
  ScopedRestore<EffectsHooks> host{effects_hooks()};
  ScopedRestore<long> h{usm_h_amount}, s{usm_s_amount};
};

TEST_F(DiscFilterTest, FlatAreasGiveTheKnownAnswers) {
  struct Case {
    const char* name;
    short kind;
    float a, b;
    uint32_t expected;
  } const cases[] = {
      {"soften keeps a flat value", kDiscSoften, 1, 1, 90},
      {"high pass centres on 128", kDiscHighPass, 1, 1, 128},
      {"sharpen leaves it", kDiscSharpen, 1, 1, 90},
      {"motion blur keeps it", kDiscMotionBlur, 0.7f, 0.2f, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user_mask* channel = SelectChannel(90);
    Rect r{0, 0, kHeight, kWidth};
    ASSERT_TRUE(apply_disc_filter(c.kind, doc, &r, 4.0f, c.a, c.b, false, false));
    // The steps of 7 and 5 sample the channel and include (0, 0), where a kernel of radius 4 hangs
    // over two edges. The flat value has to hold there too, so what lies outside must not darken
    // the mean.
    for (int y = 0; y < kHeight; y += 7)
      for (int x = 0; x < kWidth; x += 5) ASSERT_EQ(ChannelAt(channel, x, y), c.expected) << x << "," << y;
    // The row is remembered first because deselecting clears the way to it, and deselected before
    // deletion so that the document does not keep pointing at a deleted row.
    mask_entry* row = doc->selected_mask;
    select_mask(doc, nullptr);
    delete_mask(doc, row);
  }
  // In colour, High Pass and Sharpen work on the lightness: a flat grey goes to middle grey or stays.
  PaintFlat(0x00646464);
  Rect r{0, 0, kHeight, kWidth};
  // Sharpen goes first because it leaves the flat grey in place for High Pass, which changes the
  // picture.
  ASSERT_TRUE(apply_disc_filter(kDiscSharpen, doc, &r, 3.0f, 1, 1, false, false));
  EXPECT_EQ(At(10, 10), 0x00646464u);
  ASSERT_TRUE(apply_disc_filter(kDiscHighPass, doc, &r, 3.0f, 1, 1, false, false));
  EXPECT_EQ((rgb2hsv(At(10, 10)) >> 8) & 0xFF, 128u);
}

TEST_F(DiscFilterTest, SharpenAmountsActOnEachSideOfTheMean) {
  // A bright dot on a dark field: the dot lies above its mean, its neighbours below theirs.
  struct Case {
    float highlight, shadow;
    bool dot_brighter, field_darker;
  } const cases[] = {{1, 0, true, false}, {0, 1, false, true}, {1, 1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.highlight << "/" << c.shadow);
    user_mask* channel = SelectChannel(60);
    uint32_t dot = 160;
    put_mask_span(channel, 20, 30, 1, &dot, 0);
    Rect r{0, 0, kHeight, kWidth};
    ASSERT_TRUE(apply_disc_filter(kDiscSharpen, doc, &r, 2.0f, c.highlight, c.shadow, false, false));
    // A disc of radius 2 has 15 pixels (1 + 4 + 5 + 4 + 1), so the mean at the dot and at its
    // neighbour is 60 + 100 / 15, about 66.7. The dot's 160 lies above it and answers to the
    // highlight amount; the neighbour's 60 lies below and answers to the shadow amount. With an
    // amount of 0 that side does not move.
    EXPECT_EQ(ChannelAt(channel, 30, 20) > 160, c.dot_brighter);
    EXPECT_EQ(ChannelAt(channel, 31, 20) < 60, c.field_darker);
    // Far outside the dot's reach the value equals its mean, so neither amount has anything to act
    // on.
    EXPECT_EQ(ChannelAt(channel, 5, 5), 60u);
    mask_entry* row = doc->selected_mask;
    select_mask(doc, nullptr);
    delete_mask(doc, row);
  }
}

TEST_F(DiscFilterTest, ALargeKernelMatchesABruteForceMean) {
  // A fixed seed gives the same picture on each run. The mask in the loop keeps the top byte at 0.
  std::mt19937 random(7);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, random() & 0x00FFFFFF);
  const std::vector<uint32_t> source = All();
  const float radius = 150.0f;
  // Just 3 rows by 4 columns, since the check below visits about 70,000 kernel pixels for every
  // pixel it verifies.
  Rect r{10, 20, 13, 24};
  ASSERT_TRUE(apply_disc_filter(kDiscSoften, doc, &r, radius, 1, 1, false, false));
  const DiscKernel k = disc_kernel(radius, 0, 1);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      int64_t sum[3] = {0, 0, 0};
      for (size_t i = 0; i < k.spans.size(); ++i) {
        // Samples beyond the picture repeat the nearest edge pixel: for y = 10 the kernel's first
        // row is 10 - 150 = -140 and reads row 0. The columns are held the same way.
        const int sy = std::clamp(y + k.first_y + int(i), 0, kHeight - 1);
        for (int dx = 0; dx < k.spans[i].width; ++dx) {
          const int sx = std::clamp(x + k.spans[i].start + dx, 0, kWidth - 1);
          const uint32_t p = source[size_t(sy * kWidth + sx)];
          sum[0] += (p >> 16) & 0xFF;
          sum[1] += (p >> 8) & 0xFF;
          sum[2] += p & 0xFF;
        }
      }
      // Adding half the count before dividing rounds to the nearest value: a sum of 50 over 33
      // pixels gives (50 + 16) / 33 = 2, where plain division would give 1.
      const uint32_t want = uint32_t((sum[0] + k.pixels / 2) / k.pixels) << 16 |
                            uint32_t((sum[1] + k.pixels / 2) / k.pixels) << 8 |
                            uint32_t((sum[2] + k.pixels / 2) / k.pixels);
      ASSERT_EQ(At(x, y), want) << x << "," << y;
    }
  EXPECT_EQ(At(19, 10), source[size_t(10 * kWidth + 19)]) << "outside the rectangle";
}

TEST_F(DiscFilterTest, AFullyTransparentNeighbourhoodOfALayer) {
  Rect area{5, 5, 25, 35};
  layer* l = make_floating_picture(doc, &area, 0xFF123456);  // every pixel transparent
  ASSERT_NE(l, nullptr);
  // From here the top byte counts as transparency, 0xFF being fully transparent unless the layer
  // is inverted.
  l->use_mask = 1;
  struct Case {
    const char* name;
    bool inverted, preserve;
    uint32_t fill, expected;
  } const cases[] = {
      {"transparent", false, false, 0xFF123456, 0xFF000000},
      {"inverted layer", true, false, 0x00123456, 0x00000000},
      {"half transparent", false, false, 0x80123456, 0x80123456},
      {"an opaque layer keeps its colour", false, false, 0x00123456, 0x00123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    l->mask_inverted = c.inverted;
    preserve = c.preserve;
    std::vector<uint32_t> row(size_t(l->width), c.fill);
    // Fills the layer's full width and height, beyond the filtered rectangle, so that the kernel
    // meets no other value.
    for (short y = 0; y < l->height; ++y) l->color_db->pb_put(y, 0, l->width, row.data());
    Rect r{10, 10, 20, 20};
    ASSERT_TRUE(apply_disc_filter(kDiscSoften, l, &r, 3.0f, 1, 1, false, false));
    EXPECT_EQ(l->color_db->GetPixel(15, 15), c.expected);
  }
  delete l;
}

void* NoMemory(std::size_t) { return nullptr; }

TEST_F(DiscFilterTest, NoMemoryOrAPreviewLeavesThePicture) {
  Paint();
  const std::vector<uint32_t> before = All();
  {
    // Held in its own block so that the real allocator is back before the preview below needs its
    // rows.
    ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
    effects::row_allocator = NoMemory;
    Rect r{0, 0, kHeight, kWidth};
    EXPECT_FALSE(apply_disc_filter(kDiscSoften, doc, &r, 3.0f, 1, 1, false, false));
    EXPECT_EQ(log.alerts, std::vector<short>{kAlertEffectOutOfMemory});
  }
  // The preview writes its rows to the pane, never the picture.
  static std::vector<uint32_t> pane;
  static int rowsEnded = 0;
  pane.assign(size_t(kWidth * kHeight), 0);
  rowsEnded = 0;
  ScopedRestore<effects::PreviewRows> rows{effects::effects_state().preview_rows};
  effects::effects_state().preview_rows.start = [] { return pane.data(); };
  // The returned kWidth is the step from one row to the next, so rows lie in the pane without gaps
  // and pixel (10, 10) is at kWidth * 10 + 10.
  effects::effects_state().preview_rows.next_scan = [](uint32_t*, short) { return short(kWidth); };
  effects::effects_state().preview_rows.end = [](uint32_t* rows, short count) {
    EXPECT_EQ(rows, pane.data());
    rowsEnded = count;
  };
  Rect r{0, 0, kHeight, kWidth};
  ASSERT_TRUE(apply_disc_filter(kDiscMotionBlur, doc, &r, 5.0f, 0.5f, 0.3f, false, true));
  EXPECT_EQ(rowsEnded, kHeight);
  EXPECT_NE(pane[size_t(kWidth * 10 + 10)], before[size_t(kWidth * 10 + 10)]);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(DiscFilterTest, AStoppedRunTakesItsRowsBack) {
  Paint();
  const std::vector<uint32_t> before = All();
  Rect r{0, 0, kHeight, kWidth};
  // The frame is saved before the run: it holds the rows that a stopped run puts back. Afterwards
  // the frame itself must be gone as well.
  ASSERT_TRUE(save_for_undo_inner(doc, &r, false, 21));
  log.stopAfter = 5;
  EXPECT_FALSE(apply_disc_filter(kDiscSoften, doc, &r, 3.0f, 1, 1, false, false));
  // The stop flag has to be cleared by the time the run returns, or it would still be set for the
  // next one.
  EXPECT_FALSE(effects::aborted);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
}

TEST_F(DiscFilterTest, ACommandRecordsOnlyWhatItFinished) {
  struct Case {
    const char* name;
    bool starve;
    int stop_after;
    int frames;
  } const cases[] = {
      {"done", false, -1, 1},
      // No memory: the frame opened for the run goes again.
      {"no memory", true, -1, 0},
      {"stopped", false, 5, 0},
  };
  // Kept apart from the ScopedRestore because the loop switches back to it after each command;
  // undo and the next case then run with memory again.
  const effects::RowAllocator heap = effects::row_allocator;
  ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
  ScopedRestore<float> radius{soften_radius};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint();
    const std::vector<uint32_t> before = All();
    // A fresh writer for each case, so the bytes counted below belong to that case's command.
    recording = open_memory_writer(true);
    log.reports = 0;
    log.stopAfter = c.stop_after;
    effects::row_allocator = c.starve ? NoMemory : heap;
    soften_radius = 2.0f;
    do_soften(true);
    effects::row_allocator = heap;
    // The undo frame, the changed pixels and the recorded token stand or fall together: a finished
    // run leaves all three, a starved or stopped one leaves none.
    EXPECT_EQ(Frames(), c.frames);
    EXPECT_EQ(All() != before, c.frames == 1);
    EXPECT_EQ(bytes_of(*recording).size(), c.frames == 1 ? 12u : 0u);
    while (Frames() > 0) undo(true);
  }
}

}  // namespace
}  // namespace effecttest
