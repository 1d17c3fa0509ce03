// Raster printing: the step and bands worked out from the page, and the composited document
// arriving at its places on the page through a recording port, in portrait and landscape.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "documents/print/PrintState.h"
#include "documents/print/QuickPrint.h"
#include "documents/print/RasterPages.h"
#include "picture/model/Canvas.h"
#include "picture/picture_test_support.h"

namespace {

// The step is the scale rounded down: 8.33 gives 8, 1.99 gives 1. The rendered size is the printed
// size divided by the step, also rounded down, so 600 x 300 at step 8 becomes 75 x 37. A band
// takes as many lines as fit the byte limit at four bytes a pixel: 3 lines of 5000 pixels are
// 60000 bytes, a fourth would make 80000. It never has more lines than the image, hence 2 in the
// last row. In landscape a line runs down the height, so 5000 is the line's length there too.
TEST(QuickPrintPlan, StepRenderedSizeAndBands) {
  struct Case {
    const char* what;
    short width, height, printed_width, printed_height;
    float scale;
    bool landscape;
    short step, rendered_width, rendered_height, band_lines;
  } const cases[] = {
      // 300 dpi at 300 dpi: one rendered pixel per device pixel.
      {"scale 1", 300, 200, 300, 200, 1.0f, false, 1, 300, 200, 54},
      // 72 dpi on a 600 dpi printer: about its own size, each pixel an 8 x 8 block.
      {"scale 8.3", 72, 36, 600, 300, 600.0f / 72.0f, false, 8, 75, 37, 37},
      {"just below 2", 100, 100, 199, 199, 1.99f, false, 1, 199, 199, 82},
      {"2 exactly", 100, 100, 200, 200, 2.0f, false, 2, 100, 100, 100},
      // A rendered line of 5000 pixels: bands of 3 lines.
      {"5000 wide", 5000, 10, 5000, 10, 1.0f, false, 1, 5000, 10, 3},
      {"5000 high, landscape", 10, 5000, 10, 5000, 1.0f, true, 1, 10, 5000, 3},
      {"few lines", 5000, 2, 5000, 2, 1.0f, false, 1, 5000, 2, 2},
  };
  const Rect port{0, 0, 6000, 6000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QuickPrintPlan p = plan_quickprint(port, c.width, c.height, c.printed_width, c.printed_height, 6000,
                                             6000, 10, 10, c.scale, c.scale, c.landscape);
    EXPECT_EQ(p.step, c.step);
    EXPECT_EQ(p.rendered_width, c.rendered_width);
    EXPECT_EQ(p.rendered_height, c.rendered_height);
    EXPECT_EQ(p.band_lines, c.band_lines);
    // Checked against the plan's own line length, which is what a band's buffer has to hold.
    EXPECT_LE(int(p.band_lines) * p.line_length * 4, kMaxBandBytes);
  }
}

// A Rect lists top, left, bottom, right, while the offsets come as x, then y. At step 3 the
// printed size is 600 x 300: top 5 becomes 6, left 7 becomes 9, bottom 305 becomes 303 and right
// 607 becomes 606, with all source rows and columns still read. In the overhanging row, offset -20
// skips 20 rows, and of the 80 left the page takes 60; offset -60 skips 60 columns, and of the 140
// left it takes 80.
TEST(QuickPrintPlan, PlacementOnThePage) {
  struct Case {
    const char* what;
    short x_offset, y_offset;
    float scale;
    Rect destination;
    short skip_rows, source_rows, skip_columns, source_columns, rendered_width, rendered_height;
  } const cases[] = {
      {"inside", 7, 5, 1.0f, {5, 7, 105, 207}, 0, 100, 0, 200, 200, 100},
      // Step 3: the edges move to multiples of 3 (top and left up, bottom and right down).
      {"step 3", 7, 5, 3.0f, {6, 9, 303, 606}, 0, 100, 0, 200, 200, 100},
      // Higher and wider than the page (max 80 x 60): the part outside is not read.
      {"overhanging", -60, -20, 1.0f, {0, 0, 60, 80}, 20, 60, 60, 80, 80, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const short printed_w = short(200 * c.scale), printed_h = short(100 * c.scale);
    const QuickPrintPlan p = plan_quickprint(Rect{0, 0, 60, 80}, 200, 100, printed_w, printed_h, 80, 60,
                                             c.x_offset, c.y_offset, c.scale, c.scale, false);
    EXPECT_EQ(p.destination.top, c.destination.top);
    EXPECT_EQ(p.destination.left, c.destination.left);
    EXPECT_EQ(p.destination.bottom, c.destination.bottom);
    EXPECT_EQ(p.destination.right, c.destination.right);
    EXPECT_EQ(p.skip_rows, c.skip_rows);
    EXPECT_EQ(p.source_rows, c.source_rows);
    EXPECT_EQ(p.skip_columns, c.skip_columns);
    EXPECT_EQ(p.source_columns, c.source_columns);
    EXPECT_EQ(p.rendered_width, c.rendered_width);
    EXPECT_EQ(p.rendered_height, c.rendered_height);
  }
}

// Keeps every band drawn, as the page's pixels at device resolution.
class RecordingPort : public RasterPort {
 public:
  // The filler marks pixels no band has reached. Colour would give 0xDEAD only for row 6, column
  // 7853, which is further right than these documents go. The page's size is taken from bottom and
  // right, so the bounds must start at 0, 0.
  explicit RecordingPort(Rect bounds)
      : bounds_(bounds), page(std::size_t(bounds.bottom) * bounds.right, 0xDEADu) {}
  Rect bounds() const override { return bounds_; }
  // Scales to the destination by nearest pixel, multiplying before dividing: with 4 pixels over
  // 32, x = 7 reads pixel 0 and x = 8 reads pixel 1. The stride is in pixels. Nothing is clipped,
  // so a destination has to lie within the bounds.
  void drawBand(uint32_t const* pixels, int width, int height, int stride, Rect const& d) override {
    bands.push_back({width, height, d});
    const int bw = d.right - d.left, bh = d.bottom - d.top;
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x)
        page[std::size_t(d.top + y) * bounds_.right + d.left + x] =
            pixels[(y * height / bh) * stride + x * width / bw];
  }
  // Drops the top byte, as Colour gives 24 bits only.
  uint32_t at(int x, int y) const { return page[std::size_t(y) * bounds_.right + x] & 0xFFFFFFu; }
  struct Band {
    int width, height;
    Rect destination;
  };
  std::vector<Band> bands;

 private:
  Rect bounds_;
  std::vector<uint32_t> page;
};

class QuickPrint : public ::testing::Test {
 protected:
  // The aborted mark is global and the cancel test sets it, so each test starts with it cleared.
  void SetUp() override {
    printing_state().session = std::make_unique<PrintSession>();
    printing_state().aborted = false;
  }
  // The tests drop the pointer Document returns, so the document is deleted through
  // canvas::main_buffer.
  void TearDown() override {
    printing_state().session.reset();
    delete canvas::main_buffer;
    canvas::main_buffer = nullptr;
  }
  // A document whose every pixel tells its place.
  canvas* Document(short height, short width) {
    canvas* doc = picturetest::make_document(height, width, 0xFF000000);
    for (int v = 0; v < height; ++v)
      for (int h = 0; h < width; ++h)
        picturetest::set_pixel(doc, kColourPlane, v, h, 0xFF000000u | Colour(v, h));
    return doc;
  }
  // The column takes the low 13 bits and the row the 11 above. Columns below 8192 stay distinct,
  // but rows repeat after 2048: row 4999 has the colours of row 903. Rows compared in one test
  // must differ by more than that wrap.
  static uint32_t Colour(int v, int h) { return (uint32_t(v) << 13 | uint32_t(h)) & 0xFFFFFFu; }
  picturetest::HostLog log;
};

TEST_F(QuickPrint, ALongLineGoesInBandsOfThreeLinesEachAtItsPlace) {
  Document(7, 5000);
  RecordingPort port(Rect{0, 0, 20, 5010});
  printing_state().session->port = &port;
  quickprint(5000, 7, 5000, 7, 5010, 20, 4, 2, 1.0f, 1.0f, false);
  ASSERT_EQ(port.bands.size(), 3u);
  // Seven lines go as 3, 3 and 1, starting at the vertical offset of 2.
  const short tops[] = {2, 5, 8}, heights[] = {3, 3, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(port.bands[i].width, 5000);
    EXPECT_EQ(port.bands[i].height, heights[i]);
    EXPECT_EQ(port.bands[i].destination.top, tops[i]);
    EXPECT_EQ(port.bands[i].destination.bottom, tops[i] + heights[i]);
    EXPECT_EQ(port.bands[i].destination.left, 4);
    EXPECT_EQ(port.bands[i].destination.right, 5004);
  }
  // Rows 0, 3 and 6 are the first line of each band, where a wrong start would show.
  for (int v : {0, 3, 6})
    for (int h : {0, 1234, 4999}) EXPECT_EQ(port.at(4 + h, 2 + v), Colour(v, h)) << v << ", " << h;
  EXPECT_FALSE(printing_state().aborted);
}

TEST_F(QuickPrint, AtStepEightEachPixelIsAnEightByEightBlock) {
  Document(3, 4);
  RecordingPort port(Rect{0, 0, 100, 100});
  printing_state().session->port = &port;
  const float scale = 600.0f / 72.0f;
  // The printed size 33 x 25 at step 8 renders 4 x 3 pixels. Offsets 16 and 40 are multiples of 8
  // already, so aligning to the step does not move the image.
  quickprint(4, 3, 33, 25, 100, 100, 16, 40, scale, scale, false);
  ASSERT_FALSE(port.bands.empty());
  EXPECT_EQ(port.bands[0].width, 4) << "rendered at the document's own size";
  for (int v = 0; v < 3; ++v)
    for (int h = 0; h < 4; ++h)
      for (int dy : {0, 7})
        for (int dx : {0, 7})
          EXPECT_EQ(port.at(16 + 8 * h + dx, 40 + 8 * v + dy), Colour(v, h)) << v << ", " << h;
  // Four blocks of 8 end at column 48; the 33rd printed column is not filled.
  EXPECT_EQ(port.at(16 + 32, 40), 0xDEADu) << "nothing past the image";
}

TEST_F(QuickPrint, LandscapeBandsAreColumnsOfTheSameImage) {
  Document(5000, 6);
  RecordingPort port(Rect{0, 0, 5010, 20});
  printing_state().session->port = &port;
  // Each band is 3 columns of 5000 pixels, so the second starts at 3 + 3 = 6. The image is not
  // turned: row v, column h still lands at x = 3 + h, y = 1 + v.
  quickprint(6, 5000, 6, 5000, 20, 5010, 3, 1, 1.0f, 1.0f, true);
  ASSERT_EQ(port.bands.size(), 2u);
  EXPECT_EQ(port.bands[0].width, 3);
  EXPECT_EQ(port.bands[0].height, 5000);
  EXPECT_EQ(port.bands[1].destination.left, 6);
  for (int v : {0, 2500, 4999})
    for (int h = 0; h < 6; ++h) EXPECT_EQ(port.at(3 + h, 1 + v), Colour(v, h)) << v << ", " << h;
}

// The error is there before the start, and without it this document takes three bands. One band or
// none is accepted.
TEST_F(QuickPrint, ASessionErrorStopsAfterTheBandThatSawIt) {
  Document(7, 5000);
  RecordingPort port(Rect{0, 0, 20, 5010});
  printing_state().session->port = &port;
  printing_state().session->error = kPrintGeneralError;
  quickprint(5000, 7, 5000, 7, 5010, 20, 4, 2, 1.0f, 1.0f, false);
  EXPECT_LE(port.bands.size(), 1u);
}

TEST_F(QuickPrint, ACancelMarksTheJobAbortedAndDrawsNoMore) {
  Document(7, 5000);
  RecordingPort port(Rect{0, 0, 20, 5010});
  printing_state().session->port = &port;
  // Answers yes at the first asking, so the job stops within its first band. Unlike a session
  // error, a cancel also sets the aborted mark.
  picture_hooks().test_abort = [] { return true; };
  quickprint(5000, 7, 5000, 7, 5010, 20, 4, 2, 1.0f, 1.0f, false);
  EXPECT_TRUE(printing_state().aborted);
  EXPECT_TRUE(port.bands.empty()) << "the band begun is not drawn";
}

}  // namespace
