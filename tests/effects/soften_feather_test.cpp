// Super Soften and feathering: the widths of their boxes and how far they reach, the cap on the
// radius, edges that wrap, selection bytes that stay, and failures (no memory, a stop) that leave
// the document, the undo list and the script as the command promises.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/BoxMean.h"
#include "effects/core/EffectFrame.h"
#include "effects/masks/Feather.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/SuperSoften.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {
namespace {

void* NoMemory(std::size_t) { return nullptr; }

class SoftenFeatherTest : public EffectDocument {
 protected:
  user_mask* NoiseChannel() {
    user_mask* channel = new_user_mask(doc, doc, nullptr);
    EXPECT_NE(channel, nullptr);
    select_mask(doc, new_mask(doc, doc, kMaskUser, nullptr, channel));
    std::mt19937 random(3);
    std::vector<uint32_t> row(kWidth);
    for (short y = 0; y < kHeight; ++y) {
      for (uint32_t& v : row) v = random() & 0xFF;
      put_mask_span(channel, y, 0, kWidth, row.data(), 0);
    }
    return channel;
  }
  std::vector<uint32_t> ChannelValues(user_mask* m) {
    std::vector<uint32_t> all(size_t(kWidth * kHeight));
    for (short y = 0; y < kHeight; ++y) get_mask_span(m, y, 0, kWidth, all.data() + y * kWidth, 0);
    return all;
  }
  // The smallest rectangle holding every value that differs.
  static Rect ChangedBounds(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Rect r{kHeight, kWidth, 0, 0};
    for (short y = 0; y < kHeight; ++y)
      for (short x = 0; x < kWidth; ++x)
        if (a[size_t(y * kWidth + x)] != b[size_t(y * kWidth + x)]) {
          r.top = std::min(r.top, y);
          r.left = std::min(r.left, x);
          r.bottom = std::max<short>(r.bottom, short(y + 1));
          r.right = std::max<short>(r.right, short(x + 1));
        }
    return r;
  }
  ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
  ScopedRestore<long> amount{soften_amount};
  ScopedRestore<bool> wraps{soften_wraps};
};

// A rectangle as top, left, bottom, right, for comparing and printing.
std::array<short, 4> Of(const Rect& r) { return {r.top, r.left, r.bottom, r.right}; }

TEST(FeatherReachTest, WidthsBecomeOneOrTwoPasses) {
  struct Case {
    double width;
    int rf, h1, h2;
  } const cases[] = {{0.5, 0, 0, 0}, {2.5, 2, 2, 0}, {3.0, 3, 2, 2}, {10.0, 10, 7, 7}, {50.0, 50, 35, 35}};
  for (const Case& c : cases) {
    const FeatherReach r = feather_reach(long(c.width * 65536));
    EXPECT_EQ(r.rf, c.rf) << c.width;
    EXPECT_EQ(r.h1, c.h1) << c.width;
    EXPECT_EQ(r.h2, c.h2) << c.width;
  }
}

TEST_F(SoftenFeatherTest, FeatheringAChannelReachesAsFarAsItsPasses) {
  struct Case {
    double width;
    Rect returned, changed;  // the rectangle given back, and the bounds of what changed
  } const cases[] = {
      // Below a pixel nothing changes and nothing grows.
      {0.5, {18, 28, 22, 32}, {kHeight, kWidth, 0, 0}},
      // One pass, box 5: grown by 2 + 2.
      {2.5, {14, 24, 26, 36}, {16, 24, 24, 36}},
      // Two passes of box 15: 17 rows above and below, 24 columns to each side.
      {10.0, {0, 4, 40, 56}, {1, 4, 39, 56}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    user_mask* channel = NoiseChannel();
    const std::vector<uint32_t> before = ChannelValues(channel);
    Rect r{18, 28, 22, 32};
    feather_user_mask(doc, &r, long(c.width * 65536));
    EXPECT_EQ(Of(r), Of(c.returned));
    EXPECT_EQ(Of(ChangedBounds(before, ChannelValues(channel))), Of(c.changed));
    mask_entry* row = doc->selected_mask;
    select_mask(doc, nullptr);
    delete_mask(doc, row);
  }
  EXPECT_TRUE(log.alerts.empty());
}

// Feathering done one line at a time over a copy of a channel (values in the top bytes, `w` by
// `h`): rows, then columns, each read with the edges repeated and written where it lies inside,
// stopping after `lines` lines.
std::vector<uint32_t> FeatherLineByLine(std::vector<uint32_t> v, int w, int h, Rect r, long feather,
                                        long lines) {
  const FeatherReach reach = feather_reach(feather);
  auto grown = [](Rect g, int by) {
    return Rect{short(g.top - by), short(g.left - by), short(g.bottom + by), short(g.right + by)};
  };
  const Rect r0 = grown(r, reach.rf), r1 = grown(r0, reach.h1), r2 = grown(r1, reach.h2);
  const effects::BoxMeanTable table(2 * reach.h1 + 1);
  std::vector<uint32_t> in(1000), out(1000);
  auto at = [&](int y, int x) -> uint32_t& {
    return v[size_t(std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1))];
  };
  auto pass = [&](bool columns, const Rect& ls, const Rect& over, int box) {
    const int first = columns ? ls.left : ls.top, last = columns ? ls.right : ls.bottom;
    const int start = columns ? over.top : over.left,
              count = columns ? over.bottom - over.top : over.right - over.left;
    for (int i = first; i < last && lines > 0; ++i, --lines) {
      for (int k = 0; k < count; ++k) in[size_t(k)] = columns ? at(start + k, i) : at(i, start + k);
      feather_1d(in.data(), out.data(), short(count), short(box), table.data());
      for (int k = 0; k < count; ++k) {
        const int y = columns ? start + k : i, x = columns ? i : start + k;
        if (y >= 0 && y < h && x >= 0 && x < w) at(y, x) = out[size_t(k)];
      }
    }
  };
  pass(false, r0, r1, 2 * reach.h1 + 1);
  pass(true, r1, r1, 2 * reach.h1 + 1);
  if (reach.h2 > 0) {
    pass(false, r1, r2, 2 * reach.h2 + 1);
    pass(true, r2, r2, 2 * reach.h2 + 1);
  }
  return v;
}

TEST_F(SoftenFeatherTest, FeatheringAChannelMatchesFeatheringItLineByLine) {
  // Odd sizes, so the last strip of columns is a partial one.
  constexpr short kRows = 101, kColumns = 77;
  const Rect rect{23, 41, 58, 66};
  struct Case {
    double width;
    int stop_after;  // progress reports before a stop, or -1
  } const cases[] = {
      {2.5, -1},
      {10.0, -1},
      // Rows 13-67 of the first pass, then 41 of its columns: a stop in the middle of a strip.
      {10.0, 55 + 40},
      // Reaching past every edge of the document.
      {30.0, -1},
  };
  canvas* const shared = doc;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " stop " << c.stop_after);
    doc = make_picture(kRows, kColumns, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    doc->is_document = true;
    canvas::main_buffer = doc;
    user_mask* channel = new_user_mask(doc, doc, nullptr);
    ASSERT_NE(channel, nullptr);
    select_mask(doc, new_mask(doc, doc, kMaskUser, nullptr, channel));
    std::mt19937 random(88);
    std::vector<uint32_t> values(size_t(kRows * kColumns));
    for (uint32_t& v : values) v = random() & 0xFF;
    for (short y = 0; y < kRows; ++y) put_mask_span(channel, y, 0, kColumns, values.data() + y * kColumns, 0);
    std::vector<uint32_t> tops(values);
    for (uint32_t& v : tops) v <<= 24;
    const long feather = long(c.width * 65536);
    const long lines = c.stop_after < 0 ? 1L << 30 : c.stop_after + 1;
    std::vector<uint32_t> expected = FeatherLineByLine(tops, kColumns, kRows, rect, feather, lines);
    for (uint32_t& v : expected) v >>= 24;

    log.reports = 0;
    log.stopAfter = c.stop_after;
    Rect r = rect;
    feather_user_mask(doc, &r, feather);
    EXPECT_EQ(effects::aborted, c.stop_after >= 0);
    effects::aborted = false;
    log.stopAfter = -1;
    std::vector<uint32_t> got(values.size());
    for (short y = 0; y < kRows; ++y) get_mask_span(channel, y, 0, kColumns, got.data() + y * kColumns, 0);
    EXPECT_NE(got, values);
    EXPECT_EQ(got, expected);

    doc->selected_mask = nullptr;
    free_mask_list(doc);
    dispose_mask_params(doc);
    delete doc;
  }
  doc = shared;
  canvas::main_buffer = doc;
}

TEST_F(SoftenFeatherTest, FeatheringTheSelectionBytesKeepsTheColour) {
  // A hard-edged selection: selected (0) inside, not selected (255) outside.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = y >= 10 && y < 30 && x >= 20 && x < 40;
      Put(x, y, (inside ? 0u : 0xFF000000u) | uint32_t(x * 3 + y));
    }
  Rect r{10, 20, 30, 40};
  feather_frisket_rendering(&r, long(2.5 * 65536), doc, false, false);
  EXPECT_EQ(Of(r), Of((Rect{6, 16, 34, 44})));
  const uint32_t edge = At(20, 20) >> 24;
  EXPECT_GT(edge, 0u);
  EXPECT_LT(edge, 255u);
  EXPECT_EQ(At(30, 20) >> 24, 0u) << "deep inside";
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(At(x, y) & 0xFFFFFF, uint32_t(x * 3 + y));
}

TEST_F(SoftenFeatherTest, FeatheringWithoutMemoryChangesNothing) {
  user_mask* channel = NoiseChannel();
  const std::vector<uint32_t> before = ChannelValues(channel);
  effects::row_allocator = NoMemory;
  Rect r{18, 28, 22, 32};
  feather_user_mask(doc, &r, 10 * 65536);
  EXPECT_EQ(Of(r), Of((Rect{18, 28, 22, 32})));
  EXPECT_EQ(ChannelValues(channel), before);
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertEffectOutOfMemory});
}

TEST_F(SoftenFeatherTest, SoftenPicksItsPassesFromTheRadius) {
  canvas* big = make_picture(100, 120, TKVStringUTF8(), 0x00808080, false);
  ASSERT_NE(big, nullptr);
  struct Case {
    const char* name;
    double radius;
    Rect rect, returned;
  } const cases[] = {
      {"radius 2: one pass of box 5", 2.0, {40, 40, 50, 60}, {36, 36, 54, 64}},
      {"radius 10: two passes of box 15", 10.0, {40, 40, 70, 80}, {16, 16, 94, 104}},
      // Capped at a third of the smaller side (3 for 9 rows): two passes of box 5.
      {"third-side cap", 10.0, {40, 40, 49, 80}, {33, 33, 56, 87}},
      {"below a pixel", 0.5, {40, 40, 50, 60}, {40, 40, 50, 60}},
      {"clipped to the picture", 10.0, {5, 5, 95, 115}, {0, 0, 100, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rect r = c.rect;
    ASSERT_TRUE(soften(&r, long(c.radius * 65536), false, big));
    EXPECT_EQ(Of(r), Of(c.returned));
  }
  delete big;
  // Below a pixel every line is copied unchanged.
  Paint();
  const std::vector<uint32_t> before = All();
  Rect r{0, 0, kHeight, kWidth};
  ASSERT_TRUE(soften(&r, 0x8000, false, doc));
  EXPECT_EQ(All(), before);
}

TEST_F(SoftenFeatherTest, SoftenWrapsOrRepeatsTheEdgesAndKeepsTheSelection) {
  // Dark everywhere but a bright last column; the selection byte varies from pixel to pixel.
  auto paint = [&] {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        Put(x, y, uint32_t((x + y) % 100) << 24 | (x == kWidth - 1 ? 0xF0F0F0u : 0x101010u));
  };
  struct Case {
    bool wrap;
    bool first_column_lit;
  } const cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrap);
    paint();
    Rect r{0, 0, kHeight, kWidth};
    ASSERT_TRUE(soften(&r, 2 * 65536, c.wrap, doc));
    EXPECT_EQ((At(0, 20) & 0xFF) > 0x10, c.first_column_lit);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(At(x, y) >> 24, uint32_t((x + y) % 100));
  }
}

TEST_F(SoftenFeatherTest, TheCommandRecordsOnlyWhatItFinished) {
  struct Case {
    const char* name;
    bool starve;
    int stop_after;
    bool changed;
    int frames;
    bool recorded;
  } const cases[] = {
      {"done", false, -1, true, 1, true},
      // No memory: the empty frame goes and nothing is recorded.
      {"no memory", true, -1, false, 0, false},
      // Stopped: the softened lines stay as one undoable step, and nothing is recorded.
      {"stopped", false, 5, true, 1, false},
  };
  const effects::RowAllocator heap = effects::row_allocator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paint();
    for (int y = 0; y < kHeight; ++y) Put(30, y, 0x00FFFFFF);
    const std::vector<uint32_t> before = All();
    recording = open_memory_writer(true);
    log.alerts.clear();
    log.reports = 0;
    log.stopAfter = c.stop_after;
    effects::row_allocator = c.starve ? NoMemory : heap;
    soften_amount = 3 * 65536;
    soften_selection(true);
    effects::row_allocator = heap;
    EXPECT_EQ(All() != before, c.changed);
    EXPECT_EQ(Frames(), c.frames);
    EXPECT_EQ(!bytes_of(*recording).empty(), c.recorded);
    EXPECT_FALSE(effects::aborted);
    EXPECT_EQ(log.alerts.empty(), !c.starve);
    while (Frames() > 0) undo(true);
    EXPECT_EQ(All(), before);
  }
}

}  // namespace
}  // namespace effecttest
