// The conversions between pixels and float luminance (the weights of each primary, the contour's
// threshold and its half-grey crossing, the masked colour, the plain grey), the linear remap,
// copies with and without the mask flag, swaps, the median-cut colour set, and the progress
// shares fracproc maps a stage onto.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ScopedRestore.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/DatabaseConversions.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/UserMask.h"
#include "raster/RIP.h"

namespace {

// The conversions keep a float's bit pattern in a pixel's 32-bit word, so this copies the bits and
// does not convert the number: 1.0f becomes 0x3F800000, not 1. The memcpy does it without breaking
// the aliasing rules.
uint32_t Word(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}
// The way back from Word, again bit for bit.
float Float(uint32_t w) {
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}

class DatabaseConversions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RIP_init()); }
  // Must run before Fill, Set, All or Whole, since they take their ranges from height and width,
  // which start at 0. It takes height first, while new_database takes width first. A failed ASSERT
  // here returns from Make alone, and the test that called it runs on.
  void Make(short h, short w) {
    height = h;
    width = w;
    for (picture_database* d : {&one, &two})
      ASSERT_TRUE(picture_database::new_database(*d, nullptr, w, h, 0, kTileDataColour, false, 0, 0));
  }
  void Fill(picture_database& d, uint32_t v) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) d->pb_put(y, x, 1, &v);
  }
  void FillFloats(float v) { Fill(one, Word(v)); }
  void Set(int y, int x, uint32_t v) { one->pb_put(y, x, 1, &v); }
  // Reads the store row by row into one vector without gaps between rows, so the pixel at (y, x)
  // is found at y * width + x.
  std::vector<uint32_t> All(picture_database& d) {
    std::vector<uint32_t> out(size_t(height) * width);
    for (int y = 0; y < height; ++y) d->pb_get(y, 0, width, out.data() + size_t(y) * width);
    return out;
  }
  // Rect is ordered top, left, bottom, right, with bottom and right one past the last row and
  // column.
  Rect Whole() const { return Rect{0, 0, height, width}; }

  short height = 0, width = 0;
  picture_database one, two;
};

TEST_F(DatabaseConversions, LuminanceWeighsThePrimaries) {
  Make(2, 2);
  const Rect r = Whole();
  struct Case {
    uint32_t pixel;
    float luminance;
  };
  // The pairs that differ just in the top byte give the same luminance, so that byte has no say.
  // The three weights add up to 1 (0.3 + 0.59 + 0.11), which is why white lands on 1.0.
  const Case cases[] = {{0x00FFFFFF, 1.0f}, {0xFFFFFFFF, 1.0f},  {0x00000000, 0.0f}, {0xFF000000, 0.0f},
                        {0x00FF0000, 0.3f}, {0x0000FF00, 0.59f}, {0x000000FF, 0.11f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pixel);
    // The conversion overwrites the pixels with float bits, so the store is filled again for every
    // case.
    Fill(one, c.pixel);
    convert_to_luminance(one, &r, nullptr);
    for (uint32_t w : All(one)) EXPECT_NEAR(Float(w), c.luminance, 1e-6f);
  }
}

TEST_F(DatabaseConversions, ContourCountsWhatLiesAboveTheThreshold) {
  Make(3, 4);
  const Rect r = Whole();
  struct Case {
    const char* name;
    float value;
    uint32_t expected;
  };
  // The comparison is strict: a flat field exactly at 0.5 counts as outside and comes out 0, the
  // same as 0.25.
  const Case cases[] = {{"above: white", 0.75f, 0x00FFFFFF},
                        {"at the threshold: outside", 0.5f, 0},
                        {"below: black", 0.25f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillFloats(c.value);
    convert_to_pixel(one, &r, 0.5f, nullptr);
    for (uint32_t w : All(one)) EXPECT_EQ(w, c.expected);
  }

  // A step from 0 to 1 between columns 1 and 2: the cells of column 1 are half above.
  FillFloats(0);
  // A cell spans its own sample and the next ones to the right and below. In column 1 the value
  // climbs from 0 to 1 and crosses 0.5 halfway, so half the cell is covered: 255 * 0.5 = 127.5,
  // rounded to 128, or 0x80 in each colour byte.
  for (int y = 0; y < 3; ++y)
    for (int x = 2; x < 4; ++x) Set(y, x, Word(1.0f));
  convert_to_pixel(one, &r, 0.5f, nullptr);
  const std::vector<uint32_t> step = All(one);
  for (int y = 0; y < 3; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(step[size_t(y) * 4 + 0], 0u);
    EXPECT_EQ(step[size_t(y) * 4 + 1], 0x00808080u);
    EXPECT_EQ(step[size_t(y) * 4 + 2], 0x00FFFFFFu);
    // Column 3 has no neighbour to its right. Taking its own value again gives 1 on both sides, so
    // the cell is fully covered and not cut off at the edge.
    EXPECT_EQ(step[size_t(y) * 4 + 3], 0x00FFFFFFu) << "the last column repeats itself";
  }

  // A single bright corner sample: only the cells touching it see it, each by a quarter triangle.
  FillFloats(0);
  Set(1, 1, Word(1.0f));
  convert_to_pixel(one, &r, 0.5f, nullptr);
  const std::vector<uint32_t> dot = All(one);
  // On both edges leaving the bright sample the threshold is crossed halfway, which cuts off a
  // triangle with legs of 0.5 and an area of 0.5 * 0.5 / 2 = 0.125. That makes 255 * 0.125 =
  // 31.875, rounded to 32, and the multiplication repeats the byte in three channels: 0x202020.
  const uint32_t eighth = uint32_t(std::lround(255 * 0.125)) * 0x010101u;
  EXPECT_EQ(dot[0 * 4 + 0], eighth);
  EXPECT_EQ(dot[0 * 4 + 1], eighth);
  EXPECT_EQ(dot[1 * 4 + 0], eighth);
  EXPECT_EQ(dot[1 * 4 + 1], eighth);
  // Cell (2, 2) starts below and to the right of the sample at (1, 1) and so has no corner on it.
  EXPECT_EQ(dot[2 * 4 + 2], 0u);
}

TEST_F(DatabaseConversions, MaskedContourCarriesTheColour) {
  Make(2, 4);
  const Rect r = Whole();
  FillFloats(0);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) Set(y, x, Word(1.0f));
  convert_to_masked_pixel(one, &r, 0.5f, 0xAB123456, nullptr);
  const std::vector<uint32_t> got = All(one);
  // The coverage goes into the top byte and the low 24 bits are the given colour, even where the
  // coverage is 0. The 0xAB in the colour's own top byte does not survive.
  const uint32_t expected[] = {0x00123456, 0x80123456, 0xFF123456, 0xFF123456};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(got[size_t(y) * 4 + x], expected[x]) << y << "," << x;
}

TEST_F(DatabaseConversions, PlainGreyAndTheRemap) {
  Make(1, 1);
  const Rect r = Whole();
  struct Grey {
    float value;
    uint32_t pixel;
  };
  // Values outside 0..1 are held at the ends, so 1.5 does not wrap round to a dark grey. 0.5 gives
  // 127.5 and rounds up to 0x80.
  for (const Grey& c :
       {Grey{0, 0}, Grey{0.5f, 0x808080}, Grey{1, 0xFFFFFF}, Grey{1.5f, 0xFFFFFF}, Grey{-1, 0}}) {
    SCOPED_TRACE(c.value);
    FillFloats(c.value);
    convert_to_pixel_classic(one, &r, nullptr);
    EXPECT_EQ(one->GetPixel(0, 0), c.pixel);
  }
  struct Remap {
    float low, high, value, expected;
  };
  // The result is (value - low) / (high - low), held to 0..1: for 0.25..0.75, the value 0.5 gives
  // 0.25 / 0.5 = 0.5. With low equal to high there is no slope left and the remap becomes a step:
  // 0.5 itself gives 0 and 0.51 gives 1.
  const Remap remaps[] = {{0.25f, 0.75f, 0.25f, 0}, {0.25f, 0.75f, 0.5f, 0.5f}, {0.25f, 0.75f, 0.75f, 1},
                          {0.25f, 0.75f, 0.9f, 1},  {0.25f, 0.75f, 0.1f, 0},    {0.5f, 0.5f, 0.5f, 0},
                          {0.5f, 0.5f, 0.51f, 1},   {0.5f, 0.5f, 0.2f, 0}};
  for (const Remap& c : remaps) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " of " << c.value);
    FillFloats(c.value);
    transfer_database(one, &r, c.low, c.high, nullptr);
    EXPECT_FLOAT_EQ(Float(one->GetPixel(0, 0)), c.expected);
  }
}

TEST_F(DatabaseConversions, CopiesAndSwapsTouchOnlyTheRectangle) {
  Make(12, 12);
  // Row and column stay below 16, so y * 16 + x is different for each pixel and fits a byte; the
  // factor repeats it in all four bytes. A pixel that lands in the wrong place therefore shows up.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) Set(y, x, uint32_t(y * 16 + x) * 0x01010101u);
  Fill(two, 0xDEADBEEF);
  const std::vector<uint32_t> a = All(one), b = All(two);
  // Rows 2 to 8 and columns 3 to 6, so no side of the rectangle touches the edge of the store.
  const Rect r{2, 3, 9, 7};
  auto inside = [&](size_t i) {
    const int y = int(i) / 12, x = int(i) % 12;
    return y >= r.top && y < r.bottom && x >= r.left && x < r.right;
  };
  copy_database(one, two, &r, nullptr, false);
  const std::vector<uint32_t> copied = All(two);
  for (size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(copied[i], inside(i) ? a[i] : b[i]) << i;

  Fill(two, 0xDEADBEEF);
  swap_databases(one, two, &r, nullptr);
  const std::vector<uint32_t> first = All(one), second = All(two);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i], inside(i) ? b[i] : a[i]) << i;
    EXPECT_EQ(second[i], inside(i) ? a[i] : b[i]) << i;
  }
  // A second swap must undo the first. The checks at the end of this test compare with a and b
  // too, so they depend on this step.
  swap_databases(one, two, &r, nullptr);
  EXPECT_EQ(All(one), a);
  EXPECT_EQ(All(two), b);

  // Mask stores hold a byte per pixel: with the flag the copy moves those bytes, not words.
  picture_database maskA, maskB;
  ASSERT_TRUE(picture_database::new_database(maskA, nullptr, packed_mask_width(12), 12, 0, kTileDataColour,
                                             false, 0, 0));
  ASSERT_TRUE(picture_database::new_database(maskB, nullptr, packed_mask_width(12), 12, 0, kTileDataColour,
                                             false, 0, 0));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // Runs from 1 to 144: it fits a byte, differs for each pixel and is never 0, so a byte that
      // was copied can be told from the 0 expected outside the rectangle.
      const uint32_t m = uint32_t(y * 12 + x + 1);
      maskA->pb_put_mask(y, x, 1, &m, 0, false);
    }
  copy_database(maskA, maskB, &r, nullptr, true);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      uint32_t m = 0;
      maskB->pb_get_mask(y, x, 1, &m, 0, false);
      const bool in = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
      EXPECT_EQ(m & 0xFF, in ? uint32_t(y * 12 + x + 1) : 0u) << y << "," << x;
    }

  // No row buffers: nothing moves.
  ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
  // With no row buffer to be had, the three calls below must return with both stores as they were;
  // they are compared with a and b afterwards.
  effects::row_allocator = [](std::size_t) -> void* { return nullptr; };
  copy_database(one, two, &r, nullptr, false);
  swap_databases(one, two, &r, nullptr);
  convert_to_luminance(one, &r, nullptr);
  EXPECT_EQ(All(one), a);
  EXPECT_EQ(All(two), b);
}

// SeeAlert has to be a plain function to serve as the hook, so what it records lives outside the
// test and must be cleared before use.
std::vector<short> alerts;
void SeeAlert(short id) { alerts.push_back(id); }

TEST_F(DatabaseConversions, ColourSetOfFourFlatColours) {
  Make(8, 8);
  const uint32_t quarters[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
  // Picks the quadrant: row 5, column 2 gives (5 / 4) * 2 + 2 / 4 = 2, which is blue.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) Set(y, x, quarters[(y / 4) * 2 + x / 4]);
  const Rect r = Whole();
  unsigned long colours[4] = {};
  compute_color_set_database(one, &r, 4, colours, nullptr);
  std::vector<uint32_t> got(colours, colours + 4);
  for (uint32_t want : quarters) {
    SCOPED_TRACE(testing::Message() << std::hex << want);
    // Accepts a colour whose three channels are each within 8 of the wanted one. Counting exactly
    // one match per quarter leaves the order of the set open but rules out duplicates and missing
    // colours.
    const auto near = [want](uint32_t c) {
      for (int s = 0; s < 24; s += 8)
        if (std::abs(int((c >> s) & 0xFF) - int((want >> s) & 0xFF)) > 8) return false;
      return true;
    };
    EXPECT_EQ(std::count_if(got.begin(), got.end(), near), 1);
  }
  for (uint32_t c : got) EXPECT_EQ(c >> 24, 0u);

  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  picture_hooks().stop_alert = SeeAlert;
  alerts.clear();
  ScopedRestore<effects::RowAllocator> allocator{effects::row_allocator};
  effects::row_allocator = [](std::size_t) -> void* { return nullptr; };
  // Recognisable values: when the buffers cannot be had, the caller's array must keep them, and
  // one alert must be raised.
  unsigned long kept[4] = {1, 2, 3, 4};
  compute_color_set_database(one, &r, 4, kept, nullptr);
  EXPECT_EQ(alerts, std::vector<short>{kAlertEffectOutOfMemory});
  EXPECT_EQ(std::vector<unsigned long>(kept, kept + 4), (std::vector<unsigned long>{1, 2, 3, 4}));
}

std::vector<float> reported;

TEST_F(DatabaseConversions, FracprocMapsAStageOntoTheWhole) {
  ScopedRestore<float> step{wk_stepfactor}, offset{wk_offset};
  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  picture_hooks().progress_report = [](float f) { reported.push_back(f); };
  // A run stopped by an earlier case leaves the stop set, and nothing here asks the user.
  picture_hooks().test_abort = nullptr;
  ScopedRestore<bool> stop{effects::aborted};
  effects::aborted = false;
  // The third of four stages: its rows report 0.5 .. 0.75 of the whole.
  wk_stepfactor = 0.25f;
  wk_offset = 0.5f;
  Make(4, 3);
  const Rect r = Whole();
  reported.clear();
  // One report comes per row, at offset + step * row / rows: row 1 of 4 gives 0.5 + 0.25 * 1 / 4 =
  // 0.5625. The last row reports 0.6875, so the stage does not report its own end at 0.75; that
  // value is where the next stage would begin.
  convert_to_luminance(one, &r, fracproc);
  const std::vector<float> expected{0.5f, 0.5625f, 0.625f, 0.6875f};
  ASSERT_EQ(reported.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(reported[i], expected[i], 1e-4f) << i;
}

}  // namespace
