// Zoom Blur on a small document: the inner and outer factors by amount and direction (the outer
// one held at 10), the sample count of a segment, the growth of a layer from its corners' wing
// points, an amount of 0 that changes nothing, a centre off the picture, the default centre that
// later runs keep, a stop or missing memory that leaves everything as it was, and the token.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/ZoomBlur.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

using namespace effects;

// Zoom settings are shared state that includes the centre, which later runs keep. Each test
// therefore starts from default settings, and the previous ones return when the fixture is
// destroyed.
class ZoomBlurTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    zoom_settings() = ZoomSettings{};
    // Stripes of colour whose selection byte 0x00 lets every pixel change.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        Put(x, y, uint32_t(((x / 3) % 2 ? 0xF0 : 0x10) << 16 | (y * 6) << 8 | x * 4));
  }
  // Converts a centre in pixels to the 16.16 fixed-point form of the settings: 12.5 becomes
  // 819200. The product has to fit in 32 bits, so a coordinate must stay within about 32768 pixels
  // of 0; negative values, left of or above the picture, are allowed.
  void Settle(double amount, bool in, double cx, double cy) {
    zoom_settings().amount = amount;
    zoom_settings().zoom_in = in;
    zoom_settings().cen_x = int32_t(cx * 65536);
    zoom_settings().cen_y = int32_t(cy * 65536);
  }
  ScopedRestore<ZoomSettings> settings_{zoom_settings()};
};

// Factors are 16.16, so 65536 stands for 1. Zooming in moves the inner factor to 1 - amount and
// keeps the outer at 1; zooming out keeps the inner at 1 and moves the outer to 1 / (1 - amount).
// At 0.8 that is 5, or 327680. At 0.95 it would be 20 and is held at 10, a limit that also gives
// an amount of 1 a finite factor.
TEST(ZoomGeometry, FactorsByAmountAndDirection) {
  struct Case {
    double amount;
    bool in;
    long inner, outer;
  } const cases[] = {
      {0.0, true, 65536, 65536},   {0.0, false, 65536, 65536},  {0.5, true, 32768, 65536},
      {0.5, false, 65536, 131072}, {0.8, false, 65536, 327680}, {0.95, false, 65536, 655360},
      {1.0, false, 65536, 655360}, {1.0, true, 0, 65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << (c.in ? " in" : " out"));
    const ZoomFactors f = zoom_factors(c.amount, c.in);
    EXPECT_EQ(f.inner, c.inner);
    EXPECT_EQ(f.outer, c.outer);
  }
}

// The count follows the length in pixels, held to 2..120, and the step is the whole difference
// divided by the count. From (0, 0) to (3, 4) the length is 5, so the step is 0.6 by 0.8, and the
// fifth sample lies four steps on at (2.4, 3.2), short of the far end. At 500 pixels the count
// stops at 120 and the step grows to about 4.17 pixels.
TEST(ZoomGeometry, ASegmentTakesTwoTo120Samples) {
  struct Case {
    long x1, y1, x2, y2;
    int n;
    long sx, sy;
  } const cases[] = {
      {5 << 16, 5 << 16, 5 << 16, 5 << 16, 2, 0, 0},              // no length: two samples of the pixel
      {0, 0, 0x18000, 0, 2, 0xC000, 0},                           // 1.5 pixels still two
      {0, 0, 3 << 16, 4 << 16, 5, (3 << 16) / 5, (4 << 16) / 5},  // 5 pixels
      {0, 0, -(10 << 16), 0, 10, -(1 << 16), 0},
      {0, 0, 500 << 16, 0, 120, (500 << 16) / 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2);
    const ZoomSegment g = zoom_segment(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(g.n, c.n);
    EXPECT_EQ(g.sx, c.sx);
    EXPECT_EQ(g.sy, c.sy);
    EXPECT_EQ(g.x, c.x1);
  }
}

// In the zoom-in case the corner pixels move to twice their distance from the centre (20, 15). The
// top left, (10, 10), goes to (0, 5), which adds 10 on the left and 5 on top. The last pixel, (29,
// 19), goes to (38, 23); measured from the exclusive edges 30 and 20 this adds 8 and 3, hence the
// uneven growth.
TEST(ZoomGeometry, ALayerGrowsByItsCornersWingPoints) {
  const Rect r{10, 10, 20, 30};
  // The centre is given as x, then y, while the Rect above lists top before left.
  const long centre[2] = {20L << 16, 15L << 16};
  struct Case {
    const char* name;
    double amount;
    bool in;
    Rect growth;
  } const cases[] = {
      // Zoom in by half: sources twice as far out reach the corners.
      {"zoom in by half", 0.5, true, {5, 10, 3, 8}},
      // Zoom out only reads toward the centre, which lies inside: nothing spreads outward.
      {"zoom out with the centre inside", 0.5, false, {0, 0, 0, 0}},
      {"an amount of 0", 0.0, true, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect g = zoom_growth(r, centre, c.amount, c.in);
    EXPECT_EQ(g.top, c.growth.top);
    EXPECT_EQ(g.left, c.growth.left);
    EXPECT_EQ(g.bottom, c.growth.bottom);
    EXPECT_EQ(g.right, c.growth.right);
  }
}

// Even an amount of 0 pushes a frame and records a token, since the frame and size checks below
// apply to each case. The row at 0.97 goes past the point where the outer factor is held.
TEST_F(ZoomBlurTest, AmountCentreAndDirection) {
  struct Case {
    const char* name;
    double amount;
    bool in;
    double cx, cy;
    bool changed;
  } const cases[] = {
      {"an amount of 0 changes nothing", 0.0, false, 30, 20, false},
      {"zoom out", 0.3, false, 30, 20, true},
      {"zoom in", 0.3, true, 30, 20, true},
      {"a centre off the picture", 0.5, true, -100, -80, true},
      {"zoom out far past 0.9", 0.97, false, 12, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recording = open_memory_writer(true);
    const std::vector<uint32_t> before = All();
    Settle(c.amount, c.in, c.cx, c.cy);
    do_zoomblur(1);
    const std::vector<uint32_t> after = All();
    EXPECT_EQ(after != before, c.changed);
    // The top byte was 0 throughout the picture and has to be 0 after averaging too; any other
    // value would mean that the blur mixed the colour channels into it.
    for (uint32_t p : after) ASSERT_EQ(p >> 24, 0u) << "the selection byte stays";
    // Streaks run along rays: the centre pixel itself keeps its colour under zoom in.
    if (c.in && c.cx >= 0) {
      // At the centre the distance to scale is 0, so its segment has no length and both samples
      // read the same pixel. Centres off the picture are left out because there is no such pixel
      // to compare.
      EXPECT_EQ(At(int(c.cx), int(c.cy)), before[size_t(c.cy * kWidth + c.cx)]);
    }
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(bytes_of(*recording).size(), 30u);
    undo(false);
    EXPECT_EQ(All(), before);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
}

// kZoomNoCentre in cen_x marks a centre that has not been chosen. Filling in the default replaces
// the mark, which is why the second call finds a centre and leaves it alone.
TEST_F(ZoomBlurTest, TheFirstUseCentresOnTheTargetAndLaterUsesKeepTheCentre) {
  EXPECT_EQ(zoom_settings().cen_x, kZoomNoCentre);
  zoom_default_centre(doc);
  // With no layer made current here, the middle of the target is the middle of the whole picture,
  // in 16.16.
  EXPECT_EQ(zoom_settings().cen_x, (kWidth / 2) << 16);
  EXPECT_EQ(zoom_settings().cen_y, (kHeight / 2) << 16);
  zoom_settings().cen_x = 7 << 16;
  zoom_default_centre(doc);
  EXPECT_EQ(zoom_settings().cen_x, 7 << 16) << "a centre once set stays";
}

TEST_F(ZoomBlurTest, AStopOrMissingMemoryLeavesEverythingAsItWas) {
  // A stop_after of -1 stands for no stop, so the last two cases fail through their allocators
  // alone.
  struct Case {
    const char* name;
    int stop_after;
    RowAllocator allocator;
    std::vector<short> alerts;
  } const cases[] = {
      {"a stop during the progress", 3, std::malloc, {}},
      {"no scratch store: silent", -1, [](std::size_t) -> void* { return nullptr; }, {}},
      {"no row buffers: alert 11",
       -1,
       [](std::size_t bytes) -> void* {
         // Requests as large as a whole picture at 4 bytes a pixel succeed and smaller ones fail.
         // The run thus gets its scratch store and then fails on the row buffers, a different path
         // from the silent case above, where the first request already fails.
         return bytes >= kWidth * kHeight * 4 ? std::malloc(bytes) : nullptr;
       },
       {kAlertEffectOutOfMemory}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is replaced before stopAfter is set, since the assignment would wipe the limit. It
    // also drops the alerts of the previous case, so the list compared below belongs to this run.
    log = HostLog{};
    log.stopAfter = c.stop_after;
    recording = open_memory_writer(true);
    const std::vector<uint32_t> before = All();
    Settle(0.4, false, 30, 20);
    {
      ScopedRestore<RowAllocator> allocator{row_allocator};
      row_allocator = c.allocator;
      do_zoomblur(1);
    }
    EXPECT_EQ(All(), before);
    // A run that fails takes its own frame back, so the stack needs no clearing between these
    // cases.
    EXPECT_EQ(Frames(), 0) << "the frame is taken back";
    EXPECT_TRUE(bytes_of(*recording).empty());
    EXPECT_EQ(log.alerts, c.alerts);
  }
}

// Gives the print handler a reader already past the 8 header bytes and collects what it writes.
// The stream is closed before the text is used, because open_memstream settles the pointer and
// size only on a flush or close.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_zoomblur(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

// Returns the token's bytes, or an empty result if the handler refuses the line, so callers can
// test for refusal with empty().
Bytes Parsed(const std::string& rest) {
  std::string line = rest;
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  if (!proc_zoomblur(kHandlerParseText, writer.get(), nullptr, &cursor, false)) return {};
  return bytes_of(*writer);
}

TEST_F(ZoomBlurTest, TheTokenPrintsParsesAndPlaysBack) {
  script_handler const handlers[] = {proc_zoomblur};
  ASSERT_TRUE(initialize_scripts(handlers));
  // The amount is held to 0..1. The direction is held to 0 or 1 rather than tested for nonzero: 7
  // becomes 1, but -2 becomes 0. The centre is not tied to the picture, so -3 and 900 pass
  // unchanged.
  struct Case {
    const char* line;
    const char* printed;
  } const cases[] = {
      {" amount 0.2 in 1 cen_x 12.5 cen_y -3\r",
       "zoom_blur amount  0.20000 in 1 cen_x 12.5000 cen_y -3.0000\n"},
      {" amount 1.5 in 7 cen_x 900 cen_y 0.25\r",
       "zoom_blur amount  1.00000 in 1 cen_x 900.0000 cen_y 0.2500\n"},
      {" amount -1 in -2 cen_x 0 cen_y 0\r", "zoom_blur amount  0.00000 in 0 cen_x 0.0000 cen_y 0.0000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    ASSERT_EQ(bytes.size(), 30u);
    EXPECT_EQ(bytes[7], 30);
    const std::string printed = Printed(bytes);
    EXPECT_EQ(printed, c.printed);
    // The name in the text is zoom_blur, with an underscore, and its length decides where the
    // parser's input begins. Centres such as 12.5 and 0.25 are exact both in 16.16 and in four
    // decimals, so the second parse can match byte for byte.
    std::string again = printed.substr(std::string("zoom_blur").size());
    again.back() = '\r';
    EXPECT_EQ(Parsed(again), bytes);
  }
  // The line ends before cen_y. A missing value makes the handler refuse the line instead of
  // filling in a default.
  EXPECT_TRUE(Parsed(" amount 0.2 in 1 cen_x 3\r").empty()) << "a line that stops short";
  terminate_scripts();
}

TEST_F(ZoomBlurTest, ARecordedRunPlaysBackToTheSamePixels) {
  const std::vector<uint32_t> before = All();
  Settle(0.35, true, 40, 10);
  do_zoomblur(1);
  const std::vector<uint32_t> applied = All();
  const Bytes token = bytes_of(*recording);
  ASSERT_EQ(token.size(), 30u);
  undo(false);
  ASSERT_EQ(All(), before);
  // The reset also brings back the mark for a centre not yet chosen. If playback did not store the
  // recorded centre, the middle of the picture could be used instead of (40, 10) and the pixels
  // would differ.
  zoom_settings() = ZoomSettings{};
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_zoomblur(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), applied);
  // The recorded centre and direction stay in the settings after playback, so a following run
  // starts from them.
  EXPECT_EQ(zoom_settings().cen_x, 40 << 16);
  EXPECT_EQ(zoom_settings().zoom_in, 1);
}

}  // namespace
}  // namespace effecttest
