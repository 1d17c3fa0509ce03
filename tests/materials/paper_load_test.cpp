// Building the grain from paper items: the settings applied to every texel, the row run-on, the
// statistics and inversion, reads through the drawing picture's position, and damaged items.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "MaterialAlerts.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperItem.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "ScopedRestore.h"
#include "transform/CubicTables.h"

namespace {

// A paper item in a handle, freed at the end of the case.
struct ItemHandle {
  char** h = nullptr;
  explicit ItemHandle(const std::vector<uint8_t>& bytes) {
    // The bytes are copied into the handle, so the vector can go away or change afterwards without
    // touching the item under test.
    h = FullNewHandle(long(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), *h);
  }
  ~ItemHandle() { FullDisposeHandle(h); }
  // Two holders of one handle would each dispose it, so copying is ruled out.
  ItemHandle(const ItemHandle&) = delete;
  ItemHandle& operator=(const ItemHandle&) = delete;
};

// The pixels go over as a bare pointer with no length, so the caller must give width times height
// bytes, row by row.
std::vector<uint8_t> Item(int width, int height, std::vector<uint8_t> pixels) {
  return make_paper_item(width, height, pixels.data());
}

// Each test starts from default materials settings, because loads leave their grain and statistics
// in globals that the next test would otherwise see.
class PaperLoad : public ::testing::Test {
 protected:
  ScopedRestore<MaterialsState> keep{materials_state};
  ScopedRestore<PictureState> keepPictures{picture_state};
  MaterialAlerts alerts;
  void SetUp() override { materials_state = MaterialsState{}; }
};

// The expected bytes fit one rule: take 128 from the grey, multiply by the contrast (65536 is
// 1.0), add brightness / 256, then clamp to 0..255. At double contrast 64 gives -64 * 2 + 128 = 0,
// and 192 gives 256, clamped to 255. At half contrast 255 gives 127 / 2 = 63.5, taken down to 63,
// so 191.
TEST_F(PaperLoad, TheSettingsShapeEveryTexel) {
  // 128 is the grey that contrast leaves alone, 0 and 255 are the ends where clamping shows, and
  // 10 gives an odd product for neither end of the range.
  const std::vector<uint8_t> pixels = {0, 64, 128, 192, 255, 10};
  struct Case {
    int32_t contrast, brightness;
    std::vector<uint8_t> want;
    const char* what;
  } cases[] = {
      {65536, 32768, pixels, "the defaults keep the bytes"},
      {0, 32768, {128, 128, 128, 128, 128, 128}, "no contrast is mid grey"},
      {131072, 32768, {0, 0, 128, 255, 255, 0}, "double contrast"},
      {65536, 32768 + 20 * 256, {20, 84, 148, 212, 255, 30}, "brighter, clamped"},
      {32768, 32768, {64, 96, 128, 160, 191, 69}, "half contrast rounds toward minus infinity"},
  };
  for (const Case& c : cases) {
    // Starting from a fresh state keeps one case's settings and grain out of the next.
    materials_state = MaterialsState{};
    materials_state.paper_contrast = c.contrast;
    materials_state.paper_brightness = c.brightness;
    ItemHandle item(Item(3, 2, pixels));
    ASSERT_TRUE(load_paper_from_handle(item.h)) << c.what;
    ASSERT_EQ(grain_ncols, 3);
    ASSERT_EQ(grain_nrows, 2);
    std::vector<uint8_t> got;
    // Rows are stepped by grain_x_ncols, the stored length, which is longer than the paper's width
    // of 3. Stepping by grain_ncols would read the run-on of row 0 as row 1.
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 3; ++col) got.push_back(grain_body[r * grain_x_ncols + col]);
    EXPECT_EQ(got, c.want) << c.what;
  }
  EXPECT_TRUE(alerts.shown.empty());
}

// The strides match the larger of 300 and width + 240: 60 gives 300, 61 gives 301 and 500 gives
// 740. A read that begins inside the paper can therefore take at least 240 more texels before it
// reaches the end of the stored row.
TEST_F(PaperLoad, RowsRunOnSoReadsNeedNoWrap) {
  struct Case {
    int width;
    int stride;
  } cases[] = {{1, 300}, {3, 300}, {60, 300}, {61, 301}, {500, 740}};
  for (const Case& c : cases) {
    std::vector<uint8_t> pixels(size_t(c.width) * 2);
    // Steps of 7 modulo the prime 251 repeat only after 251 pixels, so for the narrow papers a
    // texel taken from a wrong column or row shows up as a wrong value.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 % 251);
    ItemHandle item(Item(c.width, 2, pixels));
    ASSERT_TRUE(load_paper_from_handle(item.h));
    ASSERT_EQ(grain_x_ncols, c.stride) << c.width;
    // The whole stored row is checked, run-on included: with width 3, column 299 must hold the
    // pixel of column 299 % 3 = 2.
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < c.stride; ++col)
        ASSERT_EQ(grain_body[r * c.stride + col], pixels[size_t(r * c.width + col % c.width)]) << c.width;
  }
}

// An old-style item holds big-endian words of x, red, green and blue: its texel is their rounded
// mean, under the same settings and with the same run-on as a current-style item's.
TEST_F(PaperLoad, AnOldStyleTexelIsTheMeanOfItsColours) {
  // The header starts as zeros, so setting the low byte of a big-endian field is enough for values
  // under 256.
  std::vector<uint8_t> bytes(size_t(kPaperItemHeader), 0);
  bytes[3] = 2;  // width
  bytes[5] = 1;  // height
  bytes[21] = uint8_t(kPaperItemHeader);
  // The first word averages (30 + 60 + 91) / 3 = 60.33, so 60; the second averages 764 / 3 =
  // 254.67, so 255, where cutting off the fraction would give 254. The leading 0 of each word must
  // stay out of the mean: counting it would make the first texel 45.
  for (uint8_t b : {0, 30, 60, 91, 0, 255, 255, 254}) bytes.push_back(b);
  // The settings act on the mean. At double contrast 60 becomes (60 - 128) * 2 + 128 = -8, clamped
  // to 0, and 255 clamps back to 255.
  struct Case {
    int32_t contrast, brightness;
    uint8_t first, second;
  } const cases[] = {{65536, 32768, 60, 255}, {131072, 32768, 0, 255}, {0, 32768, 128, 128}};
  for (const Case& c : cases) {
    materials_state = MaterialsState{};
    materials_state.grain_old_style = true;
    materials_state.paper_contrast = c.contrast;
    materials_state.paper_brightness = c.brightness;
    ItemHandle item(bytes);
    ASSERT_TRUE(load_paper_from_handle(item.h)) << c.contrast;
    ASSERT_EQ(grain_ncols, 2);
    // The paper is two texels wide, so its run-on alternates between them and the column's parity
    // tells which is due. With a single row no stride is needed.
    for (int col = 0; col < grain_x_ncols; ++col)
      ASSERT_EQ(grain_body[col], col % 2 ? c.second : c.first) << c.contrast << " at " << col;
  }
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(PaperLoad, DamagedItemsAreRefusedAndTheGrainStays) {
  // A sound 2 x 2 paper is loaded first, so that there is a grain for the refused loads to leave
  // in place.
  ItemHandle good(Item(2, 2, {1, 2, 3, 4}));
  ASSERT_TRUE(load_paper_from_handle(good.h));
  const uint8_t* before = grain_body;
  // Builds a sound item, then overwrites its width and height in the machine's own byte order and
  // drops cut bytes from the end. The builder gets sizes of at least 1, so the bad values appear
  // only in the finished header.
  auto bad = [](int w, int h, long cut) {
    std::vector<uint8_t> item = make_paper_item(std::max(w, 1), std::max(h, 1), nullptr);
    const int16_t w16 = int16_t(w), h16 = int16_t(h);
    std::memcpy(item.data() + 2, &w16, 2);
    std::memcpy(item.data() + 4, &h16, 2);
    // For bad(4, 4, 1) the item is 22 + 16 = 38 bytes cut to 37, so the last pixel lies outside
    // it.
    item.resize(item.size() - size_t(cut));
    return item;
  };
  struct Case {
    std::vector<uint8_t> item;
    const char* what;
  } cases[] = {
      {bad(0, 4, 0), "no width"},
      {bad(4, 0, 0), "no height"},
      {bad(-3, 4, 0), "negative width"},
      {bad(4, 4, 1), "pixels past the item's end"},
      {std::vector<uint8_t>(10, 0), "shorter than a header"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the comparison below demands exactly one alert per refused item.
    alerts.shown.clear();
    ItemHandle item(c.item);
    EXPECT_FALSE(load_paper_from_handle(item.h)) << c.what;
    EXPECT_EQ(alerts.shown, std::vector<short>{kAlertPaperItemDamaged}) << c.what;
    // The address is compared, not just the contents: a refused item must not even replace the
    // storage with an equal grain.
    EXPECT_EQ(grain_body, before) << c.what;
    EXPECT_EQ(grain_ncols, 2) << c.what;
  }
  EXPECT_FALSE(load_paper_from_handle(nullptr));
}

TEST_F(PaperLoad, StatisticsAndInversion) {
  // The median is the middle of the sorted greys 10, 20, 20, 30, 200. It is 20, while the mean
  // would be 56, so the two cannot be confused.
  ItemHandle item(Item(5, 1, {10, 20, 20, 30, 200}));
  ASSERT_TRUE(load_paper_from_handle(item.h));
  EXPECT_EQ(gGrainMin, 10);
  EXPECT_EQ(gGrainMax, 200);
  EXPECT_EQ(gGrainMedian, 20);
  EXPECT_TRUE(materials_state.grain_modified);
  // Inversion mirrors the greys within the grain's own range: v becomes min + max - v, here 210 -
  // v. So 10 and 200 change places and the minimum and maximum stay, whereas 255 - v would turn 10
  // into 245.
  set_grain_inverted(1);
  EXPECT_EQ(grain_body[0], 200);
  EXPECT_EQ(grain_body[4], 10);
  // Column 5 is the first run-on texel, a copy of column 0, and must change with it or reads
  // across the seam would show two different papers.
  EXPECT_EQ(grain_body[5], 200) << "the run-on is inverted too";
  EXPECT_EQ(gGrainMin, 10);
  EXPECT_EQ(gGrainMax, 200);
  set_grain_inverted(1);  // unchanged: nothing happens
  EXPECT_EQ(grain_body[0], 200);
  set_grain_inverted(0);
  EXPECT_EQ(grain_body[0], 10);
  EXPECT_EQ(grain_body[4], 200);
  // Loading while inverted inverts the new grain.
  ItemHandle again(Item(2, 1, {0, 100}));
  // The flag is set before the load and must outlast it. The new range is 0 to 100, so its first
  // texel comes out as 0 + 100 - 0 = 100.
  set_grain_inverted(1);
  ASSERT_TRUE(load_paper_from_handle(again.h));
  EXPECT_EQ(grain_body[0], 100);
}

TEST_F(PaperLoad, ReadsFollowTheDrawingPictureAndTheOrigin) {
  // 3 x 2, row r column c holding 10 r + c.
  ItemHandle item(Item(3, 2, {0, 1, 2, 10, 11, 12}));
  ASSERT_TRUE(load_paper_from_handle(item.h));
  // Reads four texels, one more than the paper's width, so each read crosses the seam. The filler
  // 99 is not a grey of this paper and would show a texel left unwritten.
  auto read = [](short row, short column) {
    std::vector<uint8_t> out(4, 99);
    grain_get(row, column, 4, out.data());
    return out;
  };
  EXPECT_EQ(read(0, 0), (std::vector<uint8_t>{0, 1, 2, 0}));
  // Negative positions wrap around to the far side: row -1 is row 1 and column -1 is column 2, so
  // the read starts at 12 and goes on with 10, 11, 12.
  EXPECT_EQ(read(-1, -1), (std::vector<uint8_t>{12, 10, 11, 12}));
  // The origin is subtracted from the position: canvas (1, 1) less (1, 1) is the paper's (0, 0).
  grain_row_org = 1;
  grain_col_org = 1;
  EXPECT_EQ(read(1, 1), (std::vector<uint8_t>{0, 1, 2, 0})) << "the origin holds the paper's first texel";
  grain_row_org = grain_col_org = 0;
  auto layer = std::make_unique<picture>();
  // The picture's position is added to the one asked for, so (0, 0) in this layer is row 1, column
  // 2 of the canvas, where the paper holds 12.
  layer->origin_h = 2;
  layer->origin_v = 1;
  main_drawing_picture = layer.get();
  EXPECT_EQ(read(0, 0), (std::vector<uint8_t>{12, 10, 11, 12}))
      << "the layer's position in the canvas counts";
  // Cleared so that the reads below are in canvas positions again and the pointer does not outlive
  // the layer.
  main_drawing_picture = nullptr;
  std::vector<uint32_t> wide(2);
  // Each grey is repeated in all four bytes of its word. Row 1 from column 2 is 12 and then, past
  // the seam, 10: 0x0C and 0x0A.
  grain_get_expanded(1, 2, 2, wide.data());
  EXPECT_EQ(wide, (std::vector<uint32_t>{0x0C0C0C0C, 0x0A0A0A0A}));
  std::vector<uint8_t> untouched(3, 99);
  // A count of zero or below writes nothing, so callers may pass a clipped-away span as it is.
  grain_get(0, 0, 0, untouched.data());
  grain_get(0, 0, -5, untouched.data());
  EXPECT_EQ(untouched, std::vector<uint8_t>(3, 99));
}

TEST_F(PaperLoad, AScaledPaperIsResampledOnLoad) {
  // The tables are set up before a load whose scale is not 1.0, as resampling draws on them.
  ASSERT_TRUE(init_cubic_tables());
  // The scale is 16.16 fixed point, so this is 2.0 and a 4 x 4 paper becomes 8 x 8.
  materials_state.paper_scale = 2 * 65536;
  ItemHandle item(Item(4, 4, std::vector<uint8_t>(16, 77)));
  ASSERT_TRUE(load_paper_from_handle(item.h));
  EXPECT_EQ(grain_ncols, 8);
  EXPECT_EQ(grain_nrows, 8);
  // The last texel of a flat paper must keep its grey: resampling may not darken the edges or let
  // the weights drift from a sum of one.
  EXPECT_EQ(grain_body[7 * grain_x_ncols + 7], 77);
  EXPECT_EQ(GetHandleSize(item.h), 22 + 16) << "the item itself is left as it was";
}

// The library's bytes and a handle of them build the same grain, and the statistics kept at a
// load are the grain's own, however the settings fold the greys together.
TEST_F(PaperLoad, BytesAndAHandleBuildTheSameGrainAndItsStatistics) {
  ASSERT_TRUE(init_cubic_tables());
  std::vector<uint8_t> pixels(7 * 5);
  // 37 is odd, so the 35 pixels are all different greys and the contrast settings have many values
  // to fold together.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 37 + 11) % 256);
  const std::vector<uint8_t> bytes = Item(7, 5, pixels);
  struct Case {
    int32_t contrast, brightness, scale;
    bool inverted;
    const char* what;
  } const cases[] = {
      {65536, 32768, 65536, false, "the defaults"},
      {0, 32768, 65536, false, "one grey"},
      {200000, 32768, 65536, false, "clamped at both ends"},
      {40000, 32768 + 60 * 256, 65536, false, "fewer, brighter greys"},
      {65536, 32768, 65536, true, "inverted"},
      {65536, 32768, 3 * 32768, false, "scaled"},
      {90000, 32768 - 30 * 256, 3 * 32768, true, "scaled, inverted, darker"},
  };
  for (const Case& c : cases) {
    auto load = [&](bool fromHandle) {
      // The reset also drops the grain of the previous load. Otherwise the second load of the same
      // bytes would keep it and the comparison would prove nothing.
      materials_state = MaterialsState{};
      materials_state.paper_contrast = c.contrast;
      materials_state.paper_brightness = c.brightness;
      materials_state.paper_scale = c.scale;
      // The flag is set directly, as no grain is held yet; the load itself has to apply it.
      materials_state.grain_inverted = c.inverted;
      ItemHandle item(bytes);
      const bool loaded = fromHandle ? load_paper_from_handle(item.h)
                                     : load_paper_from_bytes(bytes.data(), long(bytes.size()));
      EXPECT_TRUE(loaded) << c.what;
      // Copied out with the run-on, since the next load replaces the storage.
      std::vector<uint8_t> grain(grain_body, grain_body + long(grain_nrows) * grain_x_ncols);
      short min = 0, max = 0, median = 0;
      get_grain_stats(min, max, median);
      // The added parentheses keep the commas inside the braces from being taken as separate macro
      // arguments.
      EXPECT_EQ((std::vector<short>{gGrainMin, gGrainMax, gGrainMedian}),
                (std::vector<short>{min, max, median}))
          << c.what << (fromHandle ? " from a handle" : " from bytes");
      return std::make_pair(grain,
                            std::vector<short>{grain_ncols, grain_nrows, gGrainMin, gGrainMax, gGrainMedian});
    };
    const auto handle = load(true);
    const auto view = load(false);
    EXPECT_EQ(view.second, handle.second) << c.what;
    EXPECT_TRUE(view.first == handle.first) << c.what;
  }
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_FALSE(load_paper_from_bytes(nullptr, 0));
}

// Loading the item the grain was built from, with the same settings, keeps that grain; any
// change (of the item, of a setting, of the grain in place, of what is held) builds it again,
// as a first load would.
TEST_F(PaperLoad, TheSameItemWithTheSameSettingsKeepsItsGrain) {
  ASSERT_TRUE(init_cubic_tables());
  std::vector<uint8_t> pixels(6 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 53 + 7) % 256);
  const std::vector<uint8_t> first = Item(6, 4, pixels);
  std::vector<uint8_t> other = first;
  // A change to the last pixel alone leaves the header and the length equal, so only a difference
  // in content can tell the two items apart.
  other.back() = uint8_t(other.back() + 1);
  auto grain = [] {
    return std::vector<uint8_t>(grain_body, grain_body + long(grain_nrows) * grain_x_ncols);
  };
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing and work on the
    // global state.
    void (*change)();
    bool otherItem;
    bool kept;
    const char* what;
  } const cases[] = {
      {[] {}, false, true, "nothing changed"},
      {[] { grain_ncols = 0; }, false, true, "the size forgotten"},
      {[] {}, true, false, "another item of the same size"},
      {[] { materials_state.paper_contrast = 100000; }, false, false, "the contrast"},
      {[] { materials_state.paper_brightness = 40000; }, false, false, "the brightness"},
      {[] { materials_state.paper_scale = 3 * 32768; }, false, false, "the scale"},
      {[] { set_grain_inverted(1); }, false, false, "inverted in place"},
      {[] { materials_state.grain_inverted = true; }, false, false, "inverted for the next load"},
      {[] { materials_state.grain_storage.reset(); }, false, false, "the grain let go"},
  };
  for (const Case& c : cases) {
    materials_state = MaterialsState{};
    ASSERT_TRUE(load_paper_from_bytes(first.data(), long(first.size()))) << c.what;
    // The storage's address tells a kept grain from a rebuilt one even where both would hold the
    // same texels.
    const uint8_t* built = grain_body;
    c.change();
    const std::vector<uint8_t>& item = c.otherItem ? other : first;
    // A load puts the origin back to 0 even when it keeps the grain, so keeping it must not skip
    // that step.
    grain_row_org = 3;
    ASSERT_TRUE(load_paper_from_bytes(item.data(), long(item.size()))) << c.what;
    EXPECT_EQ(grain_body == built, c.kept) << c.what;
    EXPECT_EQ(grain_row_org, 0) << c.what;
    const std::vector<uint8_t> got = grain();
    const std::vector<short> facts{grain_ncols, grain_nrows, grain_x_ncols,
                                   gGrainMin,   gGrainMax,   gGrainMedian};
    // The same load from nothing held.
    const MaterialsState settings = materials_state;
    // Only the four settings are carried over, not the held grain, so this load has to build from
    // the start and serves as the reference for the one above.
    materials_state = MaterialsState{};
    materials_state.paper_contrast = settings.paper_contrast;
    materials_state.paper_brightness = settings.paper_brightness;
    materials_state.paper_scale = settings.paper_scale;
    materials_state.grain_inverted = settings.grain_inverted;
    ASSERT_TRUE(load_paper_from_bytes(item.data(), long(item.size()))) << c.what;
    EXPECT_TRUE(got == grain()) << c.what;
    EXPECT_EQ(facts, (std::vector<short>{grain_ncols, grain_nrows, grain_x_ncols, gGrainMin, gGrainMax,
                                         gGrainMedian}))
        << c.what;
  }
  // A handle of the same bytes keeps the grain too (a page's paper is the library's).
  materials_state = MaterialsState{};
  ASSERT_TRUE(load_paper_from_bytes(first.data(), long(first.size())));
  const uint8_t* built = grain_body;
  // The handle's bytes live at another address, so the grain is recognised by the item's content
  // and not by where it is stored.
  ItemHandle item(first);
  ASSERT_TRUE(load_paper_from_handle(item.h));
  EXPECT_EQ(grain_body, built);
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(PaperLoad, AnEmptyGrainWritesNothing) {
  // With no width there is nothing to wrap a column by, so both reads must leave the caller's
  // buffer as it was.
  grain_ncols = 0;
  std::vector<uint8_t> out(3, 5);
  grain_get(0, 0, 3, out.data());
  EXPECT_EQ(out, std::vector<uint8_t>(3, 5));
  std::vector<uint32_t> wide(3, 5);
  grain_get_expanded(0, 0, 3, wide.data());
  EXPECT_EQ(wide, std::vector<uint32_t>(3, 5));
}

}  // namespace

namespace {

// Old-style items ('QZFP') keep the byte order they were written in: big-endian header fields and
// a word a pixel; they read as the same paper as a current item of the same greys.
TEST(PaperItems, OldStyleItemsReadAsWritten) {
  const uint8_t greys[6] = {0, 30, 90, 150, 210, 255};
  const std::vector<uint8_t> current = make_paper_item(3, 2, greys);
  std::vector<uint8_t> old(kPaperItemHeader, 0);
  old[3] = 3;                  // width
  old[5] = 2;                  // height
  old[21] = kPaperItemHeader;  // the pixels' offset
  // Equal colours make the mean exactly the grey. The leading 0xFF must be ignored: counted as a
  // fourth value it would lift the grey 0 to about 64.
  for (uint8_t g : greys) old.insert(old.end(), {0xFF, g, g, g});
  PaperItemView a, b;
  ASSERT_TRUE(paper_item_view(current.data(), long(current.size()), false, a));
  ASSERT_TRUE(paper_item_view(old.data(), long(old.size()), true, b));
  ASSERT_EQ(b.width, 3);
  ASSERT_EQ(b.height, 2);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(paper_item_grey(b, row, column), paper_item_grey(a, row, column)) << row << ", " << column;
  // Read in the current order its header makes no sense: refused, not read past its end.
  EXPECT_FALSE(paper_item_view(old.data(), long(old.size()), false, b));
  // One word short.
  old.resize(old.size() - 4);
  EXPECT_FALSE(paper_item_view(old.data(), long(old.size()), true, b));
}

}  // namespace
