// Depth of Field on a small document: the blur levels between the radii (also reversed, and past
// 32 bits), the impulse response of a uniform blur, each source (uniform, image, the clone item
// without a clone source, the separator and a missing mask), the growth of a layer whose coverage
// takes part, a stop or missing memory that leaves everything as it was, and the token with its
// held radii, printed, parsed and played back to the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/Aperture.h"
#include "effects/focus/DepthOfField.h"
#include "picture/model/LayerKinds.h"
#include "raster/Queue.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

using namespace effects;

// Pixels to 16.16 fixed point, rounded to nearest for the non-negative radii used here: 2.5 gives
// 163840.
constexpr long Px(double v) { return long(v * 65536 + 0.5); }

// Starts each test from default settings, with no clone source and transparency not preserved. The
// two holders at the end take their copies at construction, before SetUp changes anything, and so
// put back the state from before the test.
class DepthOfFieldTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    dof_settings() = DofSettings{};
    effects_hooks().has_clone_source = [] { return false; };
    effects_hooks().preserve_transparency = [] { return false; };
  }
  // Black, with a white square over columns 20..29, rows 10..19; every selection byte 0.
  void Square() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, x >= 20 && x < 30 && y >= 10 && y < 20 ? 0xFFFFFF : 0);
  }
  // Takes the maximum first, unlike dof_level_radius and memory_needed_for_radius, which take the
  // minimum first. Sources used below: 1 is uniform, 3 the image, 4 the clone item.
  void Settle(double max, double min, short source) {
    dof_settings().max_radius = int32_t(Px(max));
    dof_settings().min_radius = int32_t(Px(min));
    dof_settings().using_source = source;
  }
  ScopedRestore<EffectsHooks> hooks_{effects_hooks()};
  ScopedRestore<DofSettings> settings_{dof_settings()};
};

// The radius is min + (((max - min) * level + 128) >> 8). Level 255 therefore stops just short of
// the maximum: from 10.0 to 2.0 it is 655360 + ((-524288 * 255 + 128) >> 8) = 655360 - 522240 =
// 133120, or 2.03 pixels.
TEST(DepthOfFieldLevels, LevelsRunFromTheMinimumTowardTheMaximum) {
  struct Case {
    double min, max;
    int level;
    long radius;
  } const cases[] = {
      {1.0, 20.0, 0, Px(1.0)},
      {1.0, 20.0, 255, Px(1.0) + ((Px(19.0) * 255 + 128) >> 8)},
      {5.0, 5.0, 128, Px(5.0)},
      // Reversed: white takes the larger radius.
      {10.0, 2.0, 0, Px(10.0)},
      {10.0, 2.0, 255, 133120},
      // (max - min) * level passes 32 bits here.
      {1.0, 100.0, 255, 6528256},
      {1.0, 100.0, 128, Px(1.0) + ((int64_t(Px(99.0)) * 128 + 128) >> 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " level " << c.level);
    EXPECT_EQ(dof_level_radius(Px(c.min), Px(c.max), c.level), c.radius);
  }
}

TEST(DepthOfFieldLevels, TheMemoryEstimateCountsEveryApertureAndTheRows) {
  // Ten rows of 100 columns; the width enters the estimate and gives 900 + 36 + 9216 = 10152 bytes
  // in the first check.
  const Rect r{0, 0, 10, 100};
  // Equal radii of 1.0: 256 apertures of 3 x 3 cells, and the largest once more.
  EXPECT_EQ(memory_needed_for_radius(r, Px(1.0), Px(1.0)), 100 * 9 + 4 * 9 + 256 * 4 * 9);
  EXPECT_GT(memory_needed_for_radius(r, Px(1.0), Px(50.0)), memory_needed_for_radius(r, Px(1.0), Px(20.0)));
}

TEST_F(DepthOfFieldTest, AUniformBlurSpreadsAPointByTheApertureWeights) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Put(x, y, 0);
  // A single white pixel on black turns the blur into a picture of its own weights.
  Put(30, 20, 0xFFFFFF);
  Settle(2.5, 2.5, 3);  // equal radii: every level the same, whatever the source says
  do_depth_of_field(1);
  CAperture a(Px(2.5));
  ASSERT_TRUE(a.Compute());
  // Radius 2.5 reaches two cells, so the ring at distance 3 lies outside the aperture and checks
  // that the blur stops where the weights do.
  for (short dy = -3; dy <= 3; ++dy)
    for (short dx = -3; dx <= 3; ++dx) {
      // White times a 16.16 weight, with half a unit added so that the shift rounds to nearest;
      // the three channels must agree.
      const uint32_t v = uint32_t((255 * uint32_t(a.weight(dx, dy)) + 32768) >> 16);
      EXPECT_EQ(At(30 + dx, 20 + dy), v << 16 | v << 8 | v) << dx << "," << dy;
    }
  EXPECT_EQ(Frames(), 1);
  // An applied run also writes its token to the recording; the playback test below relies on those
  // bytes.
  EXPECT_FALSE(bytes_of(*recording).empty());
  undo(false);
  EXPECT_EQ(At(30, 20), 0xFFFFFFu);
  EXPECT_EQ(At(31, 20), 0u);
}

// White maps to level 0 and so to the minimum radius, black to level 255 and nearly the maximum.
// With minimum 5.0 and maximum 1.0 black gets 66560 / 65536 = 1.016, which reaches one column:
// pixel 18 reads columns 17 to 19, all black, and takes no white. Uniform ignores the maximum and
// uses the minimum, and a radius of 1.0 weighs the centre alone, so nothing changes.
TEST_F(DepthOfFieldTest, EachSourceChoosesTheRadius) {
  struct Case {
    const char* name;
    double max, min;
    short source;
    bool edge_white;       // the square's edge pixel (20, 15) stays white
    bool outside_touched;  // the black pixel (18, 15) takes some white
    bool unchanged;
  } const cases[] = {
      {"uniform at a minimum of 1.0 changes nothing", 8.0, 1.0, 1, true, false, true},
      {"uniform blurs everything by the minimum", 1.0, 4.0, 1, false, true, false},
      {"image: white sharp, black blurred", 5.0, 1.0, 3, true, true, false},
      {"image reversed: white blurred, black nearly sharp", 1.0, 5.0, 3, false, false, false},
      {"the clone item without a clone source runs as the image", 5.0, 1.0, 4, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Square();
    const std::vector<uint32_t> before = All();
    Settle(c.max, c.min, c.source);
    do_depth_of_field(1);
    if (c.unchanged) {
      EXPECT_EQ(All(), before);
    }
    // The selection byte is 0 in this picture, so an untouched white pixel is exactly 0x00FFFFFF.
    EXPECT_EQ(At(20, 15) == 0xFFFFFFu, c.edge_white);
    EXPECT_EQ((At(18, 15) & 0xFF) > 1, c.outside_touched) << std::hex << At(18, 15);
    EXPECT_EQ(Frames(), 1);
    // The undo must restore every pixel; emptying the stack afterwards lets the next case count
    // its own single frame.
    undo(false);
    EXPECT_EQ(All(), before);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
  // The last case set the source to 4, so a 3 here can only have been written by the run itself.
  EXPECT_EQ(dof_settings().using_source, 3) << "the clone item became the image's";
}

TEST_F(DepthOfFieldTest, ASourceThatIsNoneFailsAndChangesNothing) {
  struct Case {
    const char* name;
    short source;
  } const cases[] = {{"the separator line", kDofSeparator}, {"a mask past the end of the list", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Square();
    // A fresh writer for this case, so that an empty recording afterwards means this run wrote
    // nothing.
    recording = open_memory_writer(true);
    const std::vector<uint32_t> before = All();
    Settle(5.0, 1.0, c.source);
    do_depth_of_field(1);
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(bytes_of(*recording).empty());
    // An unusable source is refused silently, without an alert.
    EXPECT_TRUE(log.alerts.empty());
  }
}

// Whether the run ends by a stop or by a failed allocation, the pixels, the undo stack and the
// recording must look as if it had not been started. The cases differ in the alerts they expect.
TEST_F(DepthOfFieldTest, AStopOrMissingMemoryLeavesEverythingAsItWas) {
  struct Case {
    const char* name;
    int stop_after;
    RowAllocator allocator;
    std::vector<short> alerts;
  } const cases[] = {
      {"a stop during the progress", 3, std::malloc, {}},
      {"no scratch store: silent", -1, [](std::size_t) -> void* { return nullptr; }, {}},
      // Only the scratch store (the first, largest request) can be had.
      {"no apertures: alert 11",
       -1,
       [](std::size_t bytes) -> void* {
         // One 32-bit word per pixel is the threshold. The largest aperture here, radius 6.0 with
         // a side of 13, needs 676 bytes and is refused.
         return bytes >= kWidth * kHeight * 4 ? std::malloc(bytes) : nullptr;
       },
       {kAlertEffectOutOfMemory}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Square();
    // The log is replaced before the stop count is set, since the new log would otherwise wipe it;
    // old alerts go with it.
    log = HostLog{};
    log.stopAfter = c.stop_after;
    recording = open_memory_writer(true);
    const std::vector<uint32_t> before = All();
    Settle(6.0, 1.0, 3);
    {
      // The inner block puts the real allocator back before the checks and before the next case.
      ScopedRestore<RowAllocator> allocator{row_allocator};
      row_allocator = c.allocator;
      do_depth_of_field(1);
    }
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0) << "the frame is taken back";
    EXPECT_TRUE(bytes_of(*recording).empty());
    EXPECT_EQ(log.alerts, c.alerts);
    // The abort flag must be down again, or it would carry over into whatever runs next.
    EXPECT_FALSE(aborted);
  }
}

TEST_F(DepthOfFieldTest, ALayerWhoseCoverageTakesPartGrowsByTheMaximum) {
  const Rect area{10, 10, 20, 30};
  // The layer starts wholly clear (top byte 0xFF) and is then filled with opaque red, so clear
  // cells around the area hold black that must not bleed into the colour.
  layer* l = make_floating_picture(doc, &area, 0xFF000000u);
  ASSERT_NE(l, nullptr);
  l->kind = kind_with(&LayerKind::real_picture);
  l->bounds = area;
  // Document coordinates minus the origin give positions in the layer's content: column 10, the
  // area's left, lands on content_left.
  l->origin_h = short(area.left - l->content_left);
  l->origin_v = short(area.top - l->content_top);
  l->use_mask = 1;
  for (short y = area.top; y < area.bottom; ++y)
    for (short x = area.left; x < area.right; ++x) {
      uint32_t p = 0x00FF0000u;
      l->color_db->pb_put(short(y - l->origin_v), short(x - l->origin_h), 1, &p);
    }
  insqueue(doc->members.prev, l);
  doc->current_layer = l;
  Settle(3.2, 3.2, 1);
  do_depth_of_field(1);
  // Reads the origin and the pixel store from the layer at the moment of the call, so it stays
  // right after the effect has grown the layer or the undo has shrunk it.
  auto layer_at = [&](int x, int y) {
    uint32_t p = 0;
    l->color_db->pb_get(short(y - l->origin_v), short(x - l->origin_h), 1, &p);
    return p;
  };
  // The run reaches ceil(3.2) = 4 past every side; the bounds then fit what it covered.
  EXPECT_LT(l->bounds.top, 10);
  // The limits are the old edges moved by 4: top and left 10 - 4 = 6, bottom 20 + 4 = 24, right 30
  // + 4 = 34. The strict comparisons against the old edges demand growth on all four sides.
  EXPECT_GE(l->bounds.top, 6);
  EXPECT_LT(l->bounds.left, 10);
  EXPECT_GE(l->bounds.left, 6);
  EXPECT_GT(l->bounds.bottom, 20);
  EXPECT_LE(l->bounds.bottom, 24);
  EXPECT_GT(l->bounds.right, 30);
  EXPECT_LE(l->bounds.right, 34);
  const uint32_t spread = layer_at(9, 15);
  EXPECT_LT(spread >> 24, 255u) << "coverage spread past the old edge";
  EXPECT_EQ(spread & 0x00FFFFFFu, 0x00FF0000u) << "in the colour of the covered cells";
  EXPECT_EQ(layer_at(20, 15), 0x00FF0000u) << "inside, opaque stays opaque";
  EXPECT_EQ(layer_at(5, 15) >> 24, 255u) << "beyond the reach nothing changes";
  EXPECT_EQ(Frames(), 1);
  undo(false);
  EXPECT_EQ(layer_at(9, 15) >> 24, 255u);
  while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  // The document lets go of the layer before it is deleted: first as the current layer, then from
  // the queue. Deleting it earlier would leave both pointing at freed memory.
  doc->current_layer = nullptr;
  remqueue(l);
  delete l;
}

// A token's text, printed by its handler from its bytes.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  // The stream owns a growing buffer; text and size are dependable only after a flush or the
  // fclose below, and the buffer is then the caller's to free.
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  // The eight header bytes are read first, leaving the reader at the payload that the handler
  // takes.
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_depth_of_field(kHandlerPrintText, reader.get(), &header, nullptr, false));
  // Cleared before the stream closes, so that the script output does not point at a closed file.
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

// Builds a token from the text after its name. The handler needs a writable line and a cursor into
// it, hence the copy; a refused line gives empty bytes.
Bytes Parsed(const std::string& rest) {
  std::string line = rest;
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  if (!proc_depth_of_field(kHandlerParseText, writer.get(), nullptr, &cursor, false)) return {};
  return bytes_of(*writer);
}

TEST_F(DepthOfFieldTest, TheTokenHoldsItsRadiiAndRoundTrips) {
  script_handler const handlers[] = {proc_depth_of_field};
  ASSERT_TRUE(initialize_scripts(handlers));
  struct Case {
    const char* line;
    const char* printed;
  } const cases[] = {
      {" maximum 12.5 minimum 2.25 using 3\r",
       "variable_blur_concentration maximum   12.500 minimum    2.250 using 3\n"},
      {" maximum 250 minimum 0.2 using 9\r",
       "variable_blur_concentration maximum  100.000 minimum    1.000 using 8\n"},
      {" maximum 2 minimum 30 using 0\r",
       "variable_blur_concentration maximum    2.000 minimum   30.000 using 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    // Eight header bytes, two four-byte radii and a two-byte source make 18, the same number that
    // byte 7 of the header holds.
    ASSERT_EQ(bytes.size(), 18u);
    EXPECT_EQ(bytes[7], 18);
    const std::string printed = Printed(bytes);
    EXPECT_EQ(printed, c.printed);
    // The printed line without the name and with a carriage return at its end is valid input
    // again. Parsing it must give identical bytes, also for held values such as 250 becoming
    // 100.000 and source 9 becoming 8.
    std::string again = printed.substr(std::string("variable_blur_concentration").size());
    again.back() = '\r';
    EXPECT_EQ(Parsed(again), bytes);
  }
  EXPECT_TRUE(Parsed(" maximum 5 minimum 1\r").empty()) << "a line that stops short";

  // A token made elsewhere with a radius of 256 pixels plays back held to 100.
  Bytes wide = Parsed(" maximum 5 minimum 1 using 1\r");
  ASSERT_EQ(wide.size(), 18u);
  // Bytes 8 to 11 are the maximum radius, most significant first: 01 00 00 00 is 256 in 16.16.
  // Patching the bytes gets past the limit that the parser applies to text.
  wide[8] = 0x01, wide[9] = 0, wide[10] = 0, wide[11] = 0;
  Square();
  auto reader = open_memory_reader(wide);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_depth_of_field(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(dof_settings().max_radius, 100 << 16);
  terminate_scripts();
}

TEST_F(DepthOfFieldTest, ARecordedRunPlaysBackToTheSamePixels) {
  Square();
  const std::vector<uint32_t> before = All();
  Settle(4.0, 1.5, 3);
  do_depth_of_field(1);
  const std::vector<uint32_t> applied = All();
  ASSERT_NE(applied, before);
  const Bytes token = bytes_of(*recording);
  ASSERT_EQ(token.size(), 18u);
  undo(false);
  ASSERT_EQ(All(), before);
  // Defaults again, so that the radii and source of the second run can come from the token alone.
  dof_settings() = DofSettings{};
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_depth_of_field(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), applied);
  EXPECT_EQ(dof_settings().min_radius, Px(1.5));
}

}  // namespace
}  // namespace effecttest
